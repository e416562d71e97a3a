/*
 * Adds the built-in component classes to the registry it is given, one template call per class; a
 * class needs its complete type here, so a new built-in kind takes an include as well as a call.
 */
#include "platform/engine/engine_kinds.h"

#include "platform/animation/animation_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/ui/widgets.h"

namespace ts {

void registerEngineKinds(KindRegistry& kinds) {
    kinds.add<BoxCollider>();
    kinds.add<RigidBody>();
    kinds.add<Button>();
    kinds.add<Image>();
    kinds.add<Slider>();
    kinds.add<Toggle>();
    kinds.add<TextLabel>();
    kinds.add<ScreenRect>();
    kinds.add<LargeTextRect>();
    kinds.add<SmallScreenRect>();
    kinds.add<ScreenPages>();
    kinds.add<SoundSource>();
    kinds.add<AnimationController>();
}

}  // namespace ts
