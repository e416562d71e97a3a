/*
 * Turns pointer and key events into presses and drags of HUD controls. A pointer going down is
 * hit-tested once and its control is captured under the pointer's id; later moves and the release
 * work from that capture, not from a new hit test, so the pointer map ties the three steps
 * together. Keys pass through a filter and then the key map. Two free functions press buttons by
 * operation or object name without a pointer.
 */
#include "packages/render/input/input_router.h"

#include <algorithm>
#include <cctype>

#include "packages/ads/ad_service.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

bool sameKey(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

float sliderPosition(const ScreenBox& box, bool vertical, float x, float y) {
    // The extent is floored at 1 so an empty box cannot divide by zero. Across x0 = 100 to x1 =
    // 300, x = 150 gives 50 / 200 = 0.25.
    float t = vertical ? (y - box.y0) / std::max(1.0f, box.y1 - box.y0)
                       : (x - box.x0) / std::max(1.0f, box.x1 - box.x0);
    return std::clamp(t, 0.0f, 1.0f);
}

bool pressButtonCalling(const HudLayout& layout, std::string_view operation) {
    for (auto it = layout.items.rbegin(); it != layout.items.rend(); ++it) {
        Button* b = it->object->find<Button>();
        if (!b || !b->canPress()) continue;
        for (const Binding& binding : b->onClick)
            if (binding.action == Binding::Action::Call && binding.operation &&
                binding.operation->name == operation)
                return b->press();
    }
    return false;
}

bool pressButtonNamed(const Engine& engine, std::string_view objectName) {
    for (const auto& scene : engine.scenes())
        if (SceneObject* o = scene->findObject(objectName))
            if (Button* b = o->find<Button>()) return b->press();
    return false;
}

void InputRouter::handle(const InputEvent& e, const HudLayout& layout) {
    switch (e.type) {
        case InputEvent::Type::PointerDown:
            return pointerDown(e, layout);
        case InputEvent::Type::PointerMove:
            return pointerMove(e);
        case InputEvent::Type::PointerUp:
            return pointerUp(e);
        case InputEvent::Type::KeyDown:
            return key(e, true);
        case InputEvent::Type::KeyUp:
            return key(e, false);
        case InputEvent::Type::FocusLost:
        case InputEvent::Type::Quit:
            // Held controls are let go without being pressed; a later release then finds no
            // capture.
            pointers_.clear();
            return;
    }
}

void InputRouter::pointerDown(const InputEvent& e, const HudLayout& layout) {
    if (AdService* ads = AdService::instance(); ads && ads->interstitialShown()) {
        if (interstitialCloseBox(layout.width, layout.height).contains(e.x, e.y))
            ads->closeInterstitial();
        return;
    }
    HudHit hit = hitTest(layout, e.x, e.y);
    Capture c;
    c.button = hit.button;
    c.slider = hit.slider;
    c.toggle = hit.toggle;
    c.box = hit.box;
    if (hit.button) c.object = &hit.button->object();
    if (hit.slider) c.object = &hit.slider->object();
    if (hit.toggle) c.object = &hit.toggle->object();
    // A press that hits no control stores nothing, so its moves and release are ignored.
    if (!c.object) return;
    if (c.slider) c.slider->drag(sliderPosition(c.box, c.slider->vertical, e.x, e.y));
    pointers_[e.pointer] = c;
}

void InputRouter::pointerMove(const InputEvent& e) {
    auto it = pointers_.find(e.pointer);
    if (it == pointers_.end()) return;
    Capture& c = it->second;
    // The control may have been destroyed since the press, so it is checked before use.
    if (c.slider && isAlive(c.slider))
        c.slider->drag(sliderPosition(c.box, c.slider->vertical, e.x, e.y));
}

void InputRouter::pointerUp(const InputEvent& e) {
    auto it = pointers_.find(e.pointer);
    if (it == pointers_.end()) return;
    Capture c = it->second;
    // Erased before the box test, so sliding off also ends the capture. The copy is needed because
    // erasing invalidates the iterator.
    pointers_.erase(it);
    if (!c.box.contains(e.x, e.y)) return;
    if (c.button && isAlive(c.button)) c.button->press();
    if (c.toggle && isAlive(c.toggle)) c.toggle->press();
}

void InputRouter::key(const InputEvent& e, bool down) {
    // The filter sees releases as well as presses. After it the first matching entry takes the
    // key, even if it has no action.
    if (filter_ && filter_(e)) return;
    for (const KeyAction& k : keys_)
        if (sameKey(k.key, e.key)) {
            if (k.act) k.act(down, e.x);
            return;
        }
}

HudState InputRouter::hudState() const {
    HudState s;
    for (const auto& [id, c] : pointers_)
        if (c.button || c.toggle) s.pressed.push_back(c.object);
    return s;
}

}  // namespace ts
