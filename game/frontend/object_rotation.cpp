#include "game/frontend/object_rotation.h"

#include "game/frontend/game_settings.h"
#include "platform/engine/engine.h"
#include "platform/math/float_bits.h"
#include "platform/scene/scene_object.h"
#include "platform/store/key_value_store.h"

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
    // The setting is read again only when the store changed since the last read.
    const KeyValueStore* store = engine().store();
    const std::uint64_t version = store ? store->version() : 0;
    if (!motionRead_ || version != motionVersion_) {
        reducedMotion_ = reducedMotionOn(engine());
        motionVersion_ = version;
        motionRead_ = true;
    }
    if (reducedMotion_) return;
    const float angle = speed * static_cast<float>(engine().frameTime());
    // At a steady frame rate the angle is the same every frame: the turns are
    // made again only when its bits change (the sign of a zero included).
    const std::uint32_t bits = floatBits(angle);
    if (!turnsMade_ || bits != turnBits_) {
        turns_[0] = Quat::axisAngle({1, 0, 0}, angle);
        turns_[1] = Quat::axisAngle({0, 1, 0}, angle);
        turns_[2] = Quat::axisAngle({0, 0, 1}, angle);
        turnBits_ = bits;
        turnsMade_ = true;
    }
    // Each turn is about the local axes left by the turn before.
    if (x) object().turnLocal(turns_[0]);
    if (y) object().turnLocal(turns_[1]);
    if (z) object().turnLocal(turns_[2]);
}

}  // namespace ts
