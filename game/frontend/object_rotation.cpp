#include "game/frontend/object_rotation.h"

#include "game/frontend/game_settings.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace ts {

void ObjectRotation::describe(KindBuilder<ObjectRotation>& k) {
    k.field("speed", &ObjectRotation::speed)
        .field("x", &ObjectRotation::x)
        .field("y", &ObjectRotation::y)
        .field("z", &ObjectRotation::z);
}

void ObjectRotation::startStep() {
    Instance = this;
}

void ObjectRotation::frameStep() {
    // Spinners and the menu's turntable are there to look at, not to play by:
    // with reduced motion they hold still.
    if (reducedMotionOn(engine())) return;
    const float angle = speed * static_cast<float>(engine().frameTime());
    // Each turn is about the local axes left by the turn before.
    if (x) object().rotateLocal({1, 0, 0}, angle);
    if (y) object().rotateLocal({0, 1, 0}, angle);
    if (z) object().rotateLocal({0, 0, 1}, angle);
}

}  // namespace ts
