#include "platform/ui/screen_rect.h"

#include "platform/scene/scene_object.h"

namespace ts {

void ScreenRect::describe(KindBuilder<ScreenRect>& k) {
    k.field("anchorMin", &ScreenRect::anchorMin)
        .field("anchorMax", &ScreenRect::anchorMax)
        .field("offsetMin", &ScreenRect::offsetMin)
        .field("offsetMax", &ScreenRect::offsetMax)
        .field("order", &ScreenRect::order)
        .field("colour", &ScreenRect::colour);
}

ScreenBox ScreenRect::boxIn(const ScreenBox& p, float scale) const {
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    return {
        p.x0 + anchorMin.x * w + offsetMin.x * scale, p.y0 + anchorMin.y * h + offsetMin.y * scale,
        p.x0 + anchorMax.x * w + offsetMax.x * scale, p.y0 + anchorMax.y * h + offsetMax.y * scale};
}

ScreenBox screenBoxOf(const SceneObject& object, const ScreenBox& screen, float scale) {
    ScreenBox parent = object.parent() ? screenBoxOf(*object.parent(), screen, scale) : screen;
    const ScreenRect* r = object.find<ScreenRect>();
    return r ? r->boxIn(parent, scale) : parent;
}

}  // namespace ts
