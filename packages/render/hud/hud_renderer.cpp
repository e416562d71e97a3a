#include "packages/render/hud/hud_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>

#include "packages/ads/ad_service.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/render/camera.h"
#include "packages/render/hud/font.h"
#include "packages/render/hud/icons.h"
#include "packages/render/hud/sprite_art.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

// The HUD's palette: dark glass panels, warm accent, white ink.
constexpr Colour kPanel = rgb(0x18212c, 215);
constexpr Colour kButton = rgb(0x223246, 230);
constexpr Colour kButtonEdge = rgb(0xffffff, 40);
constexpr Colour kAccent = rgb(0xffb627);
constexpr Colour kOn = rgb(0x3ccf6e);
constexpr Colour kOff = rgb(0x5d6877);
constexpr Colour kLit = rgb(0xffd25e);  // a switch that is on: its icon, rim and lamp
constexpr Colour kInk = rgb(0xffffff);
constexpr Colour kShadow = rgb(0x000000, 90);
constexpr const char* kDefaultColour = "#ffffffff";

// The player's text size (Engine::uiTextScale) for the frame being drawn: it
// scales the text of buttons, sliders and toggles, which fit their text to
// their boxes (a button gives its icon less room first).
float textScale = 1;
// The player's high-contrast setting (Engine::uiHighContrast) for the frame:
// slider labels then sit on opaque plates of their own.
bool highContrast = false;

// The colour the content gave the element: its ScreenRect's colour unless
// that is the default white or fully transparent (containers and icon boxes
// are given "#00000000" so as not to be drawn as panels).
std::optional<Colour> ownColour(const SceneObject& o) {
    const ScreenRect* r = o.find<ScreenRect>();
    if (!r || r->colour == kDefaultColour) return std::nullopt;
    std::optional<Colour> c = parseColour(r->colour);
    if (!c || c->a == 0) return std::nullopt;
    return c;
}

Colour rectColour(const SceneObject& o, Colour fallback) {
    return ownColour(o).value_or(fallback);
}

bool hasOwnColour(const SceneObject& o) {
    return ownColour(o).has_value();
}

Colour inkOn(Colour fill) {
    return fill.luminance() > 0.62f && fill.a > 120 ? rgb(0x17202b) : kInk;
}

Colour faded(Colour c) {
    return c.mixed(rgb(0x808080, c.a), 0.55f).withAlpha(static_cast<std::uint8_t>(c.a * 0.55f));
}

float side(const ScreenBox& b) {
    return std::min(b.x1 - b.x0, b.y1 - b.y0);
}

ScreenBox inset(const ScreenBox& b, float d) {
    return {b.x0 + d, b.y0 + d, b.x1 - d, b.y1 - d};
}

bool isPressed(const HudState& s, const SceneObject* o) {
    return std::find(s.pressed.begin(), s.pressed.end(), o) != s.pressed.end();
}

// The screen's size, for panels that fill it.
struct Screen {
    float width = 0, height = 0, scale = 1;
    bool filledBy(const ScreenBox& b) const {
        return b.x0 <= 1 && b.y0 <= 1 && b.x1 >= width - 1 && b.y1 >= height - 1;
    }
};

// A panel; `picture` for an Image's panel sprite (menu backgrounds).
void drawPanel(HudBatch& b, const ScreenBox& box, Colour c, const Screen& screen,
               bool picture = false) {
    if (screen.filledBy(box)) {
        if (c.a >= 240) {
            // An opaque screen (loading, start): a gentle light from the top.
            b.verticalGradient(box, c.mixed(rgb(0xffffff, c.a), 0.08f),
                               c.scaled(0.8f).withAlpha(c.a));
        } else if (picture) {
            // A menu backdrop: denser at the top and bottom edges, where the
            // menus put their titles and buttons, lighter in the middle, so
            // that the scene behind still shows.
            float mid = (box.y0 + box.y1) / 2;
            Colour thin = c.withAlpha(static_cast<std::uint8_t>(c.a * 0.45f));
            b.verticalGradient({box.x0, mid, box.x1, box.y1}, c, thin);
            b.verticalGradient({box.x0, box.y0, box.x1, mid}, thin,
                               c.withAlpha(static_cast<std::uint8_t>(c.a * 0.9f)));
        } else {
            b.roundedBox(box, 0, c);
        }
        return;
    }
    float scale = screen.scale;
    float r = std::min(18 * scale, side(box) * 0.25f);
    if (c.a > 200)
        b.roundedBox({box.x0, box.y0 - 3 * scale, box.x1, box.y1 - 3 * scale}, r, kShadow,
                     8 * scale);
    b.roundedBox(box, r, c);
    // A faint light rim, as on the buttons.
    if (c.a > 200) b.roundedOutline(box, r, 1.5f * scale, rgb(0xffffff, 28));
}

// An opaque panel over a good part of the screen (pause, result, fail,
// celebration, stop panel): what was drawn before it is dimmed.
bool isModalPanel(const SceneObject& o, const ScreenBox& box, const Screen& screen) {
    std::optional<Colour> c = ownColour(o);
    if (!c || c->a < 224 || o.find<Button>() || screen.filledBy(box)) return false;
    const Image* img = o.find<Image>();
    if (img &&
        (isIconName(img->sprite()) || isSpriteArt(img->sprite()) || img->sprite() == "speedometer"))
        return false;
    float area = (box.x1 - box.x0) * (box.y1 - box.y0);
    return area >= 0.15f * screen.width * screen.height;
}

// The speed of the locomotive nearest the drawn camera, km/h, and its limit.
bool trainSpeed(const Engine& engine, float& kmh, float& limit) {
    const Camera* cam = chooseCamera(engine);
    Vec3 eye = cam ? cam->object().worldPosition() : Vec3{};
    float best = 1e30f;
    bool found = false;
    for (const auto& scene : engine.scenes())
        for (const auto& o : scene->allObjects()) {
            if (!o->activeInHierarchy()) continue;
            const auto* loco = o->find<LocomotiveController>();
            if (!loco) continue;
            float d = distance(o->worldPosition(), eye);
            if (d < best) {
                best = d;
                kmh = std::abs(loco->speed()) * 3.6f;
                limit = loco->maxSpeed();
                found = true;
            }
        }
    return found;
}

void speedometer(const Engine& engine, HudBatch& b, const ScreenBox& box, Colour accent,
                 float scale) {
    float kmh = 0, limit = 0;
    trainSpeed(engine, kmh, limit);
    float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2, r = side(box) / 2;
    const float full = 120, start = -130, sweep = 260;
    b.circle(cx, cy - 3 * scale, r, kShadow, 8 * scale);
    b.circle(cx, cy, r, kPanel);
    b.arc(cx, cy, r * 0.86f, r * 0.1f, start, sweep, rgb(0xffffff, 45));
    b.arc(cx, cy, r * 0.86f, r * 0.1f, start, sweep * std::clamp(kmh / full, 0.0f, 1.0f), accent);
    if (limit > 0) {
        float a = (start + sweep * std::clamp(limit / full, 0.0f, 1.0f)) * 3.14159265f / 180;
        b.line(cx + std::sin(a) * r * 0.7f, cy + std::cos(a) * r * 0.7f,
               cx + std::sin(a) * r * 0.98f, cy + std::cos(a) * r * 0.98f, r * 0.05f,
               rgb(0xe2493b));
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(std::lround(kmh)));
    // Large text: the digits larger (three of them no wider than the ring
    // holds), the unit in the gap at its foot.
    float size = r * 0.62f * textScale;
    float w = b.font() ? b.font()->measure(digits, size) : 0;
    if (textScale > 1 && w > 1.6f * r) {
        size *= 1.6f * r / w;
        w = 1.6f * r;
    }
    b.text(digits, cx - w / 2, cy - size * 0.25f, size, kInk);
    float unitSize = r * 0.28f * textScale;
    float uw = b.font() ? b.font()->measure("km/h", unitSize) : 0;
    b.text("km/h", cx - uw / 2, cy - r * (textScale > 1 ? 0.78f : 0.62f), unitSize,
           rgb(0xffffff, 190));
}

void image(const Engine& engine, HudBatch& b, const SceneObject& o, const Image& img,
           const ScreenBox& box, const Screen& screen) {
    const float scale = screen.scale;
    const std::string& sprite = img.sprite();
    if (sprite == "speedometer") return speedometer(engine, b, box, rectColour(o, kAccent), scale);
    if (isSpriteArt(sprite)) {
        drawSpriteArt(b, sprite, box, rectColour(o, kPanel), hasOwnColour(o), scale);
        return;
    }
    float fill = img.fillAmount();
    if (isIconName(sprite)) {
        Colour c = rectColour(o, kInk);
        ScreenBox at = box;
        if (c.a < 255 && hasOwnColour(o)) {
            // A see-through colour is a panel's: the icon sits on that panel, in ink.
            drawPanel(b, box, c, screen);
            at = inset(box, side(box) * 0.15f);
            c = inkOn(c);
        }
        if (fill < 1) drawIcon(b, sprite, at, c.withAlpha(static_cast<std::uint8_t>(c.a * 0.3f)));
        if (fill > 0) drawIcon(b, sprite, at, c);
        return;
    }
    Colour c = rectColour(o, kPanel);
    if (sprite.rfind("radial", 0) == 0) {
        float r = side(box) / 2;
        float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
        b.arc(cx, cy, r, r * 0.28f, -135, 270, rgb(0x000000, 110));
        b.arc(cx, cy, r, r * 0.28f, -135, 270 * fill, c);
        return;
    }
    if (fill >= 1) return drawPanel(b, box, c, screen, true);
    // A gauge: the track, then the filled part along the longer side.
    float r = std::min(12 * scale, side(box) * 0.5f);
    b.roundedBox(box, r, rgb(0x000000, 110));
    ScreenBox part = box;
    if (box.x1 - box.x0 >= box.y1 - box.y0)
        part.x1 = box.x0 + (box.x1 - box.x0) * fill;
    else
        part.y1 = box.y0 + (box.y1 - box.y0) * fill;
    if (fill > 0) b.roundedBox(part, r, c);
}

// Where a button's icon and label go and the label's size, for text of
// `ts` times its normal size.
struct ButtonFace {
    bool icon = false;
    ScreenBox iconBox;
    ScreenBox textBox;
    float size = 0;
    TextAlign align = TextAlign::Centre;
};

ButtonFace buttonFace(const HudBatch& b, const Button& btn, const ScreenBox& box, float scale,
                      float ts) {
    ButtonFace f;
    float w = box.x1 - box.x0, h = box.y1 - box.y0;
    f.icon = isIconName(btn.icon);
    if (f.icon && btn.label.empty()) {
        f.iconBox = inset(box, side(box) * 0.22f);
    } else if (f.icon && w >= 2.4f * h) {
        // Wide: the icon and the label side by side, centred together.
        float s = h * 0.5f, gap = h * 0.18f, pad = h * 0.25f;
        float avail = w - s - gap - 2 * pad;
        float size = std::min(h * 0.4f * ts, 28 * scale * ts);
        float oneLine = b.font() ? b.font()->measure(btn.label, size) : 0;
        if (oneLine <= avail / 0.75f)
            size = std::min(size, size * avail / std::max(1.0f, oneLine));
        else
            size = b.fittedSize(btn.label, avail, h * 0.8f, size);
        float textW = b.font() ? std::min(b.font()->measure(btn.label, size), avail) : 0;
        float x = std::max(box.x0 + pad, (box.x0 + box.x1) / 2 - (s + gap + textW) / 2);
        f.iconBox = {x, box.y0 + (h - s) / 2, x + s, box.y0 + (h + s) / 2};
        // A little room to spare, so that the measured line is not wrapped again.
        f.textBox = {x + s + gap, box.y0 + h * 0.1f, x + s + gap + textW + 4 * scale,
                     box.y1 - h * 0.1f};
        f.size = size;
        f.align = TextAlign::Left;
    } else if (f.icon) {
        // The icon above the label, the pair centred in the box. A label that
        // fits on one line a little smaller stays on one line.
        float pad = std::min(8 * scale, w * 0.06f), vpad = std::min(6 * scale, h * 0.08f);
        float size = std::min(std::max(h * 0.2f, 16 * scale), 22 * scale) * ts;
        float width = w - 2 * pad;
        float oneLine = b.font() ? b.font()->measure(btn.label, size) : 0;
        float labelH;
        if (oneLine <= width / 0.75f) {
            size = std::min(size, size * width / std::max(1.0f, oneLine));
            labelH = size * 1.25f;
        } else {
            labelH = std::min(h * 0.42f, size * 1.25f * 3);
            size = b.fittedSize(btn.label, width, labelH, size);
            float lines =
                b.font() ? std::ceil(b.font()->measure(btn.label, size) / std::max(1.0f, width))
                         : 1;
            labelH = std::min(labelH, size * 1.25f * std::clamp(lines, 1.0f, 3.0f));
        }
        float gap = h * 0.04f;
        float s = std::min({h - labelH - gap - 2 * vpad, w * 0.5f, 64 * scale});
        float top = (box.y0 + box.y1) / 2 + (s + gap + labelH) / 2;
        float cx = (box.x0 + box.x1) / 2;
        f.iconBox = {cx - s / 2, top - s, cx + s / 2, top};
        f.textBox = {box.x0 + pad, top - s - gap - labelH, box.x1 - pad, top - s - gap};
        f.size =
            b.fittedSize(btn.label, f.textBox.x1 - f.textBox.x0, f.textBox.y1 - f.textBox.y0, size);
    } else if (!btn.label.empty()) {
        f.textBox = inset(box, std::min(10 * scale, h * 0.15f));
        f.size = b.fittedSize(btn.label, f.textBox.x1 - f.textBox.x0, f.textBox.y1 - f.textBox.y0,
                              std::min(h * 0.45f, 30 * scale) * ts);
    }
    return f;
}

// A switch's state on its button, not by colour alone: on, the button sits
// pressed in with a lit rim, its icon lit and the lamp along its foot filled;
// off, it stands raised with a dimmed icon and an empty lamp. A labelled
// switch has its lamp along its top edge, clear of the label.
void switchLamp(HudBatch& b, const ScreenBox& box, bool atTop, bool on, bool usable, float scale) {
    float w = box.x1 - box.x0, s = side(box);
    float cx = (box.x0 + box.x1) / 2, half = std::min(w * 0.24f, s * 0.3f);
    ScreenBox lamp{cx - half, box.y0 + s * 0.07f, cx + half, box.y0 + s * 0.17f};
    if (atTop) lamp = {cx - half, box.y1 - s * 0.13f, cx + half, box.y1 - s * 0.05f};
    float r = (lamp.y1 - lamp.y0) / 2;
    if (on) {
        Colour lit = usable ? kLit : faded(kLit);
        if (usable)
            b.roundedBox(inset(lamp, -2 * scale), r + 2 * scale, kLit.withAlpha(90), 4 * scale);
        b.roundedBox(lamp, r, lit);
    } else {
        b.roundedBox(lamp, r, rgb(0x000000, 110));
        b.roundedOutline(lamp, r, std::max(1.0f, 1.5f * scale),
                         usable ? rgb(0xffffff, 150) : rgb(0xc8ccd2, 90));
    }
}

void button(HudBatch& b, const SceneObject& o, const Button& btn, const ScreenBox& box,
            const ScreenBox& normalBox, bool pressed, float scale) {
    Colour fill = rectColour(o, kButton);
    bool usable = btn.canPress();
    const bool isSwitch = btn.switchedOn.has_value();
    const bool on = btn.switchedOn.value_or(false);
    if (!usable) fill = faded(fill);
    if (pressed) fill = fill.mixed(rgb(0xffffff, fill.a), 0.25f);
    float r = std::min(16 * scale, side(box) * 0.3f);
    float lift = pressed || on ? 1 * scale : 3 * scale;
    b.roundedBox({box.x0, box.y0 - lift, box.x1, box.y1 - lift}, r, kShadow, 6 * scale);
    b.roundedBox(box, r, fill);
    b.roundedOutline(box, r, 1.5f * scale, kButtonEdge);
    // A soft highlight on the upper half.
    b.roundedBox(
        {box.x0 + 2 * scale, (box.y0 + box.y1) / 2, box.x1 - 2 * scale, box.y1 - 2 * scale}, r,
        rgb(0xffffff, 18));
    Colour ink = usable ? inkOn(fill) : rgb(0xc8ccd2, 150);
    ButtonFace face = buttonFace(b, btn, box, scale, textScale);
    float least = 0;
    if (textScale > 1 && !btn.label.empty()) {
        // Large text is at least that much larger than normal text: where the
        // face cannot hold it, the label takes the whole button (the icon
        // gives way) and wraps, and may grow past the button's edges.
        least = buttonFace(b, btn, normalBox, scale, 1).size * textScale;
        if (face.size < least - 0.01f) {
            face.icon = false;
            face.textBox = inset(box, std::min(6 * scale, (box.y1 - box.y0) * 0.1f));
            face.size = least;
            face.align = TextAlign::Centre;
        }
    }
    if (isSwitch) {
        // An icon alone moves up, clear of the lamp.
        if (face.icon && btn.label.empty()) {
            const float s = side(box);
            face.iconBox = {box.x0 + s * 0.24f, box.y0 + s * 0.27f, box.x1 - s * 0.24f,
                            box.y1 - s * 0.15f};
        }
        if (on && usable) {
            b.roundedOutline(inset(box, 1.5f * scale), r, 2.5f * scale, kLit);
            // The lit icon glows a little.
            const ScreenBox& at = face.icon ? face.iconBox : box;
            b.circle((at.x0 + at.x1) / 2, (at.y0 + at.y1) / 2, side(box) * 0.3f, kLit.withAlpha(40),
                     side(box) * 0.12f);
            // Lit on a dark face; a light face keeps its dark ink.
            if (ink.luminance() > 0.5f) ink = kLit;
        } else if (usable) {
            // Dimmed, though still plain to read (more so with high contrast).
            ink = ink.withAlpha(highContrast ? 215 : 175);
        }
        switchLamp(b, box, !btn.label.empty(), on, usable, scale);
    }
    if (face.icon) drawIcon(b, btn.icon, face.iconBox, ink);
    if (!btn.label.empty())
        b.textAtLeast(btn.label, face.textBox, face.size, least, ink, face.align, false);
}

// A slider's label with "{value}" replaced by its whole-number value.
std::string withValue(const std::string& label, float value) {
    std::size_t at = label.find("{value}");
    if (at == std::string::npos) return label;
    return label.substr(0, at) + std::to_string(static_cast<int>(std::lround(value))) +
           label.substr(at + 7);
}

// A slider's label as it fits: in full, or without its part in brackets
// when the full text would be too small to read.
std::string fittingLabel(const HudBatch& b, const std::string& label, const ScreenBox& box,
                         float size, float smallest) {
    if (b.fittedSize(label, box.x1 - box.x0, box.y1 - box.y0, size) >= smallest) return label;
    std::size_t cut = label.find(" (");
    return cut == std::string::npos ? label : label.substr(0, cut);
}

void slider(HudBatch& b, const SceneObject& o, const Slider& s, const ScreenBox& box,
            const ScreenBox& normalBox, bool pressed, float scale) {
    Colour accent = rectColour(o, kAccent);
    bool usable = s.canUse();
    if (!usable) accent = faded(accent);
    float t = s.normalizedValue();
    float w = box.x1 - box.x0, h = box.y1 - box.y0;
    bool vertical = s.vertical;
    float cross = vertical ? w : h;
    float thick = std::max(6 * scale, std::min(cross * 0.32f, 22 * scale));
    float knob = std::min(cross * 0.46f, thick * 1.5f);
    // A vertical slider keeps its label inside its own box, at the top, so
    // that sliders standing side by side never share the space above them.
    auto labelBox = [&](const ScreenBox& at, float ts) {
        if (vertical) {
            float lh = std::min(44 * scale * ts, (at.y1 - at.y0) * 0.3f);
            return ScreenBox{at.x0 + 3 * scale, at.y1 - lh, at.x1 - 3 * scale, at.y1 - 4 * scale};
        }
        return ScreenBox{at.x0, at.y1 + 2 * scale, at.x1, at.y1 + 16 * scale * ts * 1.5f};
    };
    const std::string text = s.label.empty() ? "" : withValue(s.label, s.value());
    const float normal = 16 * scale;
    ScreenBox lb = labelBox(box, textScale);
    std::string shown = fittingLabel(b, text, lb, normal * textScale, normal);
    float least = 0;
    if (textScale > 1 && !text.empty()) {
        // Large text: the label as normal text shows it, at least that much
        // larger, on more lines where it needs them, growing away from the
        // track (down under a slider, down into its own box on one standing).
        const ScreenBox nb = labelBox(normalBox, 1);
        shown = fittingLabel(b, text, nb, normal, normal);
        least = textScale * b.fittedSize(shown, nb.x1 - nb.x0, nb.y1 - nb.y0, normal);
        if (b.fittedSize(shown, lb.x1 - lb.x0, lb.y1 - lb.y0, normal * textScale) < least - 0.01f) {
            const ScreenBox grown = b.boxHolding(shown, lb, least);
            if (vertical)
                lb = {grown.x0, lb.y1 - std::min(grown.y1 - grown.y0, h * 0.5f), grown.x1, lb.y1};
            else
                lb = {grown.x0, lb.y1 - (grown.y1 - grown.y0), grown.x1, lb.y1};
        }
    }
    float labelH = vertical && !text.empty() ? box.y1 - lb.y0 : 0;
    ScreenBox track = vertical ? ScreenBox{(box.x0 + box.x1 - thick) / 2, box.y0 + knob,
                                           (box.x0 + box.x1 + thick) / 2,
                                           box.y1 - labelH - knob * (labelH > 0 ? 0.9f : 1.0f)}
                               : ScreenBox{box.x0 + knob, (box.y0 + box.y1 - thick) / 2,
                                           box.x1 - knob, (box.y0 + box.y1 + thick) / 2};
    b.roundedBox(inset(box, -2 * scale), std::min(cross / 2, 22 * scale), rgb(0x0e141b, 140));
    b.roundedBox(track, thick / 2, rgb(0x000000, 130));
    ScreenBox filled = track;
    float kx, ky;
    if (vertical) {
        filled.y1 = track.y0 + (track.y1 - track.y0) * t;
        kx = (box.x0 + box.x1) / 2;
        ky = filled.y1;
    } else {
        filled.x1 = track.x0 + (track.x1 - track.x0) * t;
        kx = filled.x1;
        ky = (box.y0 + box.y1) / 2;
    }
    b.roundedBox(filled, thick / 2, accent);
    b.circle(kx, ky - 2 * scale, knob, kShadow, 4 * scale);
    b.circle(kx, ky, knob, usable ? (pressed ? rgb(0xfff2d6) : rgb(0xffffff)) : rgb(0xaab0b8));
    b.circle(kx, ky, knob * 0.45f, accent);
    if (s.label.empty()) return;
    Colour ink = usable ? kInk : rgb(0xc8ccd2, 170);
    if (highContrast) {
        b.roundedBox(inset(lb, -3 * scale), 6 * scale, rgb(0x000000));
        ink = usable ? kInk : rgb(0xc8ccd2);
    }
    b.textAtLeast(shown, lb, normal * textScale, least, ink, TextAlign::Centre,
                  !vertical && !highContrast);
}

// A toggle's switch, and whether its label has room beside it.
ScreenBox togglePill(const Toggle& t, const ScreenBox& box, float scale, bool& withLabel) {
    float h = box.y1 - box.y0, w = box.x1 - box.x0;
    float ph = std::min(h * 0.8f, 40 * scale), pw = std::min(ph * 1.8f, w);
    withLabel = !t.label.empty() && w > pw * 1.6f;
    float px1 = withLabel ? box.x1 - 4 * scale : (box.x0 + box.x1 + pw) / 2;
    return {px1 - pw, (box.y0 + box.y1 - ph) / 2, px1, (box.y0 + box.y1 + ph) / 2};
}

// Where a toggle's label goes and its size with normal text.
ScreenBox toggleLabel(const ScreenBox& box, const ScreenBox& pill, float scale, float& size) {
    size = std::min((box.y1 - box.y0) * 0.45f, 24 * scale);
    return {box.x0 + 8 * scale, box.y0, pill.x0 - 8 * scale, box.y1};
}

void toggle(HudBatch& b, const SceneObject& o, const Toggle& t, const ScreenBox& box,
            const ScreenBox& normalBox, float scale) {
    bool usable = t.enabledInHierarchy();
    bool withLabel = false;
    const ScreenBox pill = togglePill(t, box, scale, withLabel);
    const float ph = pill.y1 - pill.y0;
    if (hasOwnColour(o)) drawPanel(b, box, rectColour(o, kPanel), Screen{0, 0, scale});
    Colour on = kOn, off = kOff;
    if (!usable) on = faded(on), off = faded(off);
    b.roundedBox(pill, ph / 2, t.isOn() ? on : off);
    float knobX = t.isOn() ? pill.x1 - ph / 2 : pill.x0 + ph / 2;
    b.circle(knobX, (pill.y0 + pill.y1) / 2 - 1.5f * scale, ph * 0.4f, kShadow, 3 * scale);
    b.circle(knobX, (pill.y0 + pill.y1) / 2, ph * 0.4f, rgb(0xffffff));
    if (withLabel) {
        float normal = 0, was = 0;
        const ScreenBox lb = toggleLabel(box, pill, scale, normal);
        float least = 0;
        if (textScale > 1) {
            bool had = false;
            const ScreenBox nb =
                toggleLabel(normalBox, togglePill(t, normalBox, scale, had), scale, was);
            least = textScale * b.fittedSize(t.label, nb.x1 - nb.x0, nb.y1 - nb.y0, was);
        }
        b.textAtLeast(t.label, lb, normal * textScale, least, kInk, TextAlign::Left, true);
    }
}

// The smallest size large text may draw a label at: its normal size (fitted
// to the box it has with normal text) times the text scale; 0 with normal text.
float leastLabelSize(const HudBatch& b, const TextLabel& l, const ScreenBox& normalBox,
                     float scale) {
    return textScale > 1 ? textScale * b.fittedSize(l.text(), normalBox.x1 - normalBox.x0,
                                                    normalBox.y1 - normalBox.y0,
                                                    l.fontSize * scale / textScale)
                         : 0;
}

// The box a label's text takes: its own, or the larger one large text grows it to.
ScreenBox labelExtent(const HudBatch& b, const TextLabel& l, const ScreenBox& box,
                      const ScreenBox& normalBox, float scale) {
    const float least = leastLabelSize(b, l, normalBox, scale);
    if (least <= 0 || b.fittedSize(l.text(), box.x1 - box.x0, box.y1 - box.y0,
                                   l.fontSize * scale) >= least - 0.01f)
        return box;
    return b.boxHolding(l.text(), box, least);
}

void label(HudBatch& b, const TextLabel& l, const ScreenBox& box, const ScreenBox& normalBox,
           float scale) {
    Colour c = parseColour(l.colour).value_or(kInk);
    std::size_t lines =
        static_cast<std::size_t>(std::count(l.text().begin(), l.text().end(), '\n'));
    TextAlign align = lines >= 3 ? TextAlign::Left : TextAlign::Centre;
    // Large text is never fitted smaller than its normal size times the text
    // scale: the label's box grows to hold it instead.
    b.textAtLeast(l.text(), box, l.fontSize * scale, leastLabelSize(b, l, normalBox, scale), c,
                  align, c.luminance() > 0.5f);
}

}  // namespace

ScreenBox interstitialCloseBox(int width, int height) {
    float s = hudScale(width, height);
    float size = 56 * s;
    return {width - size - 24 * s, height - size - 24 * s, width - 24 * s, height - 24 * s};
}

void drawHud(const Engine& engine, const HudLayout& layout, const HudState& state, HudBatch& b) {
    float scale = layout.scale;
    textScale = engine.uiTextScale();
    highContrast = engine.uiHighContrast();
    Screen screen{static_cast<float>(layout.width), static_cast<float>(layout.height), scale};
    bool dimmed = false;
    for (const HudItem& item : layout.items) {
        const SceneObject& o = *item.object;
        const ScreenBox& box = item.box;
        if (!dimmed && isModalPanel(o, box, screen)) {
            b.roundedBox({0, 0, screen.width, screen.height}, 0, rgb(0x05090f, 120));
            dimmed = true;
        }
        bool pressed = isPressed(state, &o);
        b.setOwner(&o);
        if (const auto* btn = o.find<Button>()) {
            button(b, o, *btn, box, item.normalBox, pressed, scale);
        } else if (const auto* s = o.find<Slider>()) {
            slider(b, o, *s, box, item.normalBox, pressed, scale);
        } else if (const auto* t = o.find<Toggle>()) {
            toggle(b, o, *t, box, item.normalBox, scale);
        } else if (const auto* img = o.find<Image>()) {
            image(engine, b, o, *img, box, screen);
        } else if (hasOwnColour(o)) {
            // A label's own plate stays behind its text where large text grows it.
            const auto* l = o.find<TextLabel>();
            drawPanel(b, l ? labelExtent(b, *l, box, item.normalBox, scale) : box,
                      rectColour(o, kPanel), screen);
        }
        // A label on the same object as a panel or image is drawn over it.
        if (const auto* l = o.find<TextLabel>()) label(b, *l, box, item.normalBox, scale);
    }
    b.setOwner(nullptr);
}

namespace {

void placeholder(HudBatch& b, const ScreenBox& box, const char* what, float scale) {
    b.roundedBox(box, 6 * scale, rgb(0xe9e4d8, 235));
    // Diagonal hatching marks it as a stand-in.
    for (float x = box.x0 - (box.y1 - box.y0); x < box.x1; x += 22 * scale) {
        float x0 = std::max(x, box.x0), x1 = std::min(x + (box.y1 - box.y0), box.x1);
        if (x1 <= x0) continue;
        b.line(x0, box.y0 + (x0 - x), x1, box.y0 + (x1 - x), 5 * scale, rgb(0xcfc6b2, 200));
    }
    b.roundedOutline(box, 6 * scale, 2 * scale, rgb(0x8a7f66));
    b.textInBox(std::string("AD PLACEHOLDER \xC2\xB7 ") + what, inset(box, 6 * scale), 18 * scale,
                rgb(0x4a4232), TextAlign::Centre, false);
}

}  // namespace

AdBannerBoxes adBannerBoxes(int width, int height) {
    float s = hudScale(width, height);
    auto W = static_cast<float>(width), H = static_cast<float>(height);
    return {{4 * s, H - 64 * s, W - 4 * s, H - 4 * s},
            {W / 2 - 234 * s, H - 64 * s, W / 2 + 234 * s, H - 4 * s},
            {4 * s, H - 54 * s, 324 * s, H - 4 * s}};
}

void drawAdPlaceholders(int width, int height, HudBatch& b) {
    const AdService* ads = AdService::instance();
    if (!ads) return;
    float s = hudScale(width, height);
    auto W = static_cast<float>(width), H = static_cast<float>(height);
    AdBannerBoxes banners = adBannerBoxes(width, height);
    if (ads->adaptiveBannerShown()) {
        placeholder(b, banners.adaptive, "adaptive banner", s);
    } else if (ads->topBannerShown()) {
        placeholder(b, banners.top, "top banner", s);
    }
    if (ads->topLeftBannerShown()) placeholder(b, banners.topLeft, "top-left banner", s);
    if (ads->interstitialShown()) {
        b.roundedBox({0, 0, W, H}, 0, rgb(0x000000, 200));
        ScreenBox panel{W * 0.12f, H * 0.12f, W * 0.88f, H * 0.88f};
        placeholder(b, panel, "interstitial", s);
        // The close control is there from the start; beside it, the seconds
        // until the placeholder closes by itself.
        ScreenBox close = interstitialCloseBox(width, height);
        b.circle((close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2, (close.x1 - close.x0) / 2,
                 kInk);
        drawIcon(b, "close", inset(close, (close.x1 - close.x0) * 0.28f), rgb(0x202020));
        char text[32];
        std::snprintf(text, sizeof text, "closes in %d s",
                      static_cast<int>(std::ceil(ads->secondsUntilClosed())));
        ScreenBox note{close.x0 - 190 * s, close.y0, close.x0 - 10 * s, close.y1};
        b.textInBox(text, note, 20 * s, kInk, TextAlign::Centre, true);
    }
}

}  // namespace ts
