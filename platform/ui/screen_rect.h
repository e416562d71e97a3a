#pragma once
// Where an interface element sits on screen: anchors as fractions of the parent
// rectangle (0,0 bottom-left, 1,1 top-right), pixel offsets from the anchored
// corners at the reference resolution, and a draw order. Objects without one
// fill their parent. The root canvas is the whole screen.
#include <limits>

#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

struct ScreenBox {
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;  // pixels, y up
    bool contains(float x, float y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

class ScreenRect final : public Component {
  public:
    static constexpr const char* kindName = "ScreenRect";
    static void describe(KindBuilder<ScreenRect>& k);

    Vec3 anchorMin{0, 0, 0};
    Vec3 anchorMax{1, 1, 0};
    Vec3 offsetMin{0, 0, 0};
    Vec3 offsetMax{0, 0, 0};
    int order = 0;                     // drawn after (above) lower orders among siblings
    std::string colour = "#ffffffff";  // fill colour, "#rrggbbaa"; the window draws it

    // The box inside `parent` on a screen whose reference scale is `scale`.
    ScreenBox boxIn(const ScreenBox& parent, float scale = 1) const;
};

// Where an element sits with large text, so that the layout reflows around
// the larger text: each field given replaces its ScreenRect's own while the
// engine's text scale is above 1 (a field left out keeps the ScreenRect's).
class LargeTextRect final : public Component {
  public:
    static constexpr const char* kindName = "LargeTextRect";
    static void describe(KindBuilder<LargeTextRect>& k);
    static constexpr float kUnset = std::numeric_limits<float>::quiet_NaN();
    Vec3 anchorMin{kUnset, kUnset, 0};
    Vec3 anchorMax{kUnset, kUnset, 0};
    Vec3 offsetMin{kUnset, kUnset, 0};
    Vec3 offsetMax{kUnset, kUnset, 0};

    // The box of the element whose ScreenRect is `own`, with large text.
    ScreenBox boxIn(const ScreenRect& own, const ScreenBox& parent, float scale = 1) const;
};

// The screen box of an object: its ScreenRect applied down from the root.
ScreenBox screenBoxOf(const SceneObject& object, const ScreenBox& screen, float scale = 1);

}  // namespace ts
