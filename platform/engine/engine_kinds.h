#pragma once
// The component kinds the engine itself provides: physics, the screen-space
// interface, sound sources and animation.
#include "platform/scene/kind_registry.h"

namespace ts {

// Registers BoxCollider, RigidBody, the widgets (Button, Image, Slider,
// Toggle, TextLabel, ScreenRect, LargeTextRect,
// SmallScreenRect, ScreenPages), SoundSource and
// AnimationController.
void registerEngineKinds(KindRegistry& kinds);

}  // namespace ts
