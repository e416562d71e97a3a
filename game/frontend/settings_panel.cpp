/*
 * Connects the controls of the settings panel to the stored settings. Showing the panel hides its
 * active siblings and fills the controls from the store. A change is saved first and then handed
 * to whatever applies it, since the appliers work from the stored settings. Rebinding takes two
 * steps: Rebind() notes the binding and names this panel in the static capturing, then
 * keyPressed() receives the key and either stores it, refuses it or cancels. Hiding the panel
 * drops a pending rebind and brings the siblings back.
 */
#include "game/frontend/settings_panel.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/frontend/bindable_keys.h"
#include "game/frontend/game_settings.h"
#include "game/frontend/key_bindings.h"
#include "game/frontend/readable_text.h"
#include "game/frontend/sound_settings.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

constexpr std::array<const char*, kBindingCount> kBindingLabels = {
    "Engine", "Drive",        "Reverse", "Speed +", "Speed -",   "Brake",
    "Lights", "Cabin lights", "Horn",    "Bell",    "Cabin door"};

int percentOf(const Slider* slider) {
    return static_cast<int>(std::lround(slider->value()));
}

// The key binding `i` has now: the trains' key as the settings make it.
std::string currentKey(Engine& engine, int i) {
    // Without a live KeyBindings there are no train keys to ask for, so the stored bindings are
    // laid over a default KeySettings instead.
    if (KeyBindings* bindings = KeyBindings::instance.get()) return bindings->boundKey(i);
    return boundKeys(KeySettings{}, readSettings(engine)).*bindingMember(i);
}

}  // namespace

const char* gamepadBindingsText() {
    return "Game controller: left trigger brake, right trigger speed limit, A horn, B bell, "
           "X engine, Y lights, left shoulder drive, right shoulder the action on screen, "
           "d-pad left/right branch, d-pad up/down speed limit +/-10, Back camera, Start pause.";
}

void SettingsPanel::describe(KindBuilder<SettingsPanel>& k) {
    k.field("musicSlider", &SettingsPanel::musicSlider)
        .field("effectsSlider", &SettingsPanel::effectsSlider)
        .field("largeTextToggle", &SettingsPanel::largeTextToggle)
        .field("contrastToggle", &SettingsPanel::contrastToggle)
        .field("motionToggle", &SettingsPanel::motionToggle)
        .field("cameraText", &SettingsPanel::cameraText)
        .field("cameraNames", &SettingsPanel::cameraNames)
        .field("keyTexts", &SettingsPanel::keyTexts)
        .field("promptText", &SettingsPanel::promptText)
        .field("gamepadText", &SettingsPanel::gamepadText)
        .operation("MusicVolume", &SettingsPanel::MusicVolume)
        .operation("EffectsVolume", &SettingsPanel::EffectsVolume)
        .operation("TextSize", &SettingsPanel::TextSize)
        .operation("HighContrast", &SettingsPanel::HighContrast)
        .operation("ReducedMotion", &SettingsPanel::ReducedMotion)
        .operation("NextCamera", &SettingsPanel::NextCamera)
        .operation("Rebind", &SettingsPanel::Rebind)
        .operation("ResetKeys", &SettingsPanel::ResetKeys);
}

// Only siblings that are active now are remembered, so one that was already hidden stays hidden
// when the panel closes.
void SettingsPanel::enableStep() {
    covered_.clear();
    if (SceneObject* parent = object().parent())
        for (SceneObject* sibling : parent->children())
            if (sibling != &object() && sibling->activeSelf()) {
                covered_.emplace_back(sibling);
                sibling->setActive(false);
            }
    refresh();
}

void SettingsPanel::disableStep() {
    waitingFor_ = -1;
    // Cleared only when it names this panel, because another panel may have begun waiting since
    // and must keep its claim.
    if (capturing.get() == this) capturing = nullptr;
    // The references are weak: a sibling destroyed while the panel was open yields null and is
    // passed over.
    for (const Weak<SceneObject>& o : covered_)
        if (SceneObject* shown = o.get()) shown->setActive(true);
    covered_.clear();
}

void SettingsPanel::refresh() {
    const GameSettings s = readSettings(engine());
    // While this flag is set the change operations return at once, so filling a control from the
    // store cannot save its value back as if the player had moved it.
    refreshing_ = true;
    if (musicSlider) musicSlider->setValue(static_cast<float>(s.musicPercent));
    if (effectsSlider) effectsSlider->setValue(static_cast<float>(s.effectsPercent));
    if (largeTextToggle) largeTextToggle->setIsOn(s.largeText);
    if (contrastToggle) contrastToggle->setIsOn(s.highContrast);
    if (motionToggle) motionToggle->setIsOn(s.reducedMotion);
    refreshing_ = false;
    if (cameraText) cameraText->setText("Starting view: " + cameraName(s.startCamera));
    if (gamepadText) gamepadText->setText(gamepadBindingsText());
    if (promptText) promptText->setText("Tap a key to change it.");
    showKeys();
}

void SettingsPanel::showKeys() {
    // The index is shared by the labels, the names and the bindings; a binding whose label is
    // unset is skipped.
    for (int i = 0; i < kBindingCount; ++i)
        if (TextLabel* label = keyTexts.at(i))
            label->setText(std::string(kBindingLabels[static_cast<std::size_t>(i)]) + ": " +
                           currentKey(engine(), i));
}

// One more than the number of bars, capped at the number of storable cameras:
// "Cab|Front|Chase|Above" has three bars and gives 4. An empty string still counts as one name.
int SettingsPanel::cameraCount() const {
    const auto bars = std::count(cameraNames.begin(), cameraNames.end(), '|');
    return std::min(static_cast<int>(bars) + 1, kStartCameraCount);
}

// Skips one bar per index. For index 2 of the default names, start moves from 0 to 4 to 10, the
// next bar is at 15, and the result is "Chase". The last name has no bar after it; substr then
// runs to the end of the text. An index beyond the names gives a numbered view, such as "view 6"
// for index 5.
std::string SettingsPanel::cameraName(int index) const {
    std::size_t start = 0;
    for (int i = 0; i < index; ++i) {
        start = cameraNames.find('|', start);
        if (start == std::string::npos) return "view " + std::to_string(index + 1);
        ++start;
    }
    return cameraNames.substr(start, cameraNames.find('|', start) - start);
}

void SettingsPanel::MusicVolume(Slider* slider) {
    if (refreshing_ || !slider) return;
    // Saved before the settings are read again below, so the sound is set from the new value.
    saveMusicPercent(engine(), percentOf(slider));
    applySoundSettings(engine(), readSettings(engine()));
}

void SettingsPanel::EffectsVolume(Slider* slider) {
    if (refreshing_ || !slider) return;
    saveEffectsPercent(engine(), percentOf(slider));
    applySoundSettings(engine(), readSettings(engine()));
}

void SettingsPanel::TextSize() {
    if (refreshing_ || !largeTextToggle) return;
    saveLargeText(engine(), largeTextToggle->isOn());
    // ReadableText reads the store itself, so the save has to come first. A scene without one
    // still keeps the choice.
    if (ReadableText* text = ReadableText::instance.get()) text->reapply();
}

void SettingsPanel::HighContrast() {
    if (refreshing_ || !contrastToggle) return;
    saveHighContrast(engine(), contrastToggle->isOn());
    if (ReadableText* text = ReadableText::instance.get()) text->reapply();
}

void SettingsPanel::ReducedMotion() {
    if (refreshing_ || !motionToggle) return;
    // Nothing is notified here: ObjectRotation, for one, reads the setting again once the store's
    // version has changed.
    saveReducedMotion(engine(), motionToggle->isOn());
}

void SettingsPanel::NextCamera() {
    // The remainder wraps the last view to the first: with four names, 3 becomes 0. It also brings
    // a stored index beyond the names back into range.
    const int next = (readSettings(engine()).startCamera + 1) % cameraCount();
    saveStartCamera(engine(), next);
    if (cameraText) cameraText->setText("Starting view: " + cameraName(next));
}

void SettingsPanel::Rebind(int binding) {
    // The number indexes the label table below, so one outside it is logged and changes nothing.
    if (binding < 0 || binding >= kBindingCount) {
        log("SettingsPanel.Rebind: no binding " + std::to_string(binding) + " (0.." +
            std::to_string(kBindingCount - 1) + ")");
        return;
    }
    // Calling this again while already waiting simply switches to the other binding.
    waitingFor_ = binding;
    capturing = this;
    if (promptText)
        promptText->setText(std::string("Press the new key for ") +
                            kBindingLabels[static_cast<std::size_t>(binding)] +
                            " (Escape keeps it).");
}

void SettingsPanel::ResetKeys() {
    waitingFor_ = -1;
    // The store is cleared before reapply(), which then finds no stored bindings and leaves the
    // trains their own keys.
    clearBindings(engine());
    if (KeyBindings* bindings = KeyBindings::instance.get()) bindings->reapply();
    showKeys();
}

// False means the panel did not use the key: it is not waiting, or it is not enabled in the
// hierarchy. Refused keys and Escape return true, since the panel acted on them.
bool SettingsPanel::keyPressed(const std::string& key) {
    if (waitingFor_ < 0 || !enabledInHierarchy()) return false;
    const int i = waitingFor_;
    if (key == "Escape") {
        waitingFor_ = -1;
        capturing = nullptr;
        if (promptText) promptText->setText("Tap a key to change it.");
        return true;
    }
    // waitingFor_ stays set after a refusal, so the next press is tried for the same binding.
    if (bindableKeyIndex(key) < 0) {
        if (promptText) promptText->setText(key + " is kept for the game; choose another key.");
        return true;
    }
    // A key another binding holds moves over; that binding takes this one's old key.
    const std::string old = currentKey(engine(), i);
    // The old key is read before anything is saved, because the swap needs it. If the horn has H
    // and the bell has B, pressing B for the horn stores H for the bell and then B for the horn.
    // Keys are compared by their bindable index; a current key without one cannot match, as the
    // pressed key's index is at least 0 here.
    for (int j = 0; j < kBindingCount; ++j)
        if (j != i && bindableKeyIndex(currentKey(engine(), j)) == bindableKeyIndex(key))
            saveBinding(engine(), j, old);
    saveBinding(engine(), i, key);
    // Called once, after both halves of the swap are stored, so the trains never get one key on
    // two bindings in between.
    if (KeyBindings* bindings = KeyBindings::instance.get()) bindings->reapply();
    waitingFor_ = -1;
    capturing = nullptr;
    if (promptText) promptText->setText("Tap a key to change it.");
    showKeys();
    return true;
}

}  // namespace ts
