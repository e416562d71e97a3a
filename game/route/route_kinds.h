#pragma once
// Registration of the route-event component kinds.
#include "platform/scene/kind_registry.h"

namespace ts {

// Registers Gameplay with `kinds`.
void registerRouteKinds(KindRegistry& kinds);

}  // namespace ts
