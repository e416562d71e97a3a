#include "app/lib/monkey.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "app/lib/monkey_invariants.h"
#include "packages/ads/ad_service.h"
#include "packages/render/hud/hud_layout.h"
#include "packages/render/input/input_router.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

// The screen the monkey taps, at the interface's reference size.
constexpr int kScreenWidth = 1280, kScreenHeight = 720;

// Chances and times of the monkey's habits.
constexpr double kDoubleTapChance = 0.08;  // taps the same point again within a few frames
constexpr double kDoubleTapGap = 0.1;
constexpr double kLongWaitChance = 0.1;  // lets the game play on for a while
constexpr double kLongWaitMin = 5, kLongWaitMax = 45;
constexpr double kGapMin = 0.5, kGapMax = 6;
// While something new is in view it keeps tapping.
constexpr double kPromptGapMin = 0.2, kPromptGapMax = 1.5;
// It looks at the screen this often and reacts to a control coming into view.
constexpr double kLookEvery = 0.25;
constexpr double kReactionMin = 0.3, kReactionMax = 1.2;
constexpr double kBurstChance = 0.04;  // taps more than once in one frame
constexpr std::uint32_t kBurstMaxExtraTaps = 3;
constexpr double kScreenTapChance = 0.05;  // taps anywhere rather than on a control
constexpr double kDragOnChance = 0.7;      // moves on after touching a slider
// How far past a slider's ends a drag may go, as a share of its length.
constexpr double kDragOvershoot = 0.15;
// A control that has just come into view draws the eye: a prompt, a panel's buttons.
constexpr double kFreshSeconds = 4;
constexpr double kFreshWeight = 8;
// One that has stood there for long (the pause button, the horn) draws it less.
constexpr double kStaleSeconds = 30;
constexpr double kStaleWeight = 0.25;
constexpr double kCloseAdChance = 0.5;  // a tap on a closable interstitial hits its close control

bool usable(const SceneObject& o) {
    if (const Button* b = o.find<Button>()) return b->canPress();
    if (const Slider* s = o.find<Slider>()) return s->canUse();
    if (const Toggle* t = o.find<Toggle>()) return t->enabledInHierarchy();
    return false;
}

std::vector<const HudItem*> usableControls(const HudLayout& layout) {
    std::vector<const HudItem*> controls;
    for (const HudItem& item : layout.items)
        if (usable(*item.object)) controls.push_back(&item);
    return controls;
}

void countOperations(const BindingList& bindings, MonkeyReport& report) {
    for (const Binding& b : bindings)
        if (b.action == Binding::Action::Call && b.target && b.operation)
            ++report.operations[std::string(b.target->kindName()) + "." + b.operation->name];
}

std::string point(float x, float y) {
    char text[48];
    std::snprintf(text, sizeof text, "(%.0f, %.0f)", static_cast<double>(x),
                  static_cast<double>(y));
    return text;
}

// Destruction asked for by a tap's handlers takes effect once it returns.
void flushAll(Engine& engine) {
    for (const auto& scene : engine.scenes()) scene->flushDestroyed();
}

const SceneObject* controlObject(const HudHit& hit) {
    if (hit.button) return &hit.button->object();
    if (hit.slider) return &hit.slider->object();
    if (hit.toggle) return &hit.toggle->object();
    return nullptr;
}

// Counts a tap aimed at `aimed` that something else in front of it took.
void noteBlocked(const HudLayout& layout, const HudHit& hit, const SceneObject& aimed, float x,
                 float y, MonkeyReport& report) {
    if (controlObject(hit) == &aimed) return;
    std::string front = "nothing";
    for (auto it = layout.items.rbegin(); it != layout.items.rend(); ++it)
        if (it->box.contains(x, y)) {
            front = "\"" + it->object->name() + "\"";
            break;
        }
    ++report.blocked["\"" + aimed.name() + "\" under " + front];
}

}  // namespace

double Monkey::nextGap(double now) {
    again_ = random_.chance(kDoubleTapChance);
    if (again_) return random_.between(0, kDoubleTapGap);
    bool prompted = false;
    for (const auto& entry : seen_) prompted = prompted || now - entry.second.since < kFreshSeconds;
    if (prompted) return random_.between(kPromptGapMin, kPromptGapMax);
    if (random_.chance(kLongWaitChance)) return random_.between(kLongWaitMin, kLongWaitMax);
    return random_.between(kGapMin, kGapMax);
}

bool Monkey::look(const std::vector<const HudItem*>& controls, double now) {
    std::map<const SceneObject*, Sighting> seen;
    bool anyNew = false;
    for (const HudItem* c : controls) {
        const std::weak_ptr<const void> life = c->object->lifeToken();
        auto it = seen_.find(c->object);
        // The same object, not another one created where a destroyed one was.
        bool known = it != seen_.end() && !it->second.life.expired() &&
                     !it->second.life.owner_before(life) && !life.owner_before(it->second.life);
        anyNew = anyNew || !known;
        seen[c->object] = {life, known ? it->second.since : now, known ? it->second.presses : 0};
    }
    seen_ = std::move(seen);
    return anyNew;
}

void Monkey::afterFrame(Engine& engine, InvariantChecker& checker, MonkeyReport& report) {
    if (engine.quitRequested()) return;
    const double now = engine.realTime();
    if (now + kTimeEpsilon >= nextLookAt_) {
        nextLookAt_ = now + kLookEvery;
        // Something new on screen: tap soon, after a human reaction time.
        if (look(usableControls(layoutHud(engine, kScreenWidth, kScreenHeight)), now) &&
            nextAt_ > now + kReactionMax)
            nextAt_ = now + random_.between(kReactionMin, kReactionMax);
    }
    if (now + kTimeEpsilon < nextAt_) return;
    act(engine, checker, report);
    // Several fingers at once: more taps in the same frame, each on the screen as it is then.
    if (random_.chance(kBurstChance)) {
        again_ = false;
        for (std::uint32_t n = 1 + random_.below(kBurstMaxExtraTaps); n > 0; --n) {
            if (engine.quitRequested()) break;
            act(engine, checker, report);
        }
    }
    nextAt_ = now + nextGap(now);
}

void Monkey::act(Engine& engine, InvariantChecker& checker, MonkeyReport& report) {
    if (again_ && last_.valid) return tapAt(engine, last_.x, last_.y, nullptr, checker, report);
    HudLayout layout = layoutHud(engine, kScreenWidth, kScreenHeight);
    std::vector<const HudItem*> controls = usableControls(layout);
    look(controls, engine.realTime());
    float x, y;
    const SceneObject* aimed = nullptr;
    if (controls.empty() || random_.chance(kScreenTapChance)) {
        x = static_cast<float>(random_.between(0, kScreenWidth));
        y = static_cast<float>(random_.between(0, kScreenHeight));
    } else {
        const HudItem& item = *controls[pick(controls, engine.realTime())];
        const ScreenBox& box = item.box;
        aimed = item.object;
        x = static_cast<float>(box.x0 + (box.x1 - box.x0) * random_.between(0.1, 0.9));
        y = static_cast<float>(box.y0 + (box.y1 - box.y0) * random_.between(0.1, 0.9));
    }
    tapAt(engine, x, y, aimed, checker, report);
}

std::size_t Monkey::pick(const std::vector<const HudItem*>& controls, double now) {
    std::vector<double> weights;
    double total = 0;
    for (const HudItem* c : controls) {
        auto it = seen_.find(c->object);
        const double shown = it == seen_.end() ? 0 : now - it->second.since;
        const int presses = it == seen_.end() ? 0 : it->second.presses;
        weights.push_back((shown < kFreshSeconds   ? kFreshWeight
                           : shown < kStaleSeconds ? 1
                                                   : kStaleWeight) /
                          (1 + presses));
        total += weights.back();
    }
    double r = random_.between(0, total);
    for (std::size_t i = 0; i < weights.size(); ++i) {
        if (r < weights[i]) return i;
        r -= weights[i];
    }
    return weights.size() - 1;
}

void Monkey::tapAt(Engine& engine, float x, float y, const SceneObject* aimed,
                   InvariantChecker& checker, MonkeyReport& report) {
    last_ = {x, y, true};
    const std::string where = point(x, y);
    // A shown interstitial takes every pointer; only its close control reacts.
    if (AdService* ads = AdService::instance(); ads && ads->interstitialShown()) {
        if (ads->secondsUntilClosed() <= 0 && random_.chance(kCloseAdChance) &&
            ads->closeInterstitial()) {
            engine.log("monkey: tap " + where + " closes the interstitial");
            ++report.taps;
        } else {
            ++report.missed;
        }
        return;
    }
    HudLayout layout = layoutHud(engine, kScreenWidth, kScreenHeight);
    HudHit hit = hitTest(layout, x, y);
    if (aimed) noteBlocked(layout, hit, *aimed, x, y, report);
    if (const SceneObject* control = controlObject(hit)) {
        if (auto it = seen_.find(control); it != seen_.end()) ++it->second.presses;
    }
    if (hit.button) {
        if (!hit.button->press()) {
            ++report.missed;
            return;
        }
        engine.log("monkey: tap " + where + " presses \"" + hit.button->object().name() + "\"");
        checker.pressed(*hit.button);
        countOperations(hit.button->onClick, report);
        ++report.taps;
    } else if (hit.toggle) {
        if (!hit.toggle->press()) {
            ++report.missed;
            return;
        }
        engine.log("monkey: tap " + where + " turns \"" + hit.toggle->object().name() + "\" " +
                   (hit.toggle->isOn() ? "on" : "off"));
        countOperations(hit.toggle->onValueChanged, report);
        ++report.taps;
    } else if (hit.slider) {
        Slider& slider = *hit.slider;
        if (!slider.drag(sliderPosition(hit.box, slider.vertical, x, y))) {
            ++report.missed;
            return;
        }
        if (random_.chance(kDragOnChance) && slider.canUse())
            slider.drag(static_cast<float>(random_.between(-kDragOvershoot, 1 + kDragOvershoot)));
        char value[32];
        std::snprintf(value, sizeof value, "%g", static_cast<double>(slider.value()));
        engine.log("monkey: drag " + where + " moves \"" + slider.object().name() + "\" to " +
                   value);
        countOperations(slider.onValueChanged, report);
        ++report.drags;
    } else {
        ++report.missed;
        return;
    }
    flushAll(engine);
}

}  // namespace ts
