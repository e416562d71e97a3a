#include "game/level/demo_ui_v3.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "packages/rail/door_controller.h"
#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/image.h"

namespace ts {

namespace {

constexpr std::string_view kKeyListFormat =
    "Engines: {1}{0}Forward: {2}{0}Reverse: {3}{0}Speed (+): {4}{0}Speed (-): {5}{0}"
    "Brakes: {6}{0}Lights: {7}{0}Cabin Lights: {8}{0}Honk: {9}{0}Bell: {10}{0}"
    "Cabin Door: {11}{0}";

// Replaces each "{n}" of `format` by args[n]; other text is copied as it is.
std::string fillPlaceholders(std::string_view format, const std::vector<std::string>& args) {
    std::string out;
    std::size_t i = 0;
    while (i < format.size()) {
        if (format[i] == '{') {
            std::size_t close = format.find('}', i);
            if (close != std::string_view::npos) {
                std::size_t n = 0;
                bool digits = close > i + 1;
                for (std::size_t j = i + 1; j < close && digits; ++j) {
                    digits = format[j] >= '0' && format[j] <= '9';
                    n = n * 10 + static_cast<std::size_t>(format[j] - '0');
                }
                if (digits && n < args.size()) {
                    out += args[n];
                    i = close + 1;
                    continue;
                }
            }
        }
        out += format[i++];
    }
    return out;
}

}  // namespace

void DemoUI_v3::describe(KindBuilder<DemoUI_v3>& k) {
    k.perLevel("train", &DemoUI_v3::train)
        .field("maxSpeedSlider", &DemoUI_v3::maxSpeedSlider)
        .field("accelerationSlider", &DemoUI_v3::accelerationSlider)
        .field("brakeSlider", &DemoUI_v3::brakeSlider)
        .field("automaticBrakes", &DemoUI_v3::automaticBrakes)
        .field("playerInputText", &DemoUI_v3::playerInputText)
        .operation("ConfigureInputText", &DemoUI_v3::ConfigureInputText)
        .operation("ToggleEngine", &DemoUI_v3::ToggleEngine)
        .operation("ToggleLights", &DemoUI_v3::ToggleLights)
        .operation("ToggleInternalLights", &DemoUI_v3::ToggleInternalLights)
        .operation("Honk", &DemoUI_v3::Honk)
        .operation("ToggleBell", &DemoUI_v3::ToggleBell)
        .operation("CabinDoor", &DemoUI_v3::CabinDoor)
        .operation("BrakesSlider", &DemoUI_v3::BrakesSlider);
}

void DemoUI_v3::wakeUpStep() {
    instance = this;
}

void DemoUI_v3::startStep() {
    if (SceneObject* t = need(train, Menu::levelNo)) {
        _locomotive = t->find<LocomotiveController>();
        _doorController = t->find<DoorController>();
        _playerInput = t->find<KeyboardInput>();
    }
    ConfigureInputText();
}

void DemoUI_v3::ConfigureInputText() {
    if (!playerInputText || !_playerInput) return;
    const KeySettings* keys = _playerInput->keySettings();
    if (!keys) return;
    playerInputText->setText(fillPlaceholders(
        kKeyListFormat, {"\n", keys->engine, keys->forward, keys->reverse, keys->speedUp,
                         keys->speedDown, keys->brakes, keys->lights, keys->cabinLights, keys->horn,
                         keys->bell, keys->cabinRightDoor}));
}

void DemoUI_v3::frameStep() {
    if (!_locomotive) return;
    if (_playerInput && _playerInput->keyboardEnabled) return;
    if (maxSpeedSlider) _locomotive->setMaxSpeed(maxSpeedSlider->value());
    if (accelerationSlider) _locomotive->setAcceleration(accelerationSlider->value());
    // The gauge shows the throttle's magnitude: Drivebtn pins the throttle at
    // -1 (driving forward) and a fill amount only spans 0..1.
    if (GameManager* gm = GameManager::instance.get(); gm && gm->filimage && accelerationSlider) {
        if (auto* gauge = gm->filimage->find<Image>())
            gauge->setFillAmount(std::fabs(accelerationSlider->value()));
    }
    if (automaticBrakes) _locomotive->setAutomaticBrakes(automaticBrakes->isOn());
    if (brakeSlider) {
        const bool automatic = _locomotive->automaticBrakes();
        brakeSlider->setEnabled(!automatic);
        if (automatic) {
            brakeSlider->setValue(_locomotive->brake());
        } else {
            _locomotive->setBrake(brakeSlider->value());
        }
    }
}

// The buttons whose own effect makes no sound answer the tap with the level's
// button click (the controller's BtnSound), as the driving commands do.
void DemoUI_v3::click() {
    const GameManager* manager = GameManager::instance.get();
    if (SoundSource* sound = manager ? manager->BtnSound.get() : nullptr) sound->play();
}

void DemoUI_v3::ToggleEngine() {
    click();
    if (_locomotive) _locomotive->toggleEngine();
}
void DemoUI_v3::ToggleLights() {
    click();
    if (_locomotive) _locomotive->toggleLights();
}
void DemoUI_v3::ToggleInternalLights() {
    click();
    if (_locomotive) _locomotive->toggleInternalLights();
}
void DemoUI_v3::Honk() {
    if (_locomotive) _locomotive->honk();
}
void DemoUI_v3::ToggleBell() {
    if (_locomotive) _locomotive->toggleBell();
}

void DemoUI_v3::CabinDoor() {
    click();
    if (!_doorController) return;
    if (_doorController->isCabinDoorOpen()) {
        _doorController->closeCabinDoor();
    } else {
        _doorController->openCabinDoor();
    }
}

void DemoUI_v3::BrakesSlider(Slider* slider) {
    if (!slider) return;
    const float v = slider->value();
    SceneObject* t = need(train, Menu::levelNo);
    if (!t) return;
    if (auto* loco = t->find<LocomotiveController>()) loco->setEmergencyBrake(v < 0.5f);
}

}  // namespace ts
