#pragma once
// DemoUI_v3: the level scene's on-screen driving panel. Every frame it passes
// its maximum-speed, throttle and brake sliders and its automatic-brakes
// toggle to the locomotive of the selected level's train and drives the
// throttle gauge; its buttons work the engine, lights, horn, bell and cabin
// door, and BrakesSlider sets the emergency brake from a slider.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "platform/ui/toggle.h"

namespace ts {

class LocomotiveController;
class DoorController;
class KeyboardInput;

class DemoUI_v3 : public Component {
  public:
    static constexpr const char* kindName = "DemoUI_v3";
    static void describe(KindBuilder<DemoUI_v3>& k);

    // The most recent panel that woke; the level controller reaches the
    // throttle through it.
    static inline Weak<DemoUI_v3> instance;

    RefList<SceneObject> train;  // per level; GameManager fills the level's entry
    Ref<Slider> maxSpeedSlider;
    Ref<Slider> accelerationSlider;  // the throttle
    Ref<Slider> brakeSlider;
    Ref<Toggle> automaticBrakes;
    Ref<TextLabel> playerInputText;  // shows the keyboard bindings

    void wakeUpStep() override;
    // Takes the selected train's locomotive, door and keyboard components.
    void startStep() override;
    // Passes the controls to the locomotive unless the keyboard drives it.
    void frameStep() override;

    // Fills playerInputText with the train's key bindings.
    void ConfigureInputText();
    // Locomotive buttons; each does nothing without a locomotive.
    void ToggleEngine();
    void ToggleLights();
    void ToggleInternalLights();
    void Honk();
    void ToggleBell();
    // Closes the cabin's right door when it is open, opens it otherwise.
    void CabinDoor();
    // Emergency brake of the selected train: on below 0.5, off from 0.5 up.
    void BrakesSlider(Slider* slider);

    // The components taken at the start step (null when the train has none).
    LocomotiveController* locomotive() const { return _locomotive; }
    DoorController* doorController() const { return _doorController; }
    KeyboardInput* playerInput() const { return _playerInput; }

  private:
    // Plays the level's button click (GameManager.instance's BtnSound), if there is one.
    static void click();
    LocomotiveController* _locomotive = nullptr;
    DoorController* _doorController = nullptr;
    KeyboardInput* _playerInput = nullptr;
};

}  // namespace ts
