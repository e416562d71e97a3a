#pragma once
// Where the screen-space interface stands this frame: every visible element
// (an object active in the hierarchy with an Image, Button, Slider, Toggle,
// TextLabel, or a ScreenRect given a colour), in drawing order — hierarchy
// order, siblings by ScreenRect::order — with its box in pixels. Drawing and
// pointer hit-testing both use it, so what is seen is what is pressed.
//
// Boxes come from the ScreenRects (anchors and offsets at the reference
// resolution of 1280 x 720, scaled by hudScale), y up from the bottom-left;
// with large text (Engine::uiTextScale above 1) an element's LargeTextRect
// replaces what it gives, and on a small screen its SmallScreenRect does.
#include <vector>

#include "platform/ui/screen_rect.h"

namespace ts {

class Engine;
class SceneObject;
class Button;
class Slider;
class Toggle;

// Pixels per reference pixel for a screen of that size: the smaller of the
// width and height ratios to 1280 x 720, so the layout fits from 4:3 to wide
// phones; on a small screen at least what leaves a canvas of 1125 x 520
// reference pixels (up to 0.75), so a phone held sideways (844 x 390) shows
// its text and controls at three quarters of their desktop size.
// The small-screen rule measures the screen in density-independent pixels:
// a screen of 1688 x 780 pixels at two pixels each is a phone's 844 x 390.
float hudScale(int width, int height);
// Whether the small-screen rule sets that scale (the screen is smaller than
// the layout's canvas): the layout then places elements by their
// SmallScreenRect and shows one page of each ScreenPages panel.
bool hudSmallScreen(int width, int height);

// Drawing-buffer pixels per density-independent pixel of the screen the HUD
// is drawn on: 1 unless set (the browser sets the device pixel ratio it draws
// at, so controls and text keep their size on a phone's dense screen).
void setHudPixelDensity(float density);
float hudPixelDensity();

struct HudItem {
    const SceneObject* object = nullptr;
    ScreenBox box;
    // Where the element stands with normal text (its box, unless large text
    // moves it or an element around it by a LargeTextRect): what large text
    // is measured against.
    ScreenBox normalBox;
    int depth = 0;  // position in the hierarchy, for stable ordering
};

struct HudLayout {
    int width = 0, height = 0;
    float scale = 1;
    bool smallScreen = false;
    std::vector<HudItem> items;             // back to front
    std::vector<const SceneObject*> stack;  // room for laying out, kept between frames
};

HudLayout layoutHud(const Engine& engine, int width, int height);
// The same into `out`, reusing its room (the renderer's steady frame
// allocates nothing).
void layoutHud(const Engine& engine, int width, int height, HudLayout& out);

// What a pointer at (x, y) (pixels, y up) reaches: the front-most element
// under it; a control (or the nearest control among that element's
// ancestors, unless a panel or non-icon image lies between) when there is
// one, else nothing. Elements that are not controls block what lies beneath
// (panels, overlays, locks); text labels do not.
struct HudHit {
    Button* button = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    ScreenBox box;  // the control's box
    bool blocked = false;
};
HudHit hitTest(const HudLayout& layout, float x, float y);

// True when the object draws a panel from its ScreenRect alone (a colour
// other than the default white).
bool drawsOwnPanel(const SceneObject& object);

}  // namespace ts
