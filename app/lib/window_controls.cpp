/*
 * Translates keys and controller buttons into presses and drags on the HUD, or into calls on the
 * driven train's KeyboardInput. A key event is meant to pass gameKeyFilter first, which offers it
 * to the settings panel and then to the train; what neither takes is left to the map from
 * gameKeyMap. The map copies the train's key names when it is built, so it has to be rebuilt
 * whenever keyMapStamp changes. The driving panel's shared instance is looked up at each use,
 * since it can be absent.
 */
#include "app/lib/window_controls.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "game/frontend/key_bindings.h"
#include "game/frontend/menu.h"
#include "game/frontend/settings_panel.h"
#include "game/level/demo_ui_v3.h"
#include "packages/rail/keyboard_input.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

// The driven train's keys; before the panel's start step has taken the train's components,
// from the train the level hands it.
KeySettings currentKeys() {
    // Falls back to default KeySettings when there is no panel, no train for the level or no
    // KeyboardInput on it, so a key map can be built at the menu too.
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    if (!panel) return KeySettings{};
    if (panel->playerInput()) return panel->playerInput()->keys;
    if (SceneObject* train = panel->train.at(Menu::levelNo))
        if (KeyboardInput* input = train->find<KeyboardInput>()) return input->keys;
    return KeySettings{};
}

// Takes a member pointer instead of a slider, so a key action can keep the field and find the
// slider at each press, even after the panel has been replaced. Null without a panel.
Slider* panelSlider(Ref<Slider> DemoUI_v3::*field) {
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    return panel ? (panel->*field).get() : nullptr;
}

// Moves a slider by `delta` in its own units, as a drag would.
void stepSlider(Slider* s, float delta) {
    // An empty range would make the division below divide by zero.
    if (!s || s->maxValue() <= s->minValue()) return;
    // drag takes a fraction of the range, so the new value is converted and clamped. On a slider
    // from 0 to 80 standing at 75, a step of 10 gives 85 / 80 = 1.0625, which becomes 1, the top
    // of the range.
    s->drag(std::clamp((s->value() + delta - s->minValue()) / (s->maxValue() - s->minValue()), 0.0f,
                       1.0f));
}

// The slider whose value-changed actions call `operation` (the emergency brake).
Slider* sliderCalling(const HudLayout& layout, std::string_view operation) {
    // The first match in layout order wins, and only sliders in the given layout can be found.
    for (const HudItem& item : layout.items)
        if (Slider* s = item.object->find<Slider>())
            for (const Binding& b : s->onValueChanged)
                if (b.action == Binding::Action::Call && b.operation &&
                    b.operation->name == operation)
                    return s;
    return nullptr;
}

// The second press is tried only when the first did not take, so one call never presses two
// buttons. True when either was pressed.
bool pause(Engine& engine, const HudLayout& layout) {
    return pressButtonNamed(engine, "pausebtn") || pressButtonCalling(layout, "Pause");
}

}  // namespace

// Builds entries of key name, description and action. Actions look up their button or slider when
// they fire, so a changed HUD needs no new map. `engine` is captured by reference and must outlive
// the map.
std::vector<KeyAction> gameKeyMap(Engine& engine, const ControlHooks& hooks) {
    KeySettings keys = currentKeys();
    auto layout = hooks.layout;
    // Tries the operations in order and stops at the first button that can be pressed. The Left
    // key, for example, reaches "SwitchLeft" only when "leftarrowbtn" could not be pressed.
    auto tap = [layout](std::initializer_list<std::string_view> ops) {
        // The array behind an initializer_list ends with the call to tap, so the names are copied
        // for the closure. The views themselves point at string literals and stay valid.
        std::vector<std::string_view> list(ops);
        return [layout, list](bool down, float) {
            if (!down) return;
            HudLayout l = layout();
            for (std::string_view op : list)
                if (pressButtonCalling(l, op)) return;
        };
    };
    auto speedStep = [](float delta) {
        return [delta](bool down, float) {
            if (down) stepSlider(panelSlider(&DemoUI_v3::maxSpeedSlider), delta);
        };
    };
    // Unlike the taps, this acts on both edges: the press pulls the slider to 1 and the release
    // returns it to 0.
    auto holdBrake = [](bool down, float) {
        if (Slider* s = panelSlider(&DemoUI_v3::brakeSlider)) s->drag(down ? 1.0f : 0.0f);
    };
    auto emergency = [layout](bool down, float) {
        if (!down) return;
        // Toggles by position: from 0.5 upwards the slider goes to 0, below that to 1.
        if (Slider* s = sliderCalling(layout(), "BrakesSlider"))
            s->drag(s->normalizedValue() >= 0.5f ? 0.0f : 1.0f);
    };
    auto automatic = [](bool down, float) {
        DemoUI_v3* panel = DemoUI_v3::instance.get();
        if (down && panel && panel->automaticBrakes) panel->automaticBrakes->press();
    };
    // Resume is pressed only when no pause button took the press, so one key can serve both ways.
    auto escape = [&engine, layout](bool down, float) {
        if (!down) return;
        HudLayout l = layout();
        if (!pause(engine, l)) pressButtonCalling(l, "Resume");
    };
    auto contextual = tap({"imagebrack", "btndooropen", "doorbuttonclose", "lv4opendoor", "actrain",
                           "stopbtn", "skip"});
    auto trigger = [](Ref<Slider> DemoUI_v3::*field) {
        return [field](bool down, float value) {
            if (!down) return;
            if (Slider* s = panelSlider(field)) s->drag(std::clamp(value, 0.0f, 1.0f));
        };
    };
    // Copied out of `hooks`, which is a reference and may be gone when the key is pressed.
    auto fullscreen = hooks.toggleFullscreen;
    return {
        {keys.engine, "engine on/off", tap({"ToggleEngine"})},
        {keys.forward, "drive", tap({"Drivebtn"})},
        {keys.reverse, "reverse", tap({"Reversbtn"})},
        {keys.speedUp, "maximum speed +10 km/h", speedStep(10)},
        {keys.speedDown, "maximum speed -10 km/h", speedStep(-10)},
        {keys.brakes, "brake (held)", holdBrake},
        {keys.lights, "lights", tap({"ToggleLights"})},
        {keys.cabinLights, "cabin lights", tap({"ToggleInternalLights"})},
        {keys.horn, "horn", tap({"Honk"})},
        {keys.bell, "bell", tap({"ToggleBell"})},
        {keys.cabinRightDoor, "cabin door", tap({"CabinDoor"})},
        {"Left", "left branch / go on after a turn", tap({"leftarrowbtn", "SwitchLeft"})},
        {"Right", "right branch", tap({"SwitchRight"})},
        {"X", "emergency brake on/off", emergency},
        {"A", "automatic brakes on/off", automatic},
        {"C", "next camera", tap({"CameraSwitch"})},
        {"Return", "the action on screen (brake, doors, stop, skip)", contextual},
        {"Escape", "pause / resume", escape},
        {"F11", "fullscreen",
         [fullscreen](bool down, float) {
             if (down && fullscreen) fullscreen();
         }},
        {"Pad:a", "horn", tap({"Honk"})},
        {"Pad:b", "bell", tap({"ToggleBell"})},
        {"Pad:x", "engine on/off", tap({"ToggleEngine"})},
        {"Pad:y", "lights", tap({"ToggleLights"})},
        {"Pad:leftshoulder", "drive", tap({"Drivebtn"})},
        {"Pad:rightshoulder", "the action on screen", contextual},
        {"Pad:dpleft", "left branch / go on after a turn", tap({"leftarrowbtn", "SwitchLeft"})},
        {"Pad:dpright", "right branch", tap({"SwitchRight"})},
        {"Pad:dpup", "maximum speed +10 km/h", speedStep(10)},
        {"Pad:dpdown", "maximum speed -10 km/h", speedStep(-10)},
        {"Pad:back", "next camera", tap({"CameraSwitch"})},
        {"Pad:start", "pause / resume", escape},
        {"Pad:lefttrigger", "brake (how far pulled)", trigger(&DemoUI_v3::brakeSlider)},
        {"Pad:righttrigger", "maximum speed (how far pulled)", trigger(&DemoUI_v3::maxSpeedSlider)},
    };
}

// Reads the key names from the component itself, not from the map. A release is taken as well as a
// press, so the component sees both ends of a held key.
bool keyboardDriving(const InputEvent& e) {
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    KeyboardInput* input = panel ? panel->playerInput() : nullptr;
    if (!input || !input->keyboardEnabled || !input->enabledInHierarchy()) return false;
    const KeySettings& k = input->keys;
    auto same = [&](const std::string& a) {
        // The sizes are compared first because std::equal reads as many characters from the second
        // string as the first one has.
        return a.size() == e.key.size() &&
               std::equal(a.begin(), a.end(), e.key.begin(), [](char x, char y) {
                   // std::tolower is undefined for negative values, which a plain char can hold,
                   // hence the casts.
                   return std::tolower(static_cast<unsigned char>(x)) ==
                          std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const std::string* key :
         {&k.engine, &k.forward, &k.reverse, &k.speedUp, &k.speedDown, &k.brakes, &k.lights,
          &k.cabinLights, &k.horn, &k.bell, &k.cabinRightDoor})
        if (same(*key)) {
            if (e.type == InputEvent::Type::KeyDown)
                input->keyDown(e.key);
            else
                input->keyUp(e.key);
            return true;
        }
    return false;
}

// Names starting with "Pad:" are kept from the waiting panel, so a controller button cannot become
// a keyboard binding. A key the panel declines, and every release, still goes on to the train.
bool gameKeyFilter(const InputEvent& e) {
    if (SettingsPanel* panel = SettingsPanel::capturing.get()) {
        if (e.type == InputEvent::Type::KeyDown && e.key.rfind("Pad:", 0) != 0 &&
            panel->keyPressed(e.key))
            return true;
    }
    return keyboardDriving(e);
}

// The panel's address serves only for comparison and is not followed through the stamp.
KeyMapStamp keyMapStamp() {
    return {DemoUI_v3::instance.get(), KeyBindings::bindingsVersion()};
}

// The result is dropped: when no pause button can be pressed, nothing happens.
void pauseOnFocusLoss(Engine& engine, const HudLayout& layout) {
    pause(engine, layout);
}

}  // namespace ts
