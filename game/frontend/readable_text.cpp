/*
 * Records how the scene's labels and rectangles look at wake-up, then rewrites them from those
 * records whenever the settings are applied. The wake-up step gives each recorded rectangle one
 * role, and reapply() turns that role into a high-contrast colour or puts the recorded colour
 * back. The colour helpers parse hex text, work out its luminance and darken it in steps. Writes
 * always start from the recorded look, so repeated calls do not add up.
 */
#include "game/frontend/readable_text.h"

#include <cmath>
#include <cstdio>
#include <optional>

#include "game/frontend/game_settings.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

constexpr const char* kBehindText = "#000000ff";
constexpr const char* kWhite = "#ffffffff";
constexpr float kButtonContrast = 7.0f;

struct Rgb {
    float r, g, b;
};

std::optional<Rgb> parse(const std::string& c) {
    // Both lengths are accepted, but the alpha pair of the longer form is never read, so callers
    // treat the colour as opaque.
    if ((c.size() != 7 && c.size() != 9) || c[0] != '#') return std::nullopt;
    unsigned v[3];
    for (int i = 0; i < 3; ++i) {
        char part[3] = {c[1 + 2 * i], c[2 + 2 * i], 0};
        char* end = nullptr;
        v[i] = static_cast<unsigned>(std::strtoul(part, &end, 16));
        // strtoul stops at the first character that is no hex digit, so a pair such as "0g" leaves
        // end short and the whole text is refused.
        if (end != part + 2) return std::nullopt;
    }
    return Rgb{v[0] / 255.0f, v[1] / 255.0f, v[2] / 255.0f};
}

float channel(float c) {
    return c <= 0.03928f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}

float luminance(Rgb c) {
    return 0.2126f * channel(c.r) + 0.7152f * channel(c.g) + 0.0722f * channel(c.b);
}

std::string hex(Rgb c) {
    auto byte = [](float v) {
        return static_cast<unsigned>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    char out[10];
    std::snprintf(out, sizeof out, "#%02x%02x%02xff", byte(c.r), byte(c.g), byte(c.b));
    return out;
}

bool seeThrough(const std::string& colour) {
    // The seven-character form has no alpha pair and counts as opaque.
    return colour.size() == 9 && colour.substr(7) != "ff";
}

// A see-through panel that text sits on: no picture, or a panel picture. Frames,
// highlights and overlays keep their see-through look.
bool isPanel(const SceneObject& object) {
    const Image* image = object.find<Image>();
    return !image || image->sprite().rfind("panel-", 0) == 0;
}

}  // namespace

std::string darkenedForWhiteText(const std::string& colour, float ratio) {
    std::optional<Rgb> c = parse(colour);
    if (!c) return colour;
    // White on L has the ratio 1.05 / (L + 0.05).
    const float most = 1.05f / ratio - 0.05f;
    // For ratio 7 the limit is 1.05 / 7 - 0.05 = 0.10. White starts at luminance 1 and needs 13
    // steps of 0.92, ending as "#565656ff". The cap of 64 steps ends the loop for a ratio above
    // 21, whose negative limit no colour can reach.
    for (int i = 0; i < 64 && luminance(*c) > most; ++i)
        *c = {c->r * 0.92f, c->g * 0.92f, c->b * 0.92f};
    return hex(*c);
}

float contrastRatio(const std::string& a, const std::string& b) {
    std::optional<Rgb> x = parse(a), y = parse(b);
    if (!x || !y) return 0;
    float la = luminance(*x), lb = luminance(*y);
    return (std::max(la, lb) + 0.05f) / (std::min(la, lb) + 0.05f);
}

namespace {

// A label on a button, slider or toggle: the control's own colour is what lies
// behind it (darkened for white text), and a plate of the label's own would
// take the pointer from the control it labels.
bool labelsAControl(const SceneObject& object) {
    for (const SceneObject* p = object.parent(); p; p = p->parent())
        if (p->find<Button>() || p->find<Slider>() || p->find<Toggle>()) return true;
    return false;
}

}  // namespace

// The lists hold plain pointers, so the labels and rectangles found here must stay alive as long
// as reapply() can run. Clearing first keeps a second wake-up from recording anything twice.
void ReadableText::wakeUpStep() {
    instance = this;
    labels_.clear();
    rects_.clear();
    for (const auto& object : scene().allObjects()) {
        ScreenRect* rect = object->find<ScreenRect>();
        // The first matching kind wins: an object with both a label and a button is handled as a
        // label. A label on a control still has its size and colour recorded, but its rectangle
        // gets no plate.
        if (TextLabel* label = object->find<TextLabel>()) {
            labels_.push_back({label, label->fontSize, label->colour});
            if (rect && !labelsAControl(*object))
                rects_.push_back({rect, rect->colour, RectLook::Role::BehindText});
        } else if (rect && object->find<Toggle>()) {
            rects_.push_back({rect, rect->colour, RectLook::Role::BehindText});
        } else if (rect && object->find<Button>()) {
            // Fully clear rectangles (alpha "00") are left out of the panel case below, because
            // the Panel role would turn them into opaque plates.
            rects_.push_back({rect, rect->colour, RectLook::Role::Button});
        } else if (rect && seeThrough(rect->colour) && rect->colour.substr(7) != "00" &&
                   isPanel(*object)) {
            rects_.push_back({rect, rect->colour, RectLook::Role::Panel});
        }
    }
    reapply();
}

void ReadableText::reapply() {
    const GameSettings s = readSettings(engine());
    // Both engine values are set before the early return, so they reach the engine even when this
    // scene has nothing to change or restore.
    engine().setUiTextScale(s.largeText ? kLargeTextScale : 1.0f);
    engine().setUiHighContrast(s.highContrast);
    // applied_ still holds the result of the previous call here. When both settings have just gone
    // off it is true, which lets one last pass restore the recorded look.
    if (!s.largeText && !s.highContrast && !applied_) return;
    applied_ = s.largeText || s.highContrast;
    for (const LabelLook& l : labels_) {
        // Scaled from the recorded size: a label of 20 becomes 28 and stays 28 on the next call.
        l.label->fontSize = l.fontSize * (s.largeText ? kLargeTextScale : 1.0f);
        l.label->colour = s.highContrast ? kWhite : l.colour;
    }
    for (const RectLook& r : rects_) {
        if (!s.highContrast) {
            r.rect->colour = r.colour;
            continue;
        }
        switch (r.role) {
            case RectLook::Role::BehindText:
                r.rect->colour = kBehindText;
                break;
            case RectLook::Role::Button:
                r.rect->colour = darkenedForWhiteText(r.colour, kButtonContrast);
                break;
            case RectLook::Role::Panel:
                // Keeps "#rrggbb" and replaces the alpha pair; recorded panels have nine
                // characters, so the cut is always in range.
                r.rect->colour = r.colour.substr(0, 7) + "ff";
                break;
        }
    }
}

}  // namespace ts
