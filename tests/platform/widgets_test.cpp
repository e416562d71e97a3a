// Interface widgets: slider bounds and notifications, image fill, toggle and
// button actions.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

using Calls = std::vector<std::string>;

// The target of the widgets' actions.
struct Panel : Component {
    static constexpr const char* kindName = "Panel";
    // call() looks operations up by the names registered here, so a binding's string must match
    // one of these and not just the method's C++ name.
    static void describe(KindBuilder<Panel>& k) {
        k.operation("first", &Panel::first)
            .operation("count", &Panel::count)
            .operation("changed", &Panel::changed);
    }
    // Keeps only the address of the caller's log, so the log has to outlive the panel.
    explicit Panel(Calls& calls) : calls_(&calls) {}
    void first() { calls_->push_back("first"); }
    void count(int n) { calls_->push_back("count:" + std::to_string(n)); }
    // std::to_string prints a float with six decimals, so 0.25 is logged as "changed:0.250000",
    // the form the slider cases compare with.
    void changed(Slider* s) { calls_->push_back("changed:" + std::to_string(s->value())); }
    // The object's name leads the entry, so two panels writing to one log can be told apart, as
    // "Levels.enable" and "Panel.disable" are in the button test.
    void enableStep() override { calls_->push_back(object().name() + ".enable"); }
    void disableStep() override { calls_->push_back(object().name() + ".disable"); }

  private:
    Calls* calls_;
};

// Builds the binding a widget's action list holds. It stores the target's address, so the target
// must still exist when the widget fires.
Binding call(Component& target, const char* operation, OperationArg arg = {}) {
    Binding b;
    b.action = Binding::Action::Call;
    b.target = &target;
    b.operation = target.kind().operation(operation);
    b.arg = std::move(arg);
    // An operation whose parameter is a Slider gets the widget that fired it, which is why
    // "changed" is bound without an argument. The operation pointer is tested first because it is
    // dereferenced next.
    b.argIsSender = b.operation && b.operation->arg == ArgType::Slider;
    return b;
}
Binding toggleObject(SceneObject& o, bool on) {
    Binding b;
    b.action = on ? Binding::Action::Activate : Binding::Action::Deactivate;
    b.object = &o;
    return b;
}

struct Board {
    // Declared before the fixture because members are destroyed in reverse order: the log still
    // exists while the fixture is torn down. The panel points at this member, so a copied Board
    // would still log into the original.
    Calls calls;
    test::EngineFixture f;
    Scene* scene = nullptr;
    Panel* panel = nullptr;
    Slider* slider = nullptr;
    Toggle* toggle = nullptr;
    Button* button = nullptr;
    Image* image = nullptr;

    Board() {
        scene = &f.loadScene("Menu", [this](Scene& s) {
            // Common parent of the panel and all the widgets; the "parent inactive" button case
            // switches this object off.
            SceneObject& canvas = s.createObject("Canvas");
            panel = &s.createObject("Panel", &canvas).add<Panel>(calls);
            slider = &s.createObject("Brakes", &canvas).add<Slider>();
            toggle = &s.createObject("Sound", &canvas).add<Toggle>();
            button = &s.createObject("Play", &canvas).add<Button>();
            image = &s.createObject("Gauge", &canvas).add<Image>();
            slider->onValueChanged.push_back(call(*panel, "changed"));
            // "first" takes no argument, so the log tells how often the toggle notified but not
            // its new state.
            toggle->onValueChanged.push_back(call(*panel, "first"));
        });
        f.runFrames(1);
        // Drops whatever was logged while the scene started, so each test begins with an empty
        // log.
        calls.clear();
    }
};

TEST(Slider, ValueStaysWithinBoundsAndEveryChangeNotifies) {
    struct Case {
        const char* name;
        std::function<void(Slider&)> act;
        float value;
        // The whole expected log, in order; an empty list means the slider must stay silent.
        Calls notified;
    };
    // Each case starts from bounds 0..1 and value 0.5.
    const Case cases[] = {
        {"inside", [](Slider& s) { s.setValue(0.25f); }, 0.25f, {"changed:0.250000"}},
        {"above the maximum", [](Slider& s) { s.setValue(7); }, 1, {"changed:1.000000"}},
        {"below the minimum", [](Slider& s) { s.setValue(-3); }, 0, {"changed:0.000000"}},
        {"no change", [](Slider& s) { s.setValue(0.5f); }, 0.5f, {}},
        {"clamped to the value it has",
         [](Slider& s) {
             s.setValue(1);
             // Clamped to 1, which the slider already holds, so only the step from 0.5 to 1 is
             // notified.
             s.setValue(9);
         },
         1,
         {"changed:1.000000"}},
        {"maximum lowered below the value",
         [](Slider& s) { s.setMaxValue(0.3f); },
         0.3f,
         {"changed:0.300000"}},
        {"maximum raised", [](Slider& s) { s.setMaxValue(4); }, 0.5f, {}},
        {"minimum raised above the value",
         [](Slider& s) { s.setMinValue(0.75f); },
         0.75f,
         {"changed:0.750000"}},
        {"maximum below the minimum",
         [](Slider& s) { s.setMaxValue(-2); },
         -2,
         {"changed:-2.000000"}},
        {"not a number",
         [](Slider& s) { s.setValue(std::numeric_limits<float>::quiet_NaN()); },
         0,
         {"changed:0.000000"}},
        {"bound not a number",
         [](Slider& s) { s.setMaxValue(std::numeric_limits<float>::quiet_NaN()); },
         0.5f,
         {}},
        {"player drag", [](Slider& s) { EXPECT_TRUE(s.drag(0.75f)); }, 0.75f, {"changed:0.750000"}},
        {"disabled: player ignored",
         [](Slider& s) {
             // Disabling shuts out the player's drag, which returns false, while setValue from
             // code keeps working in the next case.
             s.setEnabled(false);
             EXPECT_FALSE(s.drag(0.9f));
         },
         0.5f,
         {}},
        {"disabled: writes still apply",
         [](Slider& s) {
             s.setEnabled(false);
             s.setValue(0.9f);
         },
         0.9f,
         {"changed:0.900000"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        b.slider->setValue(0.5f);
        // Setting the starting value may itself notify, so the log is emptied before the case
        // acts.
        b.calls.clear();
        c.act(*b.slider);
        EXPECT_FLOAT_EQ(b.slider->value(), c.value);
        EXPECT_EQ(b.calls, c.notified);
        // Checked after every case because the bounds move too: with the maximum set to -2 the
        // minimum must have come down to -2 or lower. A NaN bound would also fail here, since
        // comparisons with NaN are false.
        EXPECT_LE(b.slider->minValue(), b.slider->value());
        EXPECT_LE(b.slider->value(), b.slider->maxValue());
    }
}

TEST(Image, FillIsClampedToZeroToOne) {
    const std::pair<float, float> cases[] = {{0.3f, 0.3f},
                                             {-0.5f, 0},
                                             {1.5f, 1},
                                             {std::numeric_limits<float>::quiet_NaN(), 0},
                                             {std::numeric_limits<float>::infinity(), 1}};
    // One board serves all the cases. Each expected fill differs from the one before (0.3, 0, 1,
    // 0, 1), so a leftover value or event from the previous case cannot pass.
    Board b;
    for (auto [in, out] : cases) {
        b.image->setFillAmount(in);
        EXPECT_FLOAT_EQ(b.image->fillAmount(), out) << in;
        // Compared exactly: widening the same float to double gives the same number on both sides.
        // std::get throws if the event holds another type.
        EXPECT_EQ(std::get<double>(b.f.events.back().value), static_cast<double>(out))
            << "the trace shows the clamped fill";
    }
}

TEST(Toggle, ChangesNotifyAndPressFlipsWhileUsable) {
    Board b;
    b.toggle->setIsOn(true);
    // Setting the state it already has must add no second entry.
    b.toggle->setIsOn(true);
    EXPECT_EQ(b.calls, (Calls{"first"}));
    EXPECT_TRUE(b.toggle->press());
    EXPECT_FALSE(b.toggle->isOn());
    EXPECT_EQ(b.calls, (Calls{"first", "first"}));
    // On an inactive object press() returns false, and neither the state nor the log may change.
    b.toggle->object().setActive(false);
    EXPECT_FALSE(b.toggle->press());
    EXPECT_FALSE(b.toggle->isOn());
    EXPECT_EQ(b.calls.size(), 2u);
}

TEST(Button, PressRunsItsActionsInOrder) {
    Board b;
    SceneObject& levels = b.scene->createObject("Levels");
    levels.add<Panel>(b.calls);
    // Starts inactive so that the button's Activate action is a real change that logs
    // "Levels.enable"; the clear below removes what this setup logged.
    levels.setActive(false);
    b.calls.clear();
    // The third action deactivates the panel's own object, yet the fourth still calls it:
    // "count:7" is expected after "Panel.disable".
    b.button->onClick = {call(*b.panel, "first"), toggleObject(levels, true),
                         toggleObject(b.panel->object(), false), call(*b.panel, "count", 7LL)};
    EXPECT_TRUE(b.button->press());
    EXPECT_EQ(b.calls, (Calls{"first", "Levels.enable", "Panel.disable", "count:7"}));
    // An assertion, not an expectation, because the next line indexes the first event.
    ASSERT_FALSE(b.f.eventsOf(TraceKind::ButtonPress).empty());
    EXPECT_EQ(b.f.eventsOf(TraceKind::ButtonPress)[0].object, "Play");
}

TEST(Button, PressDoesNothingWhenItCannotBePressed) {
    struct Case {
        const char* name;
        std::function<void(Button&)> block;
    };
    const Case cases[] = {
        {"not interactable", [](Button& b) { b.setInteractable(false); }},
        {"object inactive", [](Button& b) { b.object().setActive(false); }},
        {"parent inactive", [](Button& b) { b.object().parent()->setActive(false); }},
        {"component disabled", [](Button& b) { b.setEnabled(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Board b;
        // A working action is bound, so an empty log shows that the press was refused and not that
        // there was nothing to run.
        b.button->onClick = {call(*b.panel, "first")};
        c.block(*b.button);
        // Cleared after blocking, not before: switching off the canvas also disables the panel
        // below it, which logs "Panel.disable".
        b.calls.clear();
        EXPECT_FALSE(b.button->press());
        EXPECT_TRUE(b.calls.empty());
        EXPECT_TRUE(b.f.eventsOf(TraceKind::ButtonPress).empty());
    }
}

}  // namespace
}  // namespace ts
