#pragma once
// The component kinds of the renderer: what the window draws.
#include "platform/scene/kind_registry.h"

namespace ts {

// Registers Camera (a point of view) and Model (a procedural model).
void registerRenderKinds(KindRegistry& kinds);

}  // namespace ts
