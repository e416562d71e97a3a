/*
 * Lays the stored bindings over the keys that each KeyboardInput had when this component woke.
 * Waking snapshots those originals, and reapply rebuilds the inputs' keys from the snapshot and
 * the current settings, so a cleared binding brings the original key back. boundKey does the same
 * merge for a single answer, without touching an input.
 */
#include "game/frontend/key_bindings.h"

#include <array>

#include "game/frontend/game_settings.h"
#include "game/level/demo_ui_v3.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

constexpr std::array<std::string KeySettings::*, kBindingCount> kMembers = {
    &KeySettings::engine,  &KeySettings::forward,       &KeySettings::reverse,
    &KeySettings::speedUp, &KeySettings::speedDown,     &KeySettings::brakes,
    &KeySettings::lights,  &KeySettings::cabinLights,   &KeySettings::horn,
    &KeySettings::bell,    &KeySettings::cabinRightDoor};

}  // namespace

std::string KeySettings::*bindingMember(int i) {
    // at() throws std::out_of_range when `i` is outside 0..10; a negative number becomes a huge
    // index and throws too.
    return kMembers.at(static_cast<std::size_t>(i));
}

KeySettings boundKeys(const KeySettings& own, const GameSettings& settings) {
    KeySettings keys = own;
    for (int i = 0; i < kBindingCount; ++i)
        if (const auto& key = settings.keys[static_cast<std::size_t>(i)]) keys.*kMembers[i] = *key;
    return keys;
}

void KeyBindings::wakeUpStep() {
    instance = this;
    own_.clear();
    for (const auto& object : scene().allObjects())
        if (KeyboardInput* input = object->find<KeyboardInput>()) own_[input] = input->keys;
    // The snapshot must be complete before this call, which overwrites input->keys; otherwise
    // bound keys would pass for the train's own.
    reapply();
}

void KeyBindings::reapply() {
    const GameSettings settings = readSettings(engine());
    bool changed = false;
    for (auto& [input, own] : own_) {
        KeySettings keys = boundKeys(own, settings);
        // The comparison comes before the overwrite, so the version and the panel's list change
        // only when some input really gets a different key.
        for (auto member : kMembers)
            if (input->keys.*member != keys.*member) changed = true;
        input->keys = keys;
    }
    if (!changed) return;
    ++version_;
    // The driving panel's key list shows the new keys.
    if (DemoUI_v3* panel = DemoUI_v3::instance.get()) panel->ConfigureInputText();
}

std::string KeyBindings::boundKey(int i) const {
    const GameSettings settings = readSettings(engine());
    // The driven train's own keys when it is known, else any train's.
    KeySettings own = own_.empty() ? KeySettings{} : own_.begin()->second;
    // If the panel's input is not in the snapshot, the keys chosen above stand: the first entry's,
    // or the defaults when there is none.
    if (DemoUI_v3* panel = DemoUI_v3::instance.get())
        if (auto it = own_.find(panel->playerInput()); it != own_.end()) own = it->second;
    return boundKeys(own, settings).*bindingMember(i);
}

}  // namespace ts
