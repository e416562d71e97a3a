#pragma once
// A small level scene for the route events: a Gameplay with every reference
// set to an object named after its field (all inactive at first), a
// GameManager with the driving controls, the hint panel and its seven hints,
// and one train per level index (engine on, controller enabled, brake off,
// speed 5). Writes are read back from the trace as short lines:
//   "+obj" / "-obj"            activated / deactivated
//   "enable obj/Kind"          component enabled (also "disable")
//   "train2/engineOn=false"    locomotive or rigid-body write
//   "obj=0.1"                  slider value
//   "play obj" / "stop obj"    sound source
//   "listener=0"               listener volume
//   "ad showTopBanner"         advertising request
//   "log text", "start name", "destroy obj"
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/level/game_manager.h"
#include "game/route/gameplay.h"
#include "game/shipped_levels.h"
#include "packages/ads/ad_service.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/physics/box_collider.h"
#include "support/engine_fixture.h"

namespace ts::test {

struct RouteSceneOptions {
    bool ads = false;                   // an AdService exists before the scene starts
    bool manager = true;                // GameManager.instance is set
    std::set<std::string> unsetFields;  // Gameplay references the scene leaves unset
};

// Writes grouped by the frame, counted from the mark, in which they happened.
using Timeline = std::map<long long, std::vector<std::string>>;

// Frames after the mark at which a step after `seconds` of waits runs (60 fps).
long long frameAt(double seconds);
// A timeline written with seconds: {{0, {...}}, {1.5, {...}}}.
Timeline timeline(const std::vector<std::pair<double, std::vector<std::string>>>& steps);

class RouteScene {
  public:
    explicit RouteScene(int level, RouteSceneOptions options = {});

    // Creates an armed trigger volume with `tag`.
    BoxCollider& volume(const std::string& tag);
    // The train's body enters the volume (as the physics world reports it).
    void enter(BoxCollider& v) { gameplay->triggerEntry(v); }
    // Creates a volume with `tag` and enters it.
    BoxCollider& enter(const std::string& tag);

    void runSeconds(double seconds);
    void runFrames(int frames) { f.runFrames(frames); }

    // Forgets the writes so far; later writes are counted from this frame.
    void mark();
    // The writes since the mark, in order.
    std::vector<std::string> writes() const;
    // The writes since the mark, by frame.
    Timeline writesByFrame() const;
    // Log lines since the mark.
    std::vector<std::string> logs() const;

    SceneObject& obj(const std::string& name) const;
    bool active(const std::string& name) const { return obj(name).activeSelf(); }
    LocomotiveController& loco() const { return *locos[static_cast<std::size_t>(level)]; }

    int level;
    EngineFixture f;
    std::optional<AdService> ads;
    Scene* scene = nullptr;
    Gameplay* gameplay = nullptr;
    GameManager* manager = nullptr;
    std::array<LocomotiveController*, 5> locos{};

  private:
    std::size_t markIndex_ = 0;
    std::int64_t markFrame_ = 0;
};

}  // namespace ts::test
