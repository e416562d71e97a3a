/*
 * Turns key presses and releases into calls on the LocomotiveController and DoorController found
 * through its object. held_ lists the keys that are down: keyDown uses it to drop repeats, and
 * keyUp to see whether the other direction key still applies. The key for each action comes from
 * content through readKeys, and names match regardless of case.
 */
#include "packages/rail/keyboard_input.h"

#include <algorithm>
#include <cctype>
#include <utility>

#include "packages/rail/door_controller.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/content/json.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

// Applied once per press, since a held key's repeats are ignored.
constexpr float kMaxSpeedStepKmh = 10;

// The size test comes first because std::equal reads as many characters of b as a has. The casts
// matter because tolower is undefined for negative char values.
bool sameKey(const std::string& a, const std::string& b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The settings by their content names.
const std::pair<const char*, std::string KeySettings::*> kSettingNames[] = {
    {"engine", &KeySettings::engine},
    {"forward", &KeySettings::forward},
    {"reverse", &KeySettings::reverse},
    {"speedUp", &KeySettings::speedUp},
    {"speedDown", &KeySettings::speedDown},
    {"brakes", &KeySettings::brakes},
    {"lights", &KeySettings::lights},
    {"cabinLights", &KeySettings::cabinLights},
    {"horn", &KeySettings::horn},
    {"bell", &KeySettings::bell},
    {"cabinRightDoor", &KeySettings::cabinRightDoor},
};

// Returns an empty string on success, else "line:column: message". The keys are gathered in a
// local that starts from the defaults, so an error leaves the input's keys as they were, and a
// setting the content omits gets its default.
std::string readKeys(KeyboardInput& input, const JsonValue& j, ContentResolver&) {
    auto at = [](const JsonValue& v, const std::string& message) {
        return std::to_string(v.line) + ":" + std::to_string(v.column) + ": " + message;
    };
    if (!j.isObject()) return at(j, "expected {\"engine\": \"E\", ...}, found " + describe(j));
    KeySettings keys;
    for (const JsonValue::Member& m : j.members()) {
        // Stays null when no name in the table matches, which is how an unknown setting is
        // noticed.
        std::string KeySettings::*setting = nullptr;
        for (auto [name, member] : kSettingNames)
            if (m.first == name) setting = member;
        if (!setting) return at(m.second, "unknown key setting \"" + m.first + "\"");
        if (!m.second.isString() || m.second.asString().empty())
            return at(m.second, m.first + ": expected a key name, found " + describe(m.second));
        keys.*setting = m.second.asString();
    }
    input.keys = keys;
    return "";
}

}  // namespace

void KeyboardInput::describe(KindBuilder<KeyboardInput>& k) {
    k.field("keyboardEnabled", &KeyboardInput::keyboardEnabled)
        .custom("keys", readKeys,
                [](KeyboardInput& to, const KeyboardInput& from) { to.keys = from.keys; })
        .operation("keyDown", &KeyboardInput::keyDown)
        .operation("keyUp", &KeyboardInput::keyUp);
}

// Takes a key name, either one just pressed or the value of a setting.
bool KeyboardInput::held(const std::string& setting) const {
    return std::any_of(held_.begin(), held_.end(),
                       [&](const std::string& k) { return sameKey(k, setting); });
}

void KeyboardInput::keyDown(const std::string& key) {
    if (held(key)) return;
    // Noted before the enabled check, so a key pressed while input is disabled still counts as
    // held afterwards, though its own action is skipped.
    held_.push_back(key);
    if (!keyboardEnabled || !enabledInHierarchy()) return;
    LocomotiveController* loco = object().find<LocomotiveController>();
    if (!loco) {
        log("KeyboardInput \"" + object().name() + "\": no LocomotiveController on its object");
        return;
    }
    // The tests are independent, not an else chain: a key assigned to two settings triggers both.
    if (sameKey(key, keys.forward)) loco->setAcceleration(1);
    if (sameKey(key, keys.reverse)) loco->setAcceleration(-1);
    if (sameKey(key, keys.brakes)) loco->setBrake(1);
    if (sameKey(key, keys.speedUp)) loco->setMaxSpeed(loco->maxSpeed() + kMaxSpeedStepKmh);
    if (sameKey(key, keys.speedDown)) loco->setMaxSpeed(loco->maxSpeed() - kMaxSpeedStepKmh);
    if (sameKey(key, keys.engine)) loco->toggleEngine();
    if (sameKey(key, keys.lights)) loco->toggleLights();
    if (sameKey(key, keys.cabinLights)) loco->toggleInternalLights();
    if (sameKey(key, keys.horn)) loco->honk();
    if (sameKey(key, keys.bell)) loco->toggleBell();
    if (sameKey(key, keys.cabinRightDoor)) {
        // Looked up only when the door key is pressed, so a train without a door runs normally and
        // logs only then.
        if (DoorController* door = object().find<DoorController>()) {
            door->toggleCabinDoor();
        } else {
            log("KeyboardInput \"" + object().name() + "\": no DoorController on its object");
        }
    }
}

void KeyboardInput::keyUp(const std::string& key) {
    if (!held(key)) return;
    // The key must leave the list before the direction test below, or the released key would still
    // count as held. This also happens while input is disabled, so that no key stays stuck.
    held_.erase(std::remove_if(held_.begin(), held_.end(),
                               [&](const std::string& k) { return sameKey(k, key); }),
                held_.end());
    if (!keyboardEnabled || !enabledInHierarchy()) return;
    LocomotiveController* loco = object().find<LocomotiveController>();
    if (!loco) return;
    // With both directions held, releasing reverse gives 1 and releasing forward gives -1; with
    // neither left, acceleration returns to 0.
    if (sameKey(key, keys.forward) || sameKey(key, keys.reverse)) {
        // The other direction key, if still held, takes over.
        loco->setAcceleration(held(keys.forward) ? 1.0f : held(keys.reverse) ? -1.0f : 0.0f);
    }
    if (sameKey(key, keys.brakes)) loco->setBrake(0);
}

}  // namespace ts
