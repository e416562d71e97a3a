#pragma once
// The player's settings, kept in the key-value store under keys of their own
// ("set_music", "set_effects", "set_text", "set_contrast", "set_camera",
// "set_motion", "set_key_<binding>"). A key that is absent or holds a value
// outside its range reads as its default, so a damaged store never stops
// play; the defaults leave the game as it is without settings.
#include <array>
#include <optional>
#include <string>

namespace ts {

class Engine;

// The train's eleven keyboard bindings, in the order of the driving panel's key list.
inline constexpr int kBindingCount = 11;

struct GameSettings {
    int musicPercent = 100;    // music channel volume, 0..100
    int effectsPercent = 100;  // effects channel volume, 0..100
    bool largeText = false;
    bool highContrast = false;
    int startCamera = 0;  // index into the level's camera cycle
    bool reducedMotion = false;
    // A bound key name per binding, or nothing for the train's own key.
    std::array<std::optional<std::string>, kBindingCount> keys;
};

// The store key and the content name of binding `i` ("engine", "forward", ...).
const char* bindingName(int i);
std::string bindingStoreKey(int i);

// The settings as the engine's store holds them (all defaults without a store).
GameSettings readSettings(const Engine& engine);

// Whether reduced motion is on (read each frame by what would move without it).
bool reducedMotionOn(const Engine& engine);

// Store writes, each only when the stored value differs (no write, no trace, when nothing changes).
void saveMusicPercent(Engine& engine, int percent);
void saveEffectsPercent(Engine& engine, int percent);
void saveLargeText(Engine& engine, bool on);
void saveHighContrast(Engine& engine, bool on);
void saveStartCamera(Engine& engine, int index);
void saveReducedMotion(Engine& engine, bool on);
// Binds `key` (a bindable key name) to binding `i`; false when the name is not bindable.
bool saveBinding(Engine& engine, int i, const std::string& key);
// Back to the train's own keys: every stored binding is marked unset.
void clearBindings(Engine& engine);

// The most views a starting camera may name (the level's camera cycle may hold fewer; the
// view is then taken round the cycle).
inline constexpr int kStartCameraCount = 8;

}  // namespace ts
