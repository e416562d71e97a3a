#pragma once
// KeyBindings: puts the player's key bindings on every train of its scene.
// When the scene wakes up it keeps each KeyboardInput's own keys and lays the
// stored bindings over them; the settings panel has it do so again after a
// change. The window and the browser rebuild their key map whenever
// bindingsVersion() moves on, so a new binding drives the train at once.
#include <map>

#include "packages/rail/keyboard_input.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

struct GameSettings;

class KeyBindings : public Component {
  public:
    static constexpr const char* kindName = "KeyBindings";

    // The bindings of the scene that woke last (null once that scene has ended).
    static inline Weak<KeyBindings> instance;
    // Counts every change of the bindings in force, from any scene.
    static int bindingsVersion() { return version_; }

    void wakeUpStep() override;
    // Lays the stored bindings over each train's own keys again.
    void reapply();
    // The keys of binding `i` on the trains, as the settings make them: the stored key,
    // else the first train's own key (the default when the scene has no train).
    std::string boundKey(int i) const;

  private:
    std::map<KeyboardInput*, KeySettings> own_;
    static inline int version_ = 0;
};

// The KeySettings member of binding `i` (0..10, the order of game_settings.h).
std::string KeySettings::*bindingMember(int i);
// `own` with every binding that `settings` sets replaced.
KeySettings boundKeys(const KeySettings& own, const GameSettings& settings);

}  // namespace ts
