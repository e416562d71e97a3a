// The progress-bar loader in splash mode and in load mode.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "frontend_fixture.h"
#include "game/frontend/progress_math.h"
#include "game/frontend/smooth_loader.h"
#include "platform/ui/slider.h"

namespace ts::test {
namespace {

// What the loader and its load showed at the end of each physics step.
struct StepRecord {
    float bar;
    // False also before any load has started, because the probe counts a missing load as a closed
    // gate.
    bool gateOpen;
};

// Runs after the loader in every physics step and records its state. With
// closeGateOnce it shuts the gate the first time it finds it open, as if
// something else had closed it.
class GateProbe : public Component {
  public:
    static constexpr const char* kindName = "GateProbe";
    SmoothLoader* loader = nullptr;
    std::vector<StepRecord>* steps = nullptr;
    bool closeGateOnce = false;

    // Uses loader and steps without a null check, so both must be set before the first physics
    // step runs.
    void physicsStep() override {
        PendingLoad* load = loader->loadOperation;
        bool open = load && load->activationAllowed();
        // Recorded before the gate is shut below, so the step in which the probe closes it still
        // counts as an open one.
        steps->push_back({loader->currentValue, open});
        if (open && closeGateOnce) {
            // Clearing the flag afterwards limits this to one closing. Otherwise the gate would be
            // shut again each time the loader reopened it.
            load->allowActivation(false);
            closeGateOnce = false;
        }
    }
};

struct LoaderScene {
    SmoothLoader* loader = nullptr;
    Slider* bar = nullptr;
    SceneObject* panel = nullptr;
};

// The returned pointers refer to objects that live in the scene, so they must not be used once a
// load has replaced that scene.
LoaderScene buildLoader(Scene& s, bool splash, float speed, int sceneIndex) {
    LoaderScene out;
    out.panel = &s.createObject("panelToActive");
    // The panel starts hidden, so showing it is a change that leaves an "activate panelToActive"
    // event in the trace.
    out.panel->setActive(false);
    out.bar = &s.createObject("bar").add<Slider>();
    out.loader = &s.createObject("loader").add<SmoothLoader>();
    out.loader->splashScreen = splash;
    out.loader->progressBar = out.bar;
    out.loader->panelToActive = out.panel;
    out.loader->sceneIndex = sceneIndex;
    out.loader->progressAnimationMultiplier = speed;
    return out;
}

// The bar values written from `from` on.
std::vector<double> barValues(const FrontendEngine& fx, std::size_t from) {
    std::vector<double> out;
    for (std::size_t i = from; i < fx.events.size(); ++i)
        if (fx.events[i].kind == TraceKind::SliderValue && fx.events[i].object == "bar")
            out.push_back(std::get<double>(fx.events[i].value));
    return out;
}

TEST(ProgressMath, MoveTowardsLandsExactlyOnTheTargetWithinOneStep) {
    // 0.998 + 0.005 would be 1.003, past the target, so the step is cut short and the result must
    // equal 1 exactly, not nearly.
    EXPECT_EQ(moveTowards(0.998f, 1.0f, 0.005f), 1.0f);
    EXPECT_EQ(moveTowards(0.5f, 0.5f, 0.005f), 0.5f);
    EXPECT_FLOAT_EQ(moveTowards(0.5f, 1.0f, 0.005f), 0.505f);
    EXPECT_FLOAT_EQ(moveTowards(0.5f, 0.0f, 0.005f), 0.495f);
    // A step of zero must leave the value alone, even far from the target.
    EXPECT_EQ(moveTowards(0.2f, 1.0f, 0.0f), 0.2f);
}

TEST(ProgressMath, ApproximatelyEqualIsRelativeWithATinyFloor) {
    EXPECT_TRUE(approximatelyEqual(1.0f, 1.0f));
    // A gap of 5e-7 at 1 is still equal, while the 0.001 below is not, so the relative tolerance
    // lies between the two.
    EXPECT_TRUE(approximatelyEqual(1.0f, 1.0f + 5e-7f));
    EXPECT_FALSE(approximatelyEqual(1.0f, 0.999f));
    EXPECT_FALSE(approximatelyEqual(0.995f, 1.0f));
    EXPECT_TRUE(approximatelyEqual(0.0f, 0.0f));
    // Next to zero a relative tolerance shrinks to nothing and only the floor is left, which has
    // to be smaller than 1e-30.
    EXPECT_FALSE(approximatelyEqual(0.0f, 1e-30f));
}

// Fill time and number of physics steps by mode and speed: the bar moves
// speed × 0.02 per step, so 1 / that many steps of 0.02 s.
TEST(SmoothLoader, FillsAtItsSpeedInBothModes) {
    struct Case {
        bool splash;
        float speed;
        double seconds;
        // Speed 0.25 moves the bar 0.25 × 0.02 = 0.005 per step, which makes 200 steps or 4 s.
        // Speed 1 moves it 0.02, which makes 50 steps or 1 s.
        std::size_t steps;
    };
    for (Case c : {Case{true, 0.25f, 4.0, 200}, Case{true, 1.0f, 1.0, 50},
                   Case{false, 0.25f, 4.0, 200}, Case{false, 1.0f, 1.0, 50}}) {
        SCOPED_TRACE(std::string(c.splash ? "splash" : "load") + " mode at speed " +
                     std::to_string(c.speed));
        FrontendEngine fx;
        int level = fx.addScene("Level", [](Scene&) {});
        LoaderScene ls;
        fx.loadScene("Loader", [&](Scene& s) { ls = buildLoader(s, c.splash, c.speed, level); });
        // Marked before the first frame, so the 0 that the start step writes is part of the
        // measured events.
        std::size_t from = fx.mark();
        fx.runSeconds(c.seconds + 1);

        const RecordedEvent* started = fx.find("slider-value bar 0", from);
        // The two modes end differently: splash mode shows the panel, load mode lets the new scene
        // start.
        const RecordedEvent* done =
            c.splash ? fx.find("activate panelToActive", from) : fx.find("scene-start Level", from);
        ASSERT_TRUE(started && done);
        double scaledSeconds = (done->frame - started->frame) / 60.0;
        // Frames last 1/60 s and physics steps 0.02 s, so the end can be seen up to one frame off
        // the exact time.
        EXPECT_NEAR(scaledSeconds, c.seconds, 1.0 / 60 + 1e-9);

        std::vector<double> bar = barValues(fx, from);
        ASSERT_EQ(bar.size(), 1 + c.steps) << "the start step's 0, then one value per step";
        // Summed steps may end a hair below 1, which already counts as full.
        EXPECT_NEAR(bar.back(), 1.0, 1e-6);
        // Together with the count this pins the step at which the bar fills: the value before the
        // last must still be visibly short of 1.
        EXPECT_LT(bar[bar.size() - 2], 1.0 - 1e-6) << "not full a step earlier";
        EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
        if (c.splash) {
            EXPECT_NE(fx.find("deactivate loader", from), nullptr);
            EXPECT_EQ(fx.eventsOf(TraceKind::SceneLoad).size(), 0u);
        }
    }
}

TEST(SmoothLoader, LoadModeOpensTheGateOnlyOnceTheBarIsFull) {
    FrontendEngine fx;
    int level = fx.addScene("Level", [](Scene&) {});
    std::vector<StepRecord> steps;
    LoaderScene ls;
    fx.loadScene("Loader", [&](Scene& s) {
        ls = buildLoader(s, false, 0.25f, level);
        GateProbe& probe = s.createObject("probe").add<GateProbe>();
        probe.loader = ls.loader;
        probe.steps = &steps;
    });
    fx.runSeconds(5);
    ASSERT_NE(fx.engine.scene("Level"), nullptr);
    ASSERT_FALSE(steps.empty());
    // The comparison works in both directions: an open gate at a partly filled bar fails, and so
    // does a closed gate at a full one.
    for (const StepRecord& r : steps)
        EXPECT_EQ(r.gateOpen, std::fabs(r.bar - 1.0f) < 1e-6f) << "bar " << r.bar;
    // Without this, a run in which the bar never filled and the gate never opened would pass the
    // loop above.
    EXPECT_TRUE(steps.back().gateOpen);
}

TEST(SmoothLoader, LoadModeReopensAGateThatWasClosedAgain) {
    FrontendEngine fx;
    int level = fx.addScene("Level", [](Scene&) {});
    std::vector<StepRecord> steps;
    fx.loadScene("Loader", [&](Scene& s) {
        LoaderScene ls = buildLoader(s, false, 1.0f, level);
        GateProbe& probe = s.createObject("probe").add<GateProbe>();
        probe.loader = ls.loader;
        probe.steps = &steps;
        probe.closeGateOnce = true;
    });
    fx.runSeconds(2);
    EXPECT_NE(fx.engine.scene("Level"), nullptr) << "the next step opened the gate again";
    std::size_t openSteps =
        std::count_if(steps.begin(), steps.end(), [](const StepRecord& r) { return r.gateOpen; });
    // One open step is the one the probe recorded just before closing the gate, so a second proves
    // that the loader opened it again.
    EXPECT_GE(openSteps, 2u);
}

// The load's progress advances once per frame, so one long frame of many
// physics steps sees it held at 0.45: the bar stops at 0.45 / 0.9.
TEST(SmoothLoader, ASlowLoadHoldsTheBarAtItsProgress) {
    EngineSettings settings;
    settings.loadFrames = 2;  // 0.45 after the first frame, 0.9 after the second
    // The 10 s frame below holds 10 / 0.02 = 500 physics steps, so the limit per frame has to be
    // at least that high.
    settings.maxPhysicsStepsPerFrame = 1000;
    FrontendEngine fx(settings);
    int level = fx.addScene("Level", [](Scene&) {});
    LoaderScene ls;
    fx.loadScene("Loader", [&](Scene& s) { ls = buildLoader(s, false, 0.25f, level); });
    // 1 ms is shorter than a physics step of 0.02 s, so the load gets its first progress while the
    // bar has not moved.
    fx.engine.runFrame(0.001);  // start step and load; no physics step yet
    ASSERT_NE(ls.loader->loadOperation, nullptr);
    ASSERT_EQ(ls.loader->loadOperation->progress(), 0.45f);

    std::size_t from = fx.mark();
    fx.engine.runFrame(10.0);  // 500 physics steps at a progress of 0.45
    std::vector<double> bar = barValues(fx, from);
    // At 0.005 per step the bar reaches 0.5 after 100 steps. The other 400 write the same value
    // again, which is the hold being tested.
    ASSERT_EQ(bar.size(), 500u);
    EXPECT_EQ(*std::max_element(bar.begin(), bar.end()), 0.5);
    EXPECT_EQ(bar.back(), 0.5);
    EXPECT_EQ(ls.loader->targetValue, 0.5f);
    // The flag is already set while the load is only half done and its gate is shut, so it does
    // not mean that the new scene is ready.
    EXPECT_TRUE(ls.loader->isLoaded);
    EXPECT_FALSE(ls.loader->loadOperation->activationAllowed());
    EXPECT_EQ(fx.engine.scene("Level"), nullptr);

    // Ready now (0.9): the bar goes on from 0.5 and the scene comes 2 s later.
    from = fx.mark();
    // The remaining 0.5 takes 100 steps of 0.005, or 2 s. The extra 0.1 s leaves room for the
    // scene to start.
    fx.runSeconds(2.1);
    const RecordedEvent* levelStart = fx.find("scene-start Level", from);
    ASSERT_NE(levelStart, nullptr);
    // Exactly 100 values also show that the bar is not written again after it has filled.
    EXPECT_EQ(barValues(fx, from).size(), 100u);
}

TEST(SmoothLoader, AFinishedSplashLoaderActivatedAgainShowsThePanelAtItsFirstStep) {
    FrontendEngine fx;
    LoaderScene ls;
    fx.loadScene("Splash", [&](Scene& s) { ls = buildLoader(s, true, 1.0f, 0); });
    fx.runSeconds(1.5);
    ASSERT_FALSE(ls.loader->object().activeSelf());
    // Hidden again by hand, so the second run has to show the panel itself to produce the event
    // expected below.
    ls.panel->setActive(false);

    std::size_t from = fx.mark();
    ls.loader->object().setActive(true);
    fx.runSeconds(0.1);
    // No "slider-value bar 0" appears: the start step does not run a second time and the bar keeps
    // its full value. The first physics step therefore finishes at once, and the exact list shows
    // that it does so only once.
    EXPECT_EQ(
        fx.linesSince(from, {TraceKind::SliderValue, TraceKind::Activate, TraceKind::Deactivate}),
        (std::vector<std::string>{"activate loader", "slider-value bar 1", "activate panelToActive",
                                  "deactivate loader"}));
}

TEST(SmoothLoader, StartsOnlyWhenItsObjectIsFirstActivated) {
    FrontendEngine fx;
    int level = fx.addScene("Level", [](Scene&) {});
    LoaderScene ls;
    fx.loadScene("Menu", [&](Scene& s) {
        ls = buildLoader(s, false, 0.25f, level);
        // Deactivated while the scene is still being built, before its first frame could run the
        // loader's start step.
        ls.loader->object().setActive(false);
    });
    fx.runSeconds(1);
    EXPECT_TRUE(fx.eventsOf(TraceKind::SceneLoad).empty());
    ls.loader->object().setActive(true);
    fx.runFrames(1);
    // Read from the beginning of the trace, so it proves one load in total, not merely one since
    // the activation.
    EXPECT_EQ(fx.linesSince(0, {TraceKind::SceneLoad}),
              (std::vector<std::string>{"scene-load #0"}));
}

}  // namespace
}  // namespace ts::test
