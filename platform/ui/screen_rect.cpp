/*
 * Computes where elements sit in pixels, from anchors relative to the parent box plus scaled
 * offsets. The large-text and small-screen variants share placed, which first merges their given
 * fields over those of the plain ScreenRect.
 */
#include "platform/ui/screen_rect.h"

#include <cmath>
#include <string>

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

// Anchors follow the parent's size, while offsets follow only the scale. In a parent from 0 to 800
// at scale 2, anchorMin.x 0.5 with offsetMin.x 10 gives x0 = 400 + 20 = 420, and anchorMax.x 1
// with offsetMax.x -10 gives x1 = 800 - 20 = 780.
ScreenBox ScreenRect::boxIn(const ScreenBox& p, float scale) const {
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    return {
        p.x0 + anchorMin.x * w + offsetMin.x * scale, p.y0 + anchorMin.y * h + offsetMin.y * scale,
        p.x0 + anchorMax.x * w + offsetMax.x * scale, p.y0 + anchorMax.y * h + offsetMax.y * scale};
}

void LargeTextRect::describe(KindBuilder<LargeTextRect>& k) {
    k.field("anchorMin", &LargeTextRect::anchorMin)
        .field("anchorMax", &LargeTextRect::anchorMax)
        .field("offsetMin", &LargeTextRect::offsetMin)
        .field("offsetMax", &LargeTextRect::offsetMax);
}

namespace {

// `given` where it is given (not NaN), else `own`.
Vec3 replaced(Vec3 own, Vec3 given) {
    // Each coordinate is tested by itself, so giving only x keeps the element's own y. A NaN marks
    // "not given" because 0 is a valid anchor or offset.
    return {std::isnan(given.x) ? own.x : given.x, std::isnan(given.y) ? own.y : given.y, own.z};
}

// The box of `own` inside `p` with the fields given replacing its own.
ScreenBox placed(const ScreenRect& own, Vec3 anchorMin, Vec3 anchorMax, Vec3 offsetMin,
                 Vec3 offsetMax, const ScreenBox& p, float scale) {
    const Vec3 aMin = replaced(own.anchorMin, anchorMin), aMax = replaced(own.anchorMax, anchorMax);
    const Vec3 oMin = replaced(own.offsetMin, offsetMin), oMax = replaced(own.offsetMax, offsetMax);
    float w = p.x1 - p.x0, h = p.y1 - p.y0;
    return {p.x0 + aMin.x * w + oMin.x * scale, p.y0 + aMin.y * h + oMin.y * scale,
            p.x0 + aMax.x * w + oMax.x * scale, p.y0 + aMax.y * h + oMax.y * scale};
}

}  // namespace

ScreenBox LargeTextRect::boxIn(const ScreenRect& own, const ScreenBox& p, float scale) const {
    return placed(own, anchorMin, anchorMax, offsetMin, offsetMax, p, scale);
}

void SmallScreenRect::describe(KindBuilder<SmallScreenRect>& k) {
    k.field("anchorMin", &SmallScreenRect::anchorMin)
        .field("anchorMax", &SmallScreenRect::anchorMax)
        .field("offsetMin", &SmallScreenRect::offsetMin)
        .field("offsetMax", &SmallScreenRect::offsetMax)
        .field("page", &SmallScreenRect::page)
        .field("smallOnly", &SmallScreenRect::smallOnly);
}

ScreenBox SmallScreenRect::boxIn(const ScreenRect& own, const ScreenBox& p, float scale) const {
    return placed(own, anchorMin, anchorMax, offsetMin, offsetMax, p, scale);
}

void ScreenPages::describe(KindBuilder<ScreenPages>& k) {
    k.field("page", &ScreenPages::page).operation("Show", &ScreenPages::Show);
}

void ScreenPages::Show(int shown) {
    // A negative page is logged and leaves the current one showing. There is no upper limit here.
    if (shown < 0) {
        log("ScreenPages.Show: no page " + std::to_string(shown));
        return;
    }
    page = shown;
}

// Recurses to the root first, then applies each ScreenRect on the way back down, so each box is
// measured against its parent's finished box. An object without a ScreenRect passes its parent's
// box on unchanged. Only the plain ScreenRect is consulted, not its large-text or small-screen
// variants.
ScreenBox screenBoxOf(const SceneObject& object, const ScreenBox& screen, float scale) {
    ScreenBox parent = object.parent() ? screenBoxOf(*object.parent(), screen, scale) : screen;
    const ScreenRect* r = object.find<ScreenRect>();
    return r ? r->boxIn(parent, scale) : parent;
}

}  // namespace ts
