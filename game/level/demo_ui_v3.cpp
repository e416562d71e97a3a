#include "game/level/demo_ui_v3.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <vector>

#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "packages/rail/door_controller.h"
#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/math/float_bits.h"
#include "platform/scene/scene.h"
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
    LocomotiveController& loco = *_locomotive;
    // A trace records every write, changed or not. Without one, a write that would leave its
    // value as it stands is left out: each test below is the setter's own (what it would
    // store, compared bit for bit with what is stored), and a value the setter refuses with a
    // log line always goes to it.
    const bool everyWrite = scene().tracing();
    auto keeps = [everyWrite](float value, float written, float stored) {
        return !everyWrite && std::isfinite(value) && floatBits(written) == floatBits(stored);
    };
    if (maxSpeedSlider) {
        const float v = maxSpeedSlider->value();
        if (!keeps(v, std::max(v, 0.0f), loco.maxSpeed())) loco.setMaxSpeed(v);
    }
    if (accelerationSlider) {
        const float v = accelerationSlider->value();
        if (!keeps(v, std::clamp(v, -1.0f, 1.0f), loco.acceleration())) loco.setAcceleration(v);
    }
    // The gauge shows the throttle's magnitude: Drivebtn pins the throttle at
    // -1 (driving forward) and a fill amount only spans 0..1.
    if (GameManager* gm = GameManager::instance.get(); gm && gm->filimage && accelerationSlider) {
        if (auto* gauge = gm->filimage->find<Image>()) {
            const float fill = std::fabs(accelerationSlider->value());
            if (!keeps(fill, std::clamp(fill, 0.0f, 1.0f), gauge->fillAmount()))
                gauge->setFillAmount(fill);
        }
    }
    if (automaticBrakes) {
        const bool on = automaticBrakes->isOn();
        if (everyWrite || on != loco.automaticBrakes()) loco.setAutomaticBrakes(on);
    }
    if (brakeSlider) {
        const bool automatic = loco.automaticBrakes();
        if (everyWrite || brakeSlider->enabled() == automatic) brakeSlider->setEnabled(!automatic);
        if (automatic) {
            // The slider's own test: a value that clamps to the one it holds changes nothing.
            const float v = loco.brake();
            const float lo = brakeSlider->minValue(), hi = brakeSlider->maxValue();
            const float shown = std::isnan(v) ? lo : (lo <= hi ? std::clamp(v, lo, hi) : hi);
            if (everyWrite || !(shown == brakeSlider->value())) brakeSlider->setValue(v);
        } else {
            const float v = brakeSlider->value();
            if (!keeps(v, std::clamp(v, 0.0f, 1.0f), loco.brake())) loco.setBrake(v);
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
