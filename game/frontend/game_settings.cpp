/*
 * Converts between the key-value store's integers and a GameSettings value. Reading checks each
 * number against its range and turns stored key positions into names through the bindable key
 * list; saving clamps numbers, turns names back into positions and skips writes that would change
 * nothing. Nothing is cached here, so each read reflects the store at that moment.
 */
#include "game/frontend/game_settings.h"

#include <algorithm>
#include <array>

#include "game/frontend/bindable_keys.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace ts {

namespace {

constexpr const char* kMusicKey = "set_music";
constexpr const char* kEffectsKey = "set_effects";
constexpr const char* kTextKey = "set_text";
constexpr const char* kContrastKey = "set_contrast";
constexpr const char* kCameraKey = "set_camera";
constexpr const char* kMotionKey = "set_motion";
// Stored for a binding that follows the train's own key.
constexpr int kUnbound = -1;

// The order is shared with the member table in key_bindings.cpp: position i must mean the same
// binding in both. The names also form the store keys, so renaming one would orphan the bindings
// already stored under it.
constexpr std::array<const char*, kBindingCount> kBindingNames = {
    "engine", "forward",     "reverse", "speedUp", "speedDown",     "brakes",
    "lights", "cabinLights", "horn",    "bell",    "cabinRightDoor"};

// The stored value of `key` when it lies in lo..hi, else `fallback`.
int readRange(const Engine& engine, const char* key, int lo, int hi, int fallback) {
    // A bad value is replaced only in the result, not in the store: a music volume stored as 250
    // reads as 100.
    const int v = engine.storeGet(key, fallback);
    return v >= lo && v <= hi ? v : fallback;
}

void saveIfChanged(Engine& engine, const std::string& key, int value, int fallback) {
    // `fallback` has to match the default that readSettings uses. With no music key stored, saving
    // 100 equals the fallback and writes nothing, yet still reads back as 100.
    if (engine.storeGet(key, fallback) != value) engine.storeSet(key, value);
}

}  // namespace

const char* bindingName(int i) {
    return i >= 0 && i < kBindingCount ? kBindingNames[static_cast<std::size_t>(i)] : "";
}

std::string bindingStoreKey(int i) {
    return std::string("set_key_") + bindingName(i);
}

bool reducedMotionOn(const Engine& engine) {
    return readRange(engine, kMotionKey, 0, 1, 0) == 1;
}

// Single values are checked one by one, but the bindings stand or fall together: one key stored
// for two bindings clears all eleven.
GameSettings readSettings(const Engine& engine) {
    GameSettings s;
    s.musicPercent = readRange(engine, kMusicKey, 0, 100, s.musicPercent);
    s.effectsPercent = readRange(engine, kEffectsKey, 0, 100, s.effectsPercent);
    s.largeText = readRange(engine, kTextKey, 0, 1, 0) == 1;
    s.highContrast = readRange(engine, kContrastKey, 0, 1, 0) == 1;
    s.startCamera = readRange(engine, kCameraKey, 0, kStartCameraCount - 1, s.startCamera);
    s.reducedMotion = readRange(engine, kMotionKey, 0, 1, 0) == 1;
    for (int i = 0; i < kBindingCount; ++i) {
        // An absent or cleared binding gives -1, which has no name, so its entry stays empty and
        // the train's own key applies.
        const int index = engine.storeGet(bindingStoreKey(i), kUnbound);
        std::string name = bindableKeyName(index);
        if (!name.empty()) s.keys[static_cast<std::size_t>(i)] = name;
    }
    // Two bindings on one key would both fire; such a store keeps the train's own keys.
    for (std::size_t i = 0; i < s.keys.size(); ++i)
        for (std::size_t j = i + 1; j < s.keys.size(); ++j)
            if (s.keys[i] && s.keys[i] == s.keys[j]) s.keys.fill(std::nullopt);
    return s;
}

void saveMusicPercent(Engine& engine, int percent) {
    saveIfChanged(engine, kMusicKey, std::clamp(percent, 0, 100), 100);
}
void saveEffectsPercent(Engine& engine, int percent) {
    saveIfChanged(engine, kEffectsKey, std::clamp(percent, 0, 100), 100);
}
void saveLargeText(Engine& engine, bool on) {
    saveIfChanged(engine, kTextKey, on ? 1 : 0, 0);
}
void saveHighContrast(Engine& engine, bool on) {
    saveIfChanged(engine, kContrastKey, on ? 1 : 0, 0);
}
void saveStartCamera(Engine& engine, int index) {
    saveIfChanged(engine, kCameraKey, std::clamp(index, 0, kStartCameraCount - 1), 0);
}
void saveReducedMotion(Engine& engine, bool on) {
    saveIfChanged(engine, kMotionKey, on ? 1 : 0, 0);
}

bool saveBinding(Engine& engine, int i, const std::string& key) {
    const int index = bindableKeyIndex(key);
    // Both the name and the binding number are checked before the write, so false means the store
    // was left alone.
    if (index < 0 || i < 0 || i >= kBindingCount) return false;
    saveIfChanged(engine, bindingStoreKey(i), index, kUnbound);
    return true;
}

void clearBindings(Engine& engine) {
    // Only bindings already in the store are marked with -1; the others stay absent, which reads
    // the same.
    for (int i = 0; i < kBindingCount; ++i)
        if (engine.store() && engine.store()->hasKey(bindingStoreKey(i)))
            engine.storeSet(bindingStoreKey(i), kUnbound);
}

}  // namespace ts
