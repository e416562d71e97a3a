/*
 * Connects the renderer's component kinds, Camera and Model, to a kind registry.
 */
#include "packages/render/render_kinds.h"

#include "packages/render/camera.h"
#include "packages/render/model.h"

namespace ts {

void registerRenderKinds(KindRegistry& kinds) {
    kinds.add<Camera>();
    kinds.add<Model>();
}

}  // namespace ts
