/*
 * Picks the camera to draw by walking the scenes' hierarchies depth first and keeping the best one
 * found so far. Equal priorities are settled by the frame that enableStep records.
 */
#include "packages/render/camera.h"

#include <functional>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts {

void Camera::describe(KindBuilder<Camera>& k) {
    k.field("fov", &Camera::fov)
        .field("near", &Camera::near)
        .field("far", &Camera::far)
        .field("priority", &Camera::priority);
}

void Camera::enableStep() {
    enabledFrame_ = engine().frame();
}

const Camera* chooseCamera(const Engine& engine) {
    const Camera* best = nullptr;
    // A std::function, so that the lambda can call itself by name.
    std::function<void(const SceneObject&)> visit = [&](const SceneObject& o) {
        // An inactive object ends the walk for its whole subtree.
        if (!o.activeInHierarchy()) return;
        for (const auto& c : o.components()) {
            const auto* cam = dynamic_cast<const Camera*>(c.get());
            if (!cam || !cam->enabledInHierarchy()) continue;
            // Later in hierarchy order wins ties, hence >=.
            if (!best || cam->priority > best->priority ||
                (cam->priority == best->priority && cam->enabledFrame() >= best->enabledFrame()))
                best = cam;
        }
        // Children come after the object's own components, so they win a full tie.
        for (const SceneObject* child : o.children()) visit(*child);
    };
    for (const auto& scene : engine.scenes())
        for (const SceneObject* root : scene->roots()) visit(*root);
    return best;
}

}  // namespace ts
