// The order and the conditions of the component steps, deferred destruction,
// and the trace of a small scenario.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/time/timed_sequence.h"
#include "platform/ui/image.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

using Calls = std::vector<std::string>;

// Notes every step it gets as "label.step".
struct Recorder : Component {
    static constexpr const char* kindName = "Recorder";
    // The list is kept by pointer and must outlive the component. The tests therefore declare
    // their Calls before the EngineFixture: locals are destroyed in reverse order, so the list is
    // still there while the fixture goes down.
    Recorder(Calls& calls, std::string label) : calls_(&calls), label_(std::move(label)) {}

    // The step is noted before the hook runs, so steps that the hook sets off appear after it in
    // the list. The hook has to be set while the scene is being built, since the wake-up comes
    // during the load.
    void wakeUpStep() override {
        note("wake");
        if (onWake) onWake(*this);
    }
    void startStep() override { note("start"); }
    void enableStep() override { note("enable"); }
    void disableStep() override {
        note("disable");
        if (onDisable) onDisable(*this);
    }
    void frameStep() override {
        note("frame");
        if (onFrame) onFrame(*this);
    }
    void lateStep() override { note("late"); }

    void note(const char* step) { calls_->push_back(label_ + "." + step); }
    // The hooks are optional. Calling an empty std::function throws, which is why each step tests
    // its hook first.
    std::function<void(Recorder&)> onWake;
    std::function<void(Recorder&)> onFrame;
    std::function<void(Recorder&)> onDisable;

  private:
    Calls* calls_;
    std::string label_;
};

// For checks where only the presence of a step matters and not its place in the order.
bool has(const Calls& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The order follows the hierarchy depth first: both components of A, then its child B, then C.
// Each component is woken and enabled before the next one is woken, while frame and late steps go
// through the whole scene in separate rounds.
TEST(StepOrder, LoadWakesEverythingBeforeAnyStartAndStartsBeforeTheFirstFrame) {
    Calls calls;
    test::EngineFixture f;
    f.loadScene("Yard", [&](Scene& s) {
        SceneObject& a = s.createObject("A");
        a.add<Recorder>(calls, "a1");
        a.add<Recorder>(calls, "a2");
        s.createObject("B", &a).add<Recorder>(calls, "b");
        s.createObject("C").add<Recorder>(calls, "c");
    });
    // No frame has run yet, so these steps belong to the load itself. The start steps wait for the
    // first frame and are absent from the second.
    EXPECT_EQ(calls, (Calls{"a1.wake", "a1.enable", "a2.wake", "a2.enable", "b.wake", "b.enable",
                            "c.wake", "c.enable"}));
    calls.clear();
    f.runFrames(2);
    EXPECT_EQ(calls, (Calls{"a1.start", "a2.start", "b.start", "c.start",  //
                            "a1.frame", "a2.frame", "b.frame", "c.frame",  //
                            "a1.late",  "a2.late",  "b.late",  "c.late",   //
                            "a1.frame", "a2.frame", "b.frame", "c.frame",  //
                            "a1.late",  "a2.late",  "b.late",  "c.late"}));
}

// Follows one object through its first activation and then a second one. Waking and enabling
// happen inside setActive, before any frame; the start step is left to the next frame.
TEST(StepOrder, ObjectInactiveAtLoadWakesEnablesAndStartsWhenFirstActivated) {
    Calls calls;
    test::EngineFixture f;
    Scene& s = f.loadScene("Yard", [&](Scene& sc) {
        SceneObject& shed = sc.createObject("Shed");
        shed.add<Recorder>(calls, "shed");
        shed.setActive(false);
    });
    f.runFrames(3);
    EXPECT_TRUE(calls.empty()) << "components of inactive objects get no steps";

    s.findObject("Shed")->setActive(true);
    EXPECT_EQ(calls, (Calls{"shed.wake", "shed.enable"}));
    f.runFrames(1);
    EXPECT_EQ(calls, (Calls{"shed.wake", "shed.enable", "shed.start", "shed.frame", "shed.late"}));

    calls.clear();
    // Both switches fall between two frames and still produce their own disable and enable. The
    // pair is not merged away although the object ends up as active as before.
    s.findObject("Shed")->setActive(false);
    s.findObject("Shed")->setActive(true);
    f.runFrames(1);
    EXPECT_EQ(calls, (Calls{"shed.disable", "shed.enable", "shed.frame", "shed.late"}))
        << "wake-up and start steps run once";
}

TEST(StepOrder, ObjectActivatedByAFrameStepStartsBeforeItsFirstFrameStep) {
    Calls calls;
    test::EngineFixture f;
    f.loadScene("Yard", [&](Scene& s) {
        SceneObject& late = s.createObject("Late");
        late.add<Recorder>(calls, "late");
        late.setActive(false);
        // The hook runs in both frames. In the second one Late is already active, so the repeated
        // activation adds no steps.
        s.createObject("Switch").add<Recorder>(calls, "switch").onFrame = [](Recorder& r) {
            r.activate(r.scene().findObject("Late"));
        };
    });
    f.runFrames(2);
    Calls lateCalls;
    // Matching on the prefix "late." keeps the label apart from the step name: "switch.late" is
    // left out.
    for (const std::string& c : calls)
        if (c.rfind("late.", 0) == 0) lateCalls.push_back(c);
    // Activated during frame steps: it starts before its first late step, and its
    // first frame step comes in the next frame.
    EXPECT_EQ(lateCalls, (Calls{"late.wake", "late.enable", "late.start", "late.late", "late.frame",
                                "late.late"}));
}

// Switching off a component differs from switching off its object: the wake-up step still comes at
// load, and only enable, start and the per-frame steps are held back.
TEST(StepOrder, DisabledComponentWakesAtLoadButEnablesAndStartsOnlyWhenEnabled) {
    Calls calls;
    test::EngineFixture f;
    Recorder* r = nullptr;
    f.loadScene("Yard", [&](Scene& s) {
        r = &s.createObject("A").add<Recorder>(calls, "a");
        r->setEnabled(false);
    });
    f.runFrames(2);
    EXPECT_EQ(calls, (Calls{"a.wake"}));
    // The enable step follows at once and the start step comes with the next frame. No second
    // wake-up is given.
    r->setEnabled(true);
    f.runFrames(1);
    EXPECT_EQ(calls, (Calls{"a.wake", "a.enable", "a.start", "a.frame", "a.late"}));
}

// The component is switched off from inside its own wake-up step, before the enable step was due.
// Since it was never enabled, no disable step may follow either: the two come in pairs.
TEST(StepOrder, WakeUpStepThatSwitchesItsComponentOffGetsNoEnableOrDisable) {
    Calls calls;
    test::EngineFixture f;
    Recorder* r = nullptr;
    f.loadScene("Yard", [&](Scene& s) {
        r = &s.createObject("A").add<Recorder>(calls, "a");
        r->onWake = [](Recorder& self) { self.setEnabled(false); };
    });
    f.runFrames(1);
    EXPECT_EQ(calls, (Calls{"a.wake"}));
    // Switching it on later continues where it stopped, with enable and start but no new wake-up.
    r->setEnabled(true);
    f.runFrames(1);
    EXPECT_EQ(calls, (Calls{"a.wake", "a.enable", "a.start", "a.frame", "a.late"}));
}

// Each disable step creates an object while the ending scene is going through its objects, so
// their number grows during that pass. All eight recorders share the label "a", and the count of 8
// shows that none was skipped or visited twice. Debris has no recorder and adds nothing to the
// count.
TEST(StepOrder, DisableStepsMayCreateObjectsWhileTheSceneEnds) {
    Calls calls;
    test::EngineFixture f;
    f.addScene("Empty", [](Scene&) {});
    f.loadScene("Yard", [&](Scene& s) {
        for (int i = 0; i < 8; ++i) {
            Recorder& r = s.createObject("A" + std::to_string(i)).add<Recorder>(calls, "a");
            r.onDisable = [](Recorder& self) { self.scene().createObject("Debris"); };
        }
    });
    f.engine.loadSceneNow("Empty");
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "a.disable"), 8);
}

// Parent P carries p; its child C carries c. Each case acts on the loaded,
// started scene and lists the steps that follow.
struct HierarchyCase {
    const char* name;
    // Gets both recorders directly, so a case can switch a component as well as its object.
    std::function<void(Scene&, Recorder& p, Recorder& c)> act;
    Calls expected;
    // What the child's own active flag should be afterwards. It is false only in the case that
    // switches the child itself off; changes to its parent must leave it alone.
    bool childActiveSelf = true;
};

// A component gets enable or disable only when its effective state changes, which depends on its
// own flag, its object's flag and those of all parents. The cases change one or more of these and
// list the steps in order, parent before child in both directions.
TEST(StepOrder, EnableAndDisableFollowEveryChangeOfEnabledInHierarchy) {
    // The objects are looked up when a case runs, because the table is built before any scene
    // exists.
    auto P = [](Scene& s) { return s.findObject("P"); };
    auto C = [](Scene& s) { return s.findObject("C"); };
    const HierarchyCase cases[] = {
        {"deactivate parent",
         [&](Scene& s, Recorder&, Recorder&) { P(s)->setActive(false); },
         {"p.disable", "c.disable"}},
        {"deactivate and reactivate parent",
         [&](Scene& s, Recorder&, Recorder&) {
             P(s)->setActive(false);
             P(s)->setActive(true);
         },
         {"p.disable", "c.disable", "p.enable", "c.enable"}},
        {"inactive child stays off through its parent",
         [&](Scene& s, Recorder&, Recorder&) {
             // The child is already off when its parent goes off, so it gets one disable step, not
             // two. Its own flag then keeps it off when the parent returns.
             C(s)->setActive(false);
             P(s)->setActive(false);
             P(s)->setActive(true);
         },
         {"c.disable", "p.disable", "p.enable"},
         false},
        {"disabled component stays off through its object",
         [&](Scene& s, Recorder&, Recorder& c) {
             // The same holds for the component's flag: the object comes back with its parent, but
             // the component stays disabled and gets no enable step.
             c.setEnabled(false);
             P(s)->setActive(false);
             P(s)->setActive(true);
         },
         {"c.disable", "p.disable", "p.enable"}},
        {"repeated writes change nothing",
         [&](Scene& s, Recorder& p, Recorder&) {
             P(s)->setActive(true);
             p.setEnabled(true);
         },
         {}},
        {"component toggled",
         [&](Scene&, Recorder& p, Recorder&) {
             p.setEnabled(false);
             p.setEnabled(true);
         },
         {"p.disable", "p.enable"}},
        {"child moved under an inactive root",
         [&](Scene& s, Recorder&, Recorder&) {
             // The child's own flag stays true, yet under an inactive parent it is no longer
             // active in the hierarchy. The disable step has to come from setParent, as nothing
             // else touches the child.
             SceneObject& off = s.createObject("Off");
             off.setActive(false);
             C(s)->setParent(&off);
         },
         {"c.disable"}},
        {"scene unloaded",
         [&](Scene& s, Recorder&, Recorder&) { s.engine().loadSceneNow("Empty"); },
         {"p.disable", "c.disable"}},
    };
    for (const HierarchyCase& tc : cases) {
        SCOPED_TRACE(tc.name);
        Calls calls;
        test::EngineFixture f;
        Recorder* p = nullptr;
        Recorder* c = nullptr;
        f.addScene("Empty", [](Scene&) {});
        Scene& s = f.loadScene("Yard", [&](Scene& sc) {
            SceneObject& parent = sc.createObject("P");
            p = &parent.add<Recorder>(calls, "p");
            c = &sc.createObject("C", &parent).add<Recorder>(calls, "c");
        });
        // One frame gets the start steps out of the way, and clearing the list leaves only what
        // the case itself causes.
        f.runFrames(1);
        calls.clear();
        tc.act(s, *p, *c);
        // No frame runs between the action and this check, so the steps have to be delivered
        // inside the call that changes the state.
        EXPECT_EQ(calls, tc.expected);
        // After the unload case the Yard scene is gone and the reference s must not be used, so
        // the flag is checked only while the scene still exists.
        if (f.engine.scene("Yard")) {
            EXPECT_EQ(s.findObject("C")->activeSelf(), tc.childActiveSelf)
                << "each child keeps its own flag";
        }
    }
}

// Switching the parent off is enough to silence the child, whose own flag remains true. The two
// flags are read separately at the end because only activeInHierarchy takes the parents into
// account.
TEST(StepOrder, InactiveObjectsGetNoFrameOrLateSteps) {
    Calls calls;
    test::EngineFixture f;
    Scene& s = f.loadScene("Yard", [&](Scene& sc) {
        SceneObject& parent = sc.createObject("P");
        parent.add<Recorder>(calls, "p");
        sc.createObject("C", &parent).add<Recorder>(calls, "c");
    });
    f.runFrames(1);
    s.findObject("P")->setActive(false);
    // Cleared after the switch so that the disable steps do not hide whether frame or late steps
    // still arrive.
    calls.clear();
    f.runFrames(5);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(s.findObject("C")->activeSelf());
    EXPECT_FALSE(s.findObject("C")->activeInHierarchy());
}

// Destroys its target in its frame step and notes what it sees right after.
struct Demolisher : Component {
    static constexpr const char* kindName = "Demolisher";
    void frameStep() override {
        // The step runs again in later frames, when the target has already been destroyed, so the
        // work is done only once.
        if (done) return;
        done = true;
        // This only requests the destruction. The lines below record that the target is still
        // alive and still found by name until the step returns.
        target->destroy();
        aliveAfterDestroy = isAlive(target);
        foundAfterDestroy = scene().findObject(target->name()) == target;
        target->setLocalPosition({1, 2, 3});  // still usable in the same step
    }
    SceneObject* target = nullptr;
    bool done = false;
    bool aliveAfterDestroy = false;
    bool foundAfterDestroy = false;
};

// The crane is created first, so its frame step comes before the wagon's. Destruction takes the
// child along: the axle is gone as well, and both get a disable step.
TEST(Destruction, TakesEffectWhenTheStepReturns) {
    Calls calls;
    test::EngineFixture f;
    Demolisher* d = nullptr;
    Scene& s = f.loadScene("Yard", [&](Scene& sc) {
        d = &sc.createObject("Crane").add<Demolisher>();
        SceneObject& depot = sc.createObject("Depot");
        d->target = &sc.createObject("Wagon", &depot);
        d->target->add<Recorder>(calls, "wagon");
        sc.createObject("Axle", d->target).add<Recorder>(calls, "axle");
    });
    // Kept in a local because the scene no longer finds the wagon by name once it is destroyed.
    SceneObject* wagon = d->target;
    f.runFrames(1);
    EXPECT_TRUE(d->aliveAfterDestroy);
    EXPECT_TRUE(d->foundAfterDestroy);
    EXPECT_FALSE(isAlive(wagon));
    EXPECT_FALSE(isAlive(wagon->child(0)));
    EXPECT_EQ(s.findObject("Wagon"), nullptr);
    EXPECT_EQ(s.findObject("Axle"), nullptr);
    // The parent has to lose its entry too, or it would go on listing a destroyed child.
    EXPECT_EQ(s.findObject("Depot")->childCount(), 0u);
    // The wagon and its axle come after the crane in hierarchy order: their
    // frame steps in that frame fall after the destruction and do not run.
    EXPECT_FALSE(has(calls, "wagon.frame"));
    EXPECT_TRUE(has(calls, "wagon.disable"));
    EXPECT_TRUE(has(calls, "axle.disable"));
    calls.clear();
    f.runFrames(2);
    EXPECT_TRUE(calls.empty());
}

// Two kinds of one name.
struct FirstOfAName : Component {
    // The same text as in the next type on purpose: a lookup by name cannot tell the two apart,
    // while their C++ types can.
    static constexpr const char* kindName = "Shared";
};
struct SecondOfAName : Component {
    static constexpr const char* kindName = "Shared";
};

// The structure version is what keeps an answer of findObject valid: every
// change that can alter an answer moves it, placing and switching do not.
TEST(Scene, StructureVersionMovesWithEveryChangeFindObjectSees) {
    struct Case {
        const char* name;
        std::function<void(Scene&)> act;
        // Whether the version is expected to change. It is compared only for being different, so
        // one action may move it more than once.
        bool moves;
    };
    const std::vector<Case> cases = {
        {"object created", [](Scene& s) { s.createObject("Wagon"); }, true},
        {"object renamed", [](Scene& s) { s.findObject("Coach")->rename("Wagon"); }, true},
        {"object moved to another parent",
         [](Scene& s) { s.findObject("Coach")->setParent(s.findObject("Depot")); }, true},
        {"object destroyed",
         [](Scene& s) {
             // Destruction is deferred and no step is running here, so the flush is needed for it
             // to take effect before the version is read.
             s.findObject("Wagon")->destroy();
             s.flushDestroyed();
         },
         true},
        {"object placed",
         [](Scene& s) {
             s.findObject("Wagon")->setLocalPosition({1, 2, 3});
         },
         false},
        {"object switched off", [](Scene& s) { s.findObject("Wagon")->setActive(false); }, false},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        test::EngineFixture f;
        Scene& s = f.loadScene("Yard", [](Scene& sc) {
            SceneObject& depot = sc.createObject("Depot");
            sc.createObject("Wagon", &depot);
            sc.createObject("Coach");
        });
        const SceneObject* before = s.findObject("Wagon");
        const std::uint64_t version = s.structureVersion();
        tc.act(s);
        EXPECT_EQ(s.structureVersion() != version, tc.moves);
        // This check does not rely on the table: whatever the row says, a different answer for
        // "Wagon" with an unchanged version would let a remembered result go stale.
        if (s.findObject("Wagon") != before) {
            EXPECT_NE(s.structureVersion(), version) << "a changed answer moves the version";
        }
    }
}

// Registering the second type must neither replace the first nor be refused. The comparisons are
// by address, so the entry returned for the first type also has to stay in place when another is
// added, and adding it again returns that same entry.
TEST(Kinds, TwoKindsOfOneNameBothStayRegistered) {
    test::EngineFixture f;
    KindRegistry& kinds = f.engine.kinds();
    const KindInfo& first = kinds.add<FirstOfAName>();
    const KindInfo& second = kinds.add<SecondOfAName>();
    EXPECT_EQ(kinds.find("Shared"), &first) << "lookups by name find the first";
    EXPECT_EQ(kinds.find(typeid(SecondOfAName)), &second);
    EXPECT_EQ(second.name, "Shared");
    EXPECT_TRUE(second.create);
    EXPECT_EQ(&kinds.add<FirstOfAName>(), &first) << "registered once";
}

// Starts a sequence in its start step that writes to the trace over time.
struct SignalBox : Component {
    static constexpr const char* kindName = "SignalBox";
    // Ties the name "cycle" to the method, which is how the startSequence call below finds it.
    static void describe(KindBuilder<SignalBox>& k) { k.sequence("cycle", &SignalBox::cycle); }
    void startStep() override {
        activate(scene().findObject("Lamp"));
        startSequence("cycle");
    }
    // The part before the wait runs inside startSequence, so the fill is traced in the same frame
    // as the start. The rest follows 0.5 seconds later, 30 frames at 60 fps, with the lamp traced
    // before the component itself.
    TimedSequence cycle() {
        scene().findObject("Gauge")->find<Image>()->setFillAmount(0.5f);
        co_await wait(0.5);
        deactivate(scene().findObject("Lamp"));
        setEnabled(false);
    }
};

// Nine frames plus the one that ends with the load make 10, so Yard's first frame is 11, at 1/60 =
// 0.017 seconds of scene time. The wait ends 30 frames later in frame 41, at 31/60 = 0.517. The
// frame number runs on across scenes while the time begins anew.
TEST(Trace, SmallScenarioInOrderWithFrameTimeSceneKindAndObject) {
    test::EngineFixture f;
    f.addScene("Yard", [](Scene& s) {
        s.createObject("Lamp").setActive(false);
        s.createObject("Gauge").add<Image>();
        s.createObject("Box").add<SignalBox>();
    });
    f.loadScene("Menu", [](Scene&) {});
    f.runFrames(9);
    // Unlike loadSceneNow, this only asks for the load, which takes place at the end of the next
    // frame.
    f.engine.loadScene("Yard");
    f.runFrames(1);  // frame 10 ends with the load
    // Drops the events of Menu and of the load, so the list begins with Yard's first own frame.
    f.events.clear();
    f.runSeconds(1.0);

    std::vector<std::string> lines;
    for (const test::RecordedEvent& e : f.events) lines.push_back(e.json);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"frame":11,"t":0.017,"scene":"Yard","kind":"activate","object":"Lamp","value":null})",
            R"({"frame":11,"t":0.017,"scene":"Yard","kind":"sequence-start","object":"Box/SignalBox","value":"cycle"})",
            R"({"frame":11,"t":0.017,"scene":"Yard","kind":"fill","object":"Gauge","value":0.5})",
            R"({"frame":41,"t":0.517,"scene":"Yard","kind":"deactivate","object":"Lamp","value":null})",
            R"({"frame":41,"t":0.517,"scene":"Yard","kind":"disable","object":"Box/SignalBox","value":null})",
        }));
}

// After 30 frames in Menu the load ends frame 31. What the scene sets while it is being built,
// here the sky, is traced before "scene-start", and both carry time 0 of the new scene.
TEST(Trace, SceneStartIsAtTimeZeroOfTheScene) {
    test::EngineFixture f;
    f.addScene("Yard", [](Scene& s) { s.setSkyMaterial("Dusk"); });
    f.loadScene("Menu", [](Scene&) {});
    f.runFrames(30);
    f.engine.loadScene("Yard");
    // Cleared before the frame that performs the load, since the events of the load are the ones
    // examined here.
    f.events.clear();
    f.runFrames(1);
    std::vector<std::string> lines;
    for (const test::RecordedEvent& e : f.events) lines.push_back(e.json);
    EXPECT_EQ(
        lines,
        (std::vector<std::string>{
            R"({"frame":31,"t":0.000,"scene":"Yard","kind":"sky","object":"","value":"Dusk"})",
            R"({"frame":31,"t":0.000,"scene":"Yard","kind":"scene-start","object":"","value":"Yard"})",
        }));
    // Calling back() on an empty vector is undefined, so the test has to stop here if nothing was
    // recorded.
    ASSERT_FALSE(f.events.empty());
    EXPECT_EQ(f.events.back().scene, "Yard");
    EXPECT_EQ(f.events.back().frame, 31);
}

}  // namespace
}  // namespace ts
