#pragma once
// SmoothLoader: a progress bar that fills at a fixed speed. In load mode it
// loads a scene by build index behind a closed activation gate, follows the
// load's progress and opens the gate once the bar shows full, so the new scene
// never comes sooner than the bar allows. In splash mode it loads nothing: it
// fills the bar, shows a panel and hides its own object.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class PendingLoad;
class Slider;

class SmoothLoader final : public Component {
  public:
    static constexpr const char* kindName = "SmoothLoader";
    static void describe(KindBuilder<SmoothLoader>& k);

    // Scene settings.
    bool splashScreen = false;                  // true: splash mode; false: load mode
    Ref<Slider> progressBar;                    // shows currentValue, 0..1
    Ref<SceneObject> panelToActive;             // splash mode: shown when the bar is full
    int sceneIndex = 0;                         // load mode: build index to load
    float progressAnimationMultiplier = 0.25f;  // bar units per second

    // Run-time state.
    float currentValue = 0;                // the value on the bar
    float targetValue = 1;                 // the value the bar moves towards
    PendingLoad* loadOperation = nullptr;  // load mode: the load of the start step
    bool isLoaded = false;                 // set at the first load-mode physics step

    // Empties the bar; in load mode starts the load with its gate closed.
    void startStep() override;
    // Moves the bar one step and acts once it is full.
    void physicsStep() override;

  private:
    void splashStep();
    void loadStep();
    // Moves currentValue towards targetValue by one step and shows it.
    void advanceBar();
};

}  // namespace ts
