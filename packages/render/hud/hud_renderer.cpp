#include "packages/render/hud/hud_renderer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "packages/ads/ad_service.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/render/camera.h"
#include "packages/render/hud/font.h"
#include "packages/render/hud/icons.h"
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
constexpr Colour kInk = rgb(0xffffff);
constexpr Colour kShadow = rgb(0x000000, 90);
constexpr const char* kDefaultColour = "#ffffffff";

Colour rectColour(const SceneObject& o, Colour fallback) {
    const ScreenRect* r = o.find<ScreenRect>();
    if (!r || r->colour == kDefaultColour) return fallback;
    return parseColour(r->colour).value_or(fallback);
}

bool hasOwnColour(const SceneObject& o) {
    const ScreenRect* r = o.find<ScreenRect>();
    return r && r->colour != kDefaultColour && parseColour(r->colour).has_value();
}

Colour inkOn(Colour fill) { return fill.luminance() > 0.62f && fill.a > 120 ? rgb(0x17202b) : kInk; }

Colour faded(Colour c) { return c.mixed(rgb(0x808080, c.a), 0.55f).withAlpha(static_cast<std::uint8_t>(c.a * 0.55f)); }

float side(const ScreenBox& b) { return std::min(b.x1 - b.x0, b.y1 - b.y0); }

ScreenBox inset(const ScreenBox& b, float d) { return {b.x0 + d, b.y0 + d, b.x1 - d, b.y1 - d}; }

bool isPressed(const HudState& s, const SceneObject* o) {
    return std::find(s.pressed.begin(), s.pressed.end(), o) != s.pressed.end();
}

void drawPanel(HudBatch& b, const ScreenBox& box, Colour c, float scale) {
    float r = std::min(18 * scale, side(box) * 0.25f);
    if (c.a > 200) b.roundedBox({box.x0, box.y0 - 3 * scale, box.x1, box.y1 - 3 * scale}, r, kShadow, 8 * scale);
    b.roundedBox(box, r, c);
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

void speedometer(const Engine& engine, HudBatch& b, const ScreenBox& box, Colour accent, float scale) {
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
        b.line(cx + std::sin(a) * r * 0.7f, cy + std::cos(a) * r * 0.7f, cx + std::sin(a) * r * 0.98f,
               cy + std::cos(a) * r * 0.98f, r * 0.05f, rgb(0xe2493b));
    }
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", static_cast<int>(std::lround(kmh)));
    float size = r * 0.62f;
    float w = b.font() ? b.font()->measure(digits, size) : 0;
    b.text(digits, cx - w / 2, cy - size * 0.25f, size, kInk);
    float unitSize = r * 0.2f;
    float uw = b.font() ? b.font()->measure("km/h", unitSize) : 0;
    b.text("km/h", cx - uw / 2, cy - r * 0.55f, unitSize, rgb(0xffffff, 190));
}

void image(const Engine& engine, HudBatch& b, const SceneObject& o, const Image& img, const ScreenBox& box,
           float scale) {
    const std::string& sprite = img.sprite();
    if (sprite == "speedometer") return speedometer(engine, b, box, rectColour(o, kAccent), scale);
    float fill = img.fillAmount();
    if (isIconName(sprite)) {
        Colour c = rectColour(o, kInk);
        if (fill < 1) drawIcon(b, sprite, box, c.withAlpha(static_cast<std::uint8_t>(c.a * 0.3f)));
        if (fill > 0) drawIcon(b, sprite, box, c);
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
    if (fill >= 1) return drawPanel(b, box, c, scale);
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

void button(HudBatch& b, const SceneObject& o, const Button& btn, const ScreenBox& box, bool pressed,
            float scale) {
    Colour fill = rectColour(o, kButton);
    bool usable = btn.canPress();
    if (!usable) fill = faded(fill);
    if (pressed) fill = fill.mixed(rgb(0xffffff, fill.a), 0.25f);
    float r = std::min(16 * scale, side(box) * 0.3f);
    float lift = pressed ? 1 * scale : 3 * scale;
    b.roundedBox({box.x0, box.y0 - lift, box.x1, box.y1 - lift}, r, kShadow, 6 * scale);
    b.roundedBox(box, r, fill);
    b.roundedOutline(box, r, 1.5f * scale, kButtonEdge);
    // A soft highlight on the upper half.
    b.roundedBox({box.x0 + 2 * scale, (box.y0 + box.y1) / 2, box.x1 - 2 * scale, box.y1 - 2 * scale}, r,
                 rgb(0xffffff, 18));
    Colour ink = usable ? inkOn(fill) : rgb(0xc8ccd2, 150);
    float w = box.x1 - box.x0, h = box.y1 - box.y0;
    bool icon = isIconName(btn.icon);
    if (icon && btn.label.empty()) {
        drawIcon(b, btn.icon, inset(box, side(box) * 0.2f), ink);
    } else if (icon && h > w * 0.8f) {
        drawIcon(b, btn.icon, {box.x0, box.y0 + h * 0.38f, box.x1, box.y1 - h * 0.1f}, ink);
        b.textInBox(btn.label, {box.x0 + 4 * scale, box.y0 + h * 0.06f, box.x1 - 4 * scale, box.y0 + h * 0.36f},
                    std::min(h * 0.22f, 20 * scale), ink, TextAlign::Centre, false);
    } else if (icon) {
        float s = h * 0.62f;
        ScreenBox ib{box.x0 + h * 0.2f, box.y0 + (h - s) / 2, box.x0 + h * 0.2f + s, box.y0 + (h + s) / 2};
        drawIcon(b, btn.icon, ib, ink);
        b.textInBox(btn.label, {ib.x1 + h * 0.15f, box.y0, box.x1 - h * 0.2f, box.y1},
                    std::min(h * 0.42f, 28 * scale), ink, TextAlign::Centre, false);
    } else if (!btn.label.empty()) {
        b.textInBox(btn.label, inset(box, std::min(10 * scale, h * 0.15f)), std::min(h * 0.45f, 30 * scale), ink,
                    TextAlign::Centre, false);
    }
}

void slider(HudBatch& b, const SceneObject& o, const Slider& s, const ScreenBox& box, bool pressed,
            float scale) {
    Colour accent = rectColour(o, kAccent);
    bool usable = s.canUse();
    if (!usable) accent = faded(accent);
    float t = s.normalizedValue();
    float w = box.x1 - box.x0, h = box.y1 - box.y0;
    bool vertical = s.vertical;
    float cross = vertical ? w : h;
    float thick = std::max(6 * scale, cross * 0.32f);
    float knob = std::min(cross * 0.46f, thick * 1.5f);
    ScreenBox track = vertical ? ScreenBox{(box.x0 + box.x1 - thick) / 2, box.y0 + knob, (box.x0 + box.x1 + thick) / 2,
                                           box.y1 - knob}
                               : ScreenBox{box.x0 + knob, (box.y0 + box.y1 - thick) / 2, box.x1 - knob,
                                           (box.y0 + box.y1 + thick) / 2};
    b.roundedBox(inset(box, -2 * scale), std::min(cross / 2, 22 * scale), rgb(0x0e141b, 120));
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
    if (!s.label.empty()) {
        float size = 16 * scale;
        ScreenBox lb = vertical ? ScreenBox{box.x0 - 40 * scale, box.y1 + 2 * scale, box.x1 + 40 * scale,
                                            box.y1 + size * 1.5f}
                                : ScreenBox{box.x0, box.y1 + 2 * scale, box.x1, box.y1 + size * 1.5f};
        b.textInBox(s.label, lb, size, kInk, TextAlign::Centre, true);
    }
}

void toggle(HudBatch& b, const SceneObject& o, const Toggle& t, const ScreenBox& box, float scale) {
    bool usable = t.enabledInHierarchy();
    float h = box.y1 - box.y0, w = box.x1 - box.x0;
    float ph = std::min(h * 0.8f, 40 * scale), pw = std::min(ph * 1.8f, w);
    bool withLabel = !t.label.empty() && w > pw * 1.6f;
    float px1 = withLabel ? box.x1 - 4 * scale : (box.x0 + box.x1 + pw) / 2;
    ScreenBox pill{px1 - pw, (box.y0 + box.y1 - ph) / 2, px1, (box.y0 + box.y1 + ph) / 2};
    if (hasOwnColour(o)) drawPanel(b, box, rectColour(o, kPanel), scale);
    Colour on = kOn, off = kOff;
    if (!usable) on = faded(on), off = faded(off);
    b.roundedBox(pill, ph / 2, t.isOn() ? on : off);
    float knobX = t.isOn() ? pill.x1 - ph / 2 : pill.x0 + ph / 2;
    b.circle(knobX, (pill.y0 + pill.y1) / 2 - 1.5f * scale, ph * 0.4f, kShadow, 3 * scale);
    b.circle(knobX, (pill.y0 + pill.y1) / 2, ph * 0.4f, rgb(0xffffff));
    if (withLabel)
        b.textInBox(t.label, {box.x0 + 8 * scale, box.y0, pill.x0 - 8 * scale, box.y1}, std::min(h * 0.45f, 24 * scale),
                    kInk, TextAlign::Left, true);
}

void label(HudBatch& b, const TextLabel& l, const ScreenBox& box, float scale) {
    Colour c = parseColour(l.colour).value_or(kInk);
    std::size_t lines = static_cast<std::size_t>(std::count(l.text().begin(), l.text().end(), '\n'));
    TextAlign align = lines >= 3 ? TextAlign::Left : TextAlign::Centre;
    b.textInBox(l.text(), box, l.fontSize * scale, c, align, c.luminance() > 0.5f);
}

}  // namespace

ScreenBox interstitialCloseBox(int width, int height) {
    float s = hudScale(width, height);
    float size = 56 * s;
    return {width - size - 24 * s, height - size - 24 * s, width - 24 * s, height - 24 * s};
}

void drawHud(const Engine& engine, const HudLayout& layout, const HudState& state, HudBatch& b) {
    float scale = layout.scale;
    for (const HudItem& item : layout.items) {
        const SceneObject& o = *item.object;
        const ScreenBox& box = item.box;
        bool pressed = isPressed(state, &o);
        if (const auto* btn = o.find<Button>()) {
            button(b, o, *btn, box, pressed, scale);
        } else if (const auto* s = o.find<Slider>()) {
            slider(b, o, *s, box, pressed, scale);
        } else if (const auto* t = o.find<Toggle>()) {
            toggle(b, o, *t, box, scale);
        } else if (const auto* img = o.find<Image>()) {
            image(engine, b, o, *img, box, scale);
        } else if (drawsOwnPanel(o)) {
            drawPanel(b, box, rectColour(o, kPanel), scale);
        }
        // A label on the same object as a panel or image is drawn over it.
        if (const auto* l = o.find<TextLabel>()) label(b, *l, box, scale);
    }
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

void drawAdPlaceholders(int width, int height, HudBatch& b) {
    const AdService* ads = AdService::instance();
    if (!ads) return;
    float s = hudScale(width, height);
    auto W = static_cast<float>(width), H = static_cast<float>(height);
    if (ads->adaptiveBannerShown()) {
        placeholder(b, {4 * s, H - 64 * s, W - 4 * s, H - 4 * s}, "adaptive banner", s);
    } else if (ads->topBannerShown()) {
        placeholder(b, {W / 2 - 234 * s, H - 64 * s, W / 2 + 234 * s, H - 4 * s}, "top banner", s);
    }
    if (ads->topLeftBannerShown()) placeholder(b, {4 * s, H - 54 * s, 324 * s, H - 4 * s}, "top-left banner", s);
    if (ads->interstitialShown()) {
        b.roundedBox({0, 0, W, H}, 0, rgb(0x000000, 200));
        ScreenBox panel{W * 0.12f, H * 0.12f, W * 0.88f, H * 0.88f};
        placeholder(b, panel, "interstitial", s);
        ScreenBox close = interstitialCloseBox(width, height);
        double left = ads->closeCountdown();
        if (left > 0) {
            char text[32];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(std::ceil(left)));
            b.circle((close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2, (close.x1 - close.x0) / 2,
                     rgb(0x000000, 160));
            b.textInBox(text, close, 26 * s, kInk, TextAlign::Centre, false);
        } else {
            b.circle((close.x0 + close.x1) / 2, (close.y0 + close.y1) / 2, (close.x1 - close.x0) / 2, kInk);
            drawIcon(b, "close", inset(close, (close.x1 - close.x0) * 0.28f), rgb(0x202020));
        }
    }
}

}  // namespace ts
