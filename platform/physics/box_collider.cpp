#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace ts {

void BoxCollider::describe(KindBuilder<BoxCollider>& k) {
    k.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

Aabb BoxCollider::worldBounds() const {
    Vec3 p;
    Quat r;
    object().worldPlacement(p, r);
    Vec3 c = p + r.rotate(center);
    Vec3 h = size * 0.5f;
    Vec3 ax = r.rotate({h.x, 0, 0}), ay = r.rotate({0, h.y, 0}), az = r.rotate({0, 0, h.z});
    Vec3 e{std::fabs(ax.x) + std::fabs(ay.x) + std::fabs(az.x),
           std::fabs(ax.y) + std::fabs(ay.y) + std::fabs(az.y),
           std::fabs(ax.z) + std::fabs(ay.z) + std::fabs(az.z)};
    return {c - e, c + e};
}

RigidBody* BoxCollider::body() const {
    for (const SceneObject* o = &object(); o; o = o->parent())
        if (auto* b = o->find<RigidBody>()) return b;
    return nullptr;
}

void BoxCollider::enableStep() {
    scene().physics().add(*this);
}
void BoxCollider::disableStep() {
    scene().physics().remove(*this);
}

void RigidBody::describe(KindBuilder<RigidBody>& k) {
    k.field("drag", &RigidBody::drag_);
}

void RigidBody::setDrag(float drag) {
    if (scene().tracing())
        scene().record(TraceKind::TrainControl, object().name() + "/drag",
                       static_cast<double>(drag));
    drag_ = drag;
}

}  // namespace ts
