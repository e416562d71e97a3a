#pragma once
// The component kinds of level control, registered with an engine.
#include "platform/scene/kind_registry.h"

namespace ts {

// Registers GameManager, AssignTriggerIndex, DemoUI_v3, smoothfollow and SwitchLook.
void registerLevelKinds(KindRegistry& kinds);

}  // namespace ts
