#pragma once
// Every component kind the game's content may use, registered with one engine.
#include "platform/scene/kind_registry.h"

namespace ts {

// Registers the engine's kinds and the game's kinds.
void registerGameKinds(KindRegistry& kinds);

}  // namespace ts
