/*
 * Reads the target afresh on each frame step, so one that is destroyed midway merely stops the
 * movement; the first live follower to wake stays registered.
 */
#include "game/frontend/flowwcamera.h"

#include "platform/scene/scene_object.h"

namespace ts {

void flowwcamera::describe(KindBuilder<flowwcamera>& k) {
    k.field("target", &flowwcamera::target).field("offset", &flowwcamera::offset);
}

void flowwcamera::wakeUpStep() {
    if (!isAlive(instance.get())) instance = this;
}

void flowwcamera::frameStep() {
    SceneObject* followed = target.get();
    if (!isAlive(followed)) return;  // no target: the follower stays where it is
    object().setWorldPosition(followed->worldPosition() + offset);
}

}  // namespace ts
