#include "packages/render/hud/hud_layout.h"

#include <algorithm>

#include "packages/render/hud/icons.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

constexpr float kReferenceWidth = 1280, kReferenceHeight = 720;
constexpr float kSmallestWidth = 1125, kSmallestHeight = 520, kSmallScale = 0.75f;
constexpr const char* kDefaultColour = "#ffffffff";

bool isHudElement(const SceneObject& o) {
    return o.find<Image>() || o.find<Button>() || o.find<Slider>() || o.find<Toggle>() ||
           o.find<TextLabel>() || drawsOwnPanel(o);
}

int orderOf(const SceneObject* o) {
    const ScreenRect* r = o->find<ScreenRect>();
    return r ? r->order : 0;
}

// Appends `objects` to `stack` sorted by ScreenRect::order, equal orders in
// hierarchy order (an insertion sort: sibling lists are short, and it needs
// no room beyond the stack's).
template <class Objects>
void pushSorted(const Objects& objects, std::vector<const SceneObject*>& stack) {
    std::size_t from = stack.size();
    for (const SceneObject* o : objects) {
        stack.push_back(o);
        int order = orderOf(o);
        for (std::size_t i = stack.size() - 1; i > from && orderOf(stack[i - 1]) > order; --i)
            std::swap(stack[i], stack[i - 1]);
    }
}

struct Boxes {
    ScreenBox box, normal;
};

struct Pass {
    float scale = 1;
    bool large = false;  // large text
    bool small = false;  // a small screen
};

// `page`: the page the nearest ScreenPages above shows on a small screen, -1 without one.
void visit(const SceneObject& o, const Boxes& parent, const Pass& pass, int page, HudLayout& out,
           int& depth) {
    if (!o.activeInHierarchy() || o.destroyed()) return;
    const SmallScreenRect* placed = o.find<SmallScreenRect>();
    if (placed && placed->smallOnly && !pass.small) return;
    if (!pass.small) placed = nullptr;
    if (placed && placed->page >= 0 && page >= 0 && placed->page != page) return;
    if (const ScreenPages* pages = pass.small ? o.find<ScreenPages>() : nullptr) page = pages->page;
    const float scale = pass.scale;
    const ScreenRect* rect = o.find<ScreenRect>();
    const LargeTextRect* moved = pass.large && rect ? o.find<LargeTextRect>() : nullptr;
    Boxes boxes = parent;
    if (rect && placed) {
        boxes.normal = placed->boxIn(*rect, parent.normal, scale);
        boxes.box = placed->boxIn(*rect, parent.box, scale);
    } else if (rect) {
        boxes.normal = rect->boxIn(parent.normal, scale);
        boxes.box = moved ? moved->boxIn(*rect, parent.box, scale) : rect->boxIn(parent.box, scale);
    }
    if (isHudElement(o)) out.items.push_back({&o, boxes.box, boxes.normal, depth++});
    std::size_t from = out.stack.size();
    pushSorted(o.children(), out.stack);
    std::size_t to = out.stack.size();
    // By index: the children's visits push onto the same stack.
    for (std::size_t i = from; i < to; ++i) visit(*out.stack[i], boxes, pass, page, out, depth);
    out.stack.resize(from);
}

}  // namespace

bool drawsOwnPanel(const SceneObject& object) {
    const ScreenRect* r = object.find<ScreenRect>();
    return r && r->colour != kDefaultColour && !r->colour.empty();
}

namespace {
float pixelDensity = 1;
}  // namespace

void setHudPixelDensity(float density) {
    pixelDensity = std::clamp(density, 0.25f, 8.0f);
}

float hudPixelDensity() {
    return pixelDensity;
}

float hudScale(int width, int height) {
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    float fit = std::min(w / kReferenceWidth, h / kReferenceHeight);
    // Small screens keep text and controls large enough to read and touch, as
    // long as the layout still fits: the content is laid out for a canvas of
    // at least kSmallestWidth x kSmallestHeight reference pixels, counted in
    // density-independent pixels.
    float d = pixelDensity;
    float small = d * std::min({kSmallScale, w / d / kSmallestWidth, h / d / kSmallestHeight});
    return std::max({0.05f, fit, small});
}

bool hudSmallScreen(int width, int height) {
    auto w = static_cast<float>(width), h = static_cast<float>(height);
    return hudScale(width, height) > std::min(w / kReferenceWidth, h / kReferenceHeight) + 1e-4f;
}

HudLayout layoutHud(const Engine& engine, int width, int height) {
    HudLayout out;
    layoutHud(engine, width, height, out);
    return out;
}

void layoutHud(const Engine& engine, int width, int height, HudLayout& out) {
    out.width = width;
    out.height = height;
    out.scale = hudScale(width, height);
    out.smallScreen = hudSmallScreen(width, height);
    const Pass pass{out.scale, engine.uiTextScale() > 1, out.smallScreen};
    out.items.clear();
    out.stack.clear();
    ScreenBox screen{0, 0, static_cast<float>(width), static_cast<float>(height)};
    int depth = 0;
    for (const auto& scene : engine.scenes()) {
        pushSorted(scene->roots(), out.stack);
        std::size_t roots = out.stack.size();
        for (std::size_t i = 0; i < roots; ++i)
            visit(*out.stack[i], {screen, screen}, pass, -1, out, depth);
        out.stack.clear();
    }
}

HudHit hitTest(const HudLayout& layout, float x, float y) {
    HudHit hit;
    for (auto it = layout.items.rbegin(); it != layout.items.rend(); ++it) {
        if (!it->box.contains(x, y)) continue;
        const SceneObject* o = it->object;
        bool control = o->find<Button>() || o->find<Slider>() || o->find<Toggle>();
        if (!control && o->find<TextLabel>() && !o->find<Image>() && !drawsOwnPanel(*o)) continue;
        // The element itself or the nearest control above it takes the pointer,
        // unless a panel or picture lies between them (an overlay such as a
        // lock); icons and labels pass it on.
        for (const SceneObject* c = o; c; c = c->parent()) {
            if (auto* b = c->find<Button>())
                hit.button = b;
            else if (auto* s = c->find<Slider>())
                hit.slider = s;
            else if (auto* t = c->find<Toggle>())
                hit.toggle = t;
            if (hit.button || hit.slider || hit.toggle) {
                ScreenBox box = it->box;
                for (const HudItem& item : layout.items)
                    if (item.object == c) box = item.box;
                hit.box = box;
                return hit;
            }
            const Image* image = c->find<Image>();
            if (drawsOwnPanel(*c) || (image && !isIconName(image->sprite()))) break;
        }
        hit.blocked = true;
        return hit;
    }
    return hit;
}

}  // namespace ts
