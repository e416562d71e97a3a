#pragma once
// What must hold after every frame and every action of the monkey, whatever
// the player pressed:
//   - once the drive or the reverse command was pressed in a level scene,
//     exactly one of its drive and reverse buttons is active;
//   - at most one branch is selected (GameManager leftSelected/rightSelected);
//   - every slider's value is a number within its bounds;
//   - the level index is within 0..4 while a level scene is loaded;
//   - no loaded scene that has ended (or not begun) keeps timed-sequence runs
//     or delayed calls.
// The slider and controller lists of a scene are gathered once and again when
// objects are added to it, so a check costs little more than the engine keeps.
#include <cstddef>
#include <string>
#include <vector>

#include "platform/scene/ref.h"

namespace ts {

class Button;
class Engine;
class GameManager;
class Scene;
class Slider;

class InvariantChecker {
  public:
    // The first invariant that does not hold, as one line, or "".
    std::string check(const Engine& engine);
    // Tells the checker of a press (the drive and reverse commands arm their check).
    void pressed(const Button& button);

  private:
    struct SceneParts {
        const Scene* scene = nullptr;
        double startTime = 0;
        std::size_t objectCount = 0;
        std::vector<const Slider*> sliders;
        std::vector<const GameManager*> managers;
    };
    const SceneParts& partsOf(const Scene& scene);
    std::string checkDriving() const;

    std::vector<SceneParts> parts_;
    // The controller whose drive or reverse command was pressed, while it lives.
    Weak<GameManager> driven_;
};

}  // namespace ts
