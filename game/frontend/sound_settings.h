#pragma once
// SoundSettings: sets the music and effects channel volumes from the player's
// settings when its scene wakes up, so that the scene's sounds start at them.
// The settings panel sets them again at once when a slider moves.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

struct GameSettings;

class SoundSettings : public Component {
  public:
    static constexpr const char* kindName = "SoundSettings";

    void wakeUpStep() override;
};

// Sets both channel volumes of the engine from `settings`.
void applySoundSettings(Engine& engine, const GameSettings& settings);

}  // namespace ts
