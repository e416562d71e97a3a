#pragma once
// What the layout probes of the screens share: screen shapes, boxes written
// into failure messages, overlap and what counts as a control.
#include <algorithm>
#include <string>

#include "packages/render/hud/hud_layout.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts::test {

// The desktop size most screen tests draw at.
inline constexpr int kW = 1280, kH = 720;

// A screen in pixels, with the pixels a point it is drawn at.
struct Shape {
    int w, h;
    float density;
};

inline std::string describe(const ScreenBox& b) {
    return "(" + std::to_string(static_cast<int>(b.x0)) + "," +
           std::to_string(static_cast<int>(b.y0)) + ")-(" + std::to_string(static_cast<int>(b.x1)) +
           "," + std::to_string(static_cast<int>(b.y1)) + ")";
}

// Two boxes overlap when they share more than `by` pixels each way.
inline bool overlaps(const ScreenBox& a, const ScreenBox& b, float by = 0.5f) {
    return std::min(a.x1, b.x1) - std::max(a.x0, b.x0) > by &&
           std::min(a.y1, b.y1) - std::max(a.y0, b.y0) > by;
}

inline bool isControl(const SceneObject& o) {
    return o.find<Button>() || o.find<Slider>() || o.find<Toggle>();
}

}  // namespace ts::test
