/*
 * Tests the loaded scenes against fixed rules and returns the first breach as one line of text.
 * check() drops cached entries of scenes that are gone, walks the scenes with the sliders and
 * controllers that partsOf() caches for them, and last compares the drive and reverse buttons.
 * That last test stays idle until pressed() has been told of a button bound to a driving command.
 * The cache holds raw pointers, so stale entries have to go before the lists are used.
 */
#include "app/lib/monkey_invariants.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"

namespace ts {

namespace {

// No scene can hold this many objects, so a new entry differs from the real count and is gathered
// at once, even for a scene with 0 objects.
constexpr std::size_t kNotGathered = static_cast<std::size_t>(-1);

bool live(const SceneObject* o) {
    return o && !o->destroyed();
}

std::string number(double v) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", v);
    return text;
}

std::string inScene(const Scene& scene) {
    return " in scene \"" + scene.name() + "\"";
}

// The controller whose Drivebtn or Reversbtn the button's click actions call, or null.
const GameManager* drivingTarget(const Button& button) {
    for (const Binding& b : button.onClick) {
        if (b.action != Binding::Action::Call || !b.operation) continue;
        auto* manager = dynamic_cast<const GameManager*>(b.target);
        if (manager && (b.operation->name == "Drivebtn" || b.operation->name == "Reversbtn"))
            return manager;
    }
    return nullptr;
}

}  // namespace

void InvariantChecker::pressed(const Button& button) {
    // Other buttons leave driven_ as it is, so the check stays armed through later, unrelated
    // presses.
    if (const GameManager* manager = drivingTarget(button))
        driven_ = const_cast<GameManager*>(manager);
}

const InvariantChecker::SceneParts& InvariantChecker::partsOf(const Scene& scene) {
    // The start time is part of the key because a new scene may be allocated at the address of a
    // destroyed one. The returned reference points into parts_, so a later call that adds an entry
    // can invalidate it.
    auto it = std::find_if(parts_.begin(), parts_.end(), [&](const SceneParts& p) {
        return p.scene == &scene && p.startTime == scene.startTime();
    });
    if (it == parts_.end()) {
        parts_.push_back({&scene, scene.startTime(), kNotGathered, {}, {}});
        it = parts_.end() - 1;
    }
    // Objects are only ever added to a scene (destroyed ones stay listed), so
    // an unchanged count means nothing new to gather.
    if (it->objectCount != scene.allObjects().size()) {
        it->objectCount = scene.allObjects().size();
        it->sliders.clear();
        it->managers.clear();
        for (const auto& o : scene.allObjects())
            for (const auto& c : o->components()) {
                if (auto* s = dynamic_cast<const Slider*>(c.get())) it->sliders.push_back(s);
                if (auto* m = dynamic_cast<const GameManager*>(c.get())) it->managers.push_back(m);
            }
    }
    return *it;
}

std::string InvariantChecker::checkDriving() const {
    const GameManager* manager = driven_.get();
    if (!manager) return "";
    const SceneObject* drive = manager->Drivebutton.ptr;
    const SceneObject* reverse = manager->Reversbutton.ptr;
    if (!live(drive) || !live(reverse)) return "";
    // One active button means the flags differ. Equal flags are the breach: true and true is
    // reported as both, false and false as neither.
    if (drive->activeSelf() != reverse->activeSelf()) return "";
    return std::string(drive->activeSelf() ? "both" : "neither") + " of the drive and reverse " +
           "buttons (\"" + drive->name() + "\", \"" + reverse->name() + "\") active after " +
           "a driving command" + inScene(manager->scene());
}

std::string InvariantChecker::check(const Engine& engine) {
    // Forget the scenes that are gone.
    std::erase_if(parts_, [&](const SceneParts& p) {
        // The stored address is compared here but not followed, since the scene behind it may
        // already be destroyed.
        return std::none_of(engine.scenes().begin(), engine.scenes().end(), [&](const auto& s) {
            return s.get() == p.scene && s->startTime() == p.startTime;
        });
    });

    bool levelLoaded = false;
    for (const auto& owned : engine.scenes()) {
        Scene& scene = *owned;
        // A scene that is not running but has 0 runs and 0 calls goes on to the checks below like
        // a running one.
        if (!scene.begun() || scene.ending()) {
            std::size_t runs = scene.scheduler().runCount();
            std::size_t calls = scene.scheduler().pendingCallCount();
            if (runs > 0 || calls > 0)
                return std::to_string(runs) + " timed-sequence runs and " + std::to_string(calls) +
                       " delayed calls kept by" + inScene(scene) + ", which " +
                       (scene.ending() ? "has ended" : "has not begun");
        }
        const SceneParts& parts = partsOf(scene);
        for (const Slider* s : parts.sliders) {
            if (!live(&s->object())) continue;
            float v = s->value();
            // NaN compares false with both bounds, so the range tests alone would let it pass.
            if (!std::isfinite(v) || v < s->minValue() || v > s->maxValue())
                return "slider \"" + s->object().name() + "\" holds " + number(v) +
                       ", outside its bounds " + number(s->minValue()) + ".." +
                       number(s->maxValue()) + inScene(scene);
        }
        for (const GameManager* m : parts.managers) {
            if (!live(&m->object())) continue;
            levelLoaded = true;
            if (m->leftSelected() && m->rightSelected())
                return "both branches selected (left and right)" + inScene(scene);
        }
    }
    // With 5 levels, indexes 0 to 4 pass and 5 is reported. Without a live controller the index is
    // not tested.
    if (levelLoaded && (Menu::levelNo < 0 || Menu::levelNo >= levelCount()))
        return "level index " + std::to_string(Menu::levelNo) + " outside 0.." +
               std::to_string(levelCount() - 1) + " while the level scene is loaded";
    return checkDriving();
}

}  // namespace ts
