#pragma once
// LevelLock: the level-completion recorder. It sits on an object of the level
// scene that becomes active once the level is completed, and every time it
// becomes enabled it writes 1 under the completion key of the level index.
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class LevelLock : public Component {
  public:
    static constexpr const char* kindName = "LevelLock";

    // Writes 1 under "l1".."l5" for level index 0..4; nothing at any other index.
    void enableStep() override;
};

}  // namespace ts
