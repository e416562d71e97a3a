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

// Where an element sits on a small screen (one whose layout the small-screen
// rule enlarges, such as a phone held sideways), and which page of its panel
// shows it there. Each field given replaces its ScreenRect's own, with normal
// and with large text alike (it takes the place of a LargeTextRect there, so
// the box it gives leaves room for large text). Larger screens ignore it,
// except that an element `smallOnly` is not shown on them.
class SmallScreenRect final : public Component {
  public:
    static constexpr const char* kindName = "SmallScreenRect";
    static void describe(KindBuilder<SmallScreenRect>& k);
    static constexpr float kUnset = LargeTextRect::kUnset;
    Vec3 anchorMin{kUnset, kUnset, 0};
    Vec3 anchorMax{kUnset, kUnset, 0};
    Vec3 offsetMin{kUnset, kUnset, 0};
    Vec3 offsetMax{kUnset, kUnset, 0};
    // The page of the nearest ScreenPages above it that shows it; -1: every page.
    int page = -1;
    bool smallOnly = false;  // shown on small screens alone (a button that turns the page)

    // The box of the element whose ScreenRect is `own`, on a small screen.
    ScreenBox boxIn(const ScreenRect& own, const ScreenBox& parent, float scale = 1) const;
};

// A panel that a small screen shows one page at a time: the elements below it
// whose SmallScreenRect names another page are hidden there (and take no
// tap). It opens on page 0 each time it is shown; larger screens show every
// page at once.
class ScreenPages final : public Component {
  public:
    static constexpr const char* kindName = "ScreenPages";
    static void describe(KindBuilder<ScreenPages>& k);

    int page = 0;  // the page a small screen shows

    void enableStep() override { page = 0; }
    // Shows page `shown` (0 and up).
    void Show(int shown);
};

// The screen box of an object: its ScreenRect applied down from the root.
ScreenBox screenBoxOf(const SceneObject& object, const ScreenBox& screen, float scale = 1);

}  // namespace ts
