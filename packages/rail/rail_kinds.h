#pragma once
// The component kinds of the rail package.
#include "platform/scene/kind_registry.h"

namespace ts {

// Registers RailNetwork, SwitchTrigger, Train, LocomotiveController, DoorController and
// KeyboardInput, so that content can use them.
void registerRailKinds(KindRegistry& kinds);

}  // namespace ts
