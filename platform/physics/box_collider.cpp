#include "platform/physics/box_collider.h"

#include <cmath>

#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace ts {

void BoxCollider::describe(KindBuilder<BoxCollider>& k) {
    k.field("center", &BoxCollider::center).field("size", &BoxCollider::size);
}

namespace {

// The box's half extent along world axes: |r.rotate(hx,0,0)| + |r.rotate(0,hy,0)| +
// |r.rotate(0,0,hz)| per axis. Quat::rotate worked out for vectors on one axis: the terms
// it drops are products with zero, which only change the sign of a zero, and fabs
// removes that, so the sums are bit for bit the full rotations'.
Vec3 halfExtent(const Quat& r, Vec3 h) {
    const float w = r.w, ux = r.x, uy = r.y, uz = r.z;
    // (h.x, 0, 0)
    const float ay = (uz * h.x) * 2.0f, az = -((uy * h.x) * 2.0f);
    const Vec3 rx{h.x + (uy * az - uz * ay), ay * w - ux * az, az * w + ux * ay};
    // (0, h.y, 0)
    const float bx = -((uz * h.y) * 2.0f), bz = (ux * h.y) * 2.0f;
    const Vec3 ry{bx * w + uy * bz, h.y + (uz * bx - ux * bz), bz * w - uy * bx};
    // (0, 0, h.z)
    const float cx = (uy * h.z) * 2.0f, cy = -((ux * h.z) * 2.0f);
    const Vec3 rz{cx * w - uz * cy, cy * w + uz * cx, h.z + (ux * cy - uy * cx)};
    return {std::fabs(rx.x) + std::fabs(ry.x) + std::fabs(rz.x),
            std::fabs(rx.y) + std::fabs(ry.y) + std::fabs(rz.y),
            std::fabs(rx.z) + std::fabs(ry.z) + std::fabs(rz.z)};
}

}  // namespace

Aabb BoxCollider::worldBounds() const {
    Vec3 p;
    Quat r;
    object().worldPlacement(p, r);
    Vec3 c = p + r.rotate(center);
    Vec3 e = halfExtent(r, size * 0.5f);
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
