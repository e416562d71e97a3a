/*
 * Turns percentages from the settings into engine channel volumes.
 */
#include "game/frontend/sound_settings.h"

#include "game/frontend/game_settings.h"
#include "platform/engine/engine.h"

namespace ts {

void applySoundSettings(Engine& engine, const GameSettings& settings) {
    // The flag picks the channel, true for music and false for effects; 80 percent becomes 0.8.
    engine.setChannelVolume(true, static_cast<float>(settings.musicPercent) / 100.0f);
    engine.setChannelVolume(false, static_cast<float>(settings.effectsPercent) / 100.0f);
}

void SoundSettings::wakeUpStep() {
    applySoundSettings(engine(), readSettings(engine()));
}

}  // namespace ts
