#pragma once
// Where an interface element sits on screen: anchors as fractions of the parent
// rectangle (0,0 bottom-left, 1,1 top-right), pixel offsets from the anchored
// corners at the reference resolution, and a draw order. Objects without one
// fill their parent. The root canvas is the whole screen.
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

// The screen box of an object: its ScreenRect applied down from the root.
ScreenBox screenBoxOf(const SceneObject& object, const ScreenBox& screen, float scale = 1);

}  // namespace ts
