/*
 * Puts the component's object on the selected level's target in each late step: x and z are copied
 * outright, while y closes only part of the gap to its wanted height.
 */
#include "game/level/smoothfollow.h"

#include <algorithm>

#include "game/frontend/menu.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"

namespace ts {

void smoothfollow::describe(KindBuilder<smoothfollow>& k) {
    k.perLevel("target", &smoothfollow::target)
        .field("train", &smoothfollow::train)
        .field("distance", &smoothfollow::distance)
        .field("height", &smoothfollow::height)
        .field("heightDamping", &smoothfollow::heightDamping)
        .field("rotationDamping", &smoothfollow::rotationDamping)
        .field("cameraSettings", &smoothfollow::cameraSettings);
}

void smoothfollow::lateStep() {
    SceneObject* p = target.at(Menu::levelNo);
    if (!p) {
        // The missing target is already known; need is called for its log line. The flag is not
        // cleared again, so a later loss stays silent.
        if (!reportedNoTarget_) need(target, Menu::levelNo);
        reportedNoTarget_ = true;
        return;
    }
    const Vec3 goal = p->worldPosition();
    const float wanted = goal.y + height;
    // Read before the object moves, since the first write below replaces this height with the
    // target's.
    const float current = object().worldPosition().y;
    // With damping 2 and a frame of 1/60 s, t is 2 * 0.0167 * 20, about 0.67, so two thirds of the
    // gap closes. From 0.025 s per frame upwards the clamp holds t at 1, which prevents overshoot.
    const float t =
        std::clamp(heightDamping * static_cast<float>(engine().frameTime()) * 20.0f, 0.0f, 1.0f);
    const float y = current + (wanted - current) * t;
    object().setWorldPosition(goal);
    object().setWorldPosition({goal.x, y, goal.z});
}

}  // namespace ts
