#pragma once
// Keyboard driving of a train: its key settings, and, while keyboard driving
// is enabled, the keys drive the locomotive directly (the panel then leaves
// the locomotive alone).
#include <string>
#include <vector>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

struct KeySettings {
    std::string engine = "E", forward = "W", reverse = "S", speedUp = "Up", speedDown = "Down",
                brakes = "Space", lights = "L", cabinLights = "K", horn = "H", bell = "B",
                cabinRightDoor = "O";
};

class KeyboardInput final : public Component {
  public:
    static constexpr const char* kindName = "KeyboardInput";
    static void describe(KindBuilder<KeyboardInput>& k);

    bool keyboardEnabled = false;
    KeySettings keys;
    // The key settings (always present on this component).
    const KeySettings* keySettings() const { return &keys; }

    // A key went down or up (key name as in KeySettings, compared without case); acts only
    // while enabled. Forward and reverse hold the throttle at +1 / -1 and brakes the brake at
    // 1; speed up and down change the maximum speed by 10 km/h; the others toggle (engine,
    // lights, cabin lights, bell, cabin door) or honk. A key held down repeats nothing.
    void keyDown(const std::string& key);
    void keyUp(const std::string& key);

  private:
    bool held(const std::string& setting) const;
    std::vector<std::string> held_;  // keys down now, as they came
};

}  // namespace ts
