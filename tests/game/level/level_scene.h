#pragma once
// A small "Gameplay 12" scene for the level controller: a GameManager whose
// every registered field is filled by name (an object named after the field,
// per-level entries "<field><level>", all inactive at first), a driving panel
// "contral" with its sliders, toggle and key label, five trains carrying a
// locomotive, a door controller and keyboard input, and an inactive
// route-event component registered as Gameplay.instan. A "Menu" scene exists
// too, so the leaving commands can load it. Runs at 100 frames a second, so
// every wait of the game falls on a frame.
//
// Writes are read back from the trace as short lines:
//   "+obj" / "-obj"                   activated / deactivated
//   "<kind> <object>=<value>"         every other write, e.g. "sprite leftBtn=leftSlctd",
//                                     "train trains2/engineOn=true", "listener-volume=0"
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/level/demo_ui_v3.h"
#include "game/level/game_manager.h"
#include "game/route/gameplay.h"
#include "game/shipped_levels.h"
#include "packages/ads/ad_service.h"
#include "packages/rail/door_controller.h"
#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "support/engine_fixture.h"

namespace ts::test {

struct LevelOptions {
    int level = 0;
    bool ads = false;         // an AdService exists before the scene loads
    bool routeEvents = true;  // Gameplay.instan designates the scene's route-event component
    int cameras = 3;          // entries of GameManager.cameara
    std::size_t panelTrainEntries = 5;  // length of the panel's `train` list
    bool musicOff = false;              // Menu.soundon set by the menu before the level
    bool buttonSoundsOff = false;       // Menu.btnsound set by the menu before the level
    // GameManager fields the scene leaves unset; for a per-level list, the
    // list lacks the entry of the level index (and those after it).
    std::set<std::string> unset;
};

class LevelScene {
  public:
    explicit LevelScene(LevelOptions options = {});

    void runFrames(int frames) { f.runFrames(frames); }
    // Runs whole frames covering `seconds` (rounded to the frame).
    void runSeconds(double seconds);

    // Lets the intro of any level run to its end.
    void finishIntro() { runSeconds(30); }

    // Forgets the writes so far; the timeline counts from now.
    void mark();
    // Moves the timeline's zero to now, keeping the writes since the mark.
    void rebase();
    // The writes since the mark, in order.
    std::vector<std::string> writes() const;
    // The writes since the mark, each as "<seconds since the zero> <write>"
    // ("3.30 +cutscen0"); only writes of the kinds game logic makes to content.
    std::vector<std::string> timeline() const;
    // Log lines since the mark.
    std::vector<std::string> logs() const;
    // Scene loads requested since the mark, by scene name.
    std::vector<std::string> loads() const;

    // An object of the running level scene by name.
    SceneObject& obj(const std::string& name) const;
    bool active(const std::string& name) const { return obj(name).activeSelf(); }
    LocomotiveController& loco(int level) const;
    LocomotiveController& loco() const { return loco(options.level); }
    Slider& slider(const std::string& name) const { return *obj(name).find<Slider>(); }

    LevelOptions options;
    EngineFixture f;
    std::optional<AdService> ads;
    Scene* scene = nullptr;  // the running level scene (set anew on every reload)
    GameManager* gm = nullptr;
    DemoUI_v3* panel = nullptr;
    Gameplay* route = nullptr;
    int builds = 0;  // how often "Gameplay 12" was built
    // Whether writes() and timeline() show the panel's per-frame writes to the
    // locomotive, the gauge and the brake slider (hidden: they repeat every frame).
    bool showPanelFrames = false;

  private:
    void build(Scene& s);
    bool shown(const RecordedEvent& e) const;
    std::size_t markIndex_ = 0;
    double zero_ = 0;
};

// One trace event as a short line (see above).
std::string writeLine(const RecordedEvent& e);
// The lines from the first one equal to `first` on (none when it is absent).
std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first);
// The lines up to and including the first one that contains `needle`.
std::vector<std::string> through(const std::vector<std::string>& lines, const std::string& needle);

}  // namespace ts::test
