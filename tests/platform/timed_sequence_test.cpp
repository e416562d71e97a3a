// Timed sequences and delayed calls: when their steps run, how they stop, and
// that they end with their scene.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/scene.h"
#include "platform/time/timed_sequence.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// What the sequences of a Timetable did, kept outside the scene so that it
// can be read after the scene has ended.
struct Log {
    // Each entry has the form label:what@frame, such as "a:begin@3", so one comparison checks the
    // component, the step, the frame and the order.
    std::vector<std::string> notes;
    int guardsAlive = 0;
    int guardsDestroyed = 0;
};

// A local of a sequence whose lifetime the log counts.
struct Guard {
    // A coroutine's locals live in its frame, so the destructor runs when the sequence finishes or
    // when it is destroyed while waiting. That makes the two counters show whether a stopped run
    // was really released.
    explicit Guard(Log& l) : log(&l) { ++log->guardsAlive; }
    ~Guard() {
        --log->guardsAlive;
        ++log->guardsDestroyed;
    }
    // A copy would lower the count without having raised it, so copying is ruled out.
    Guard(const Guard&) = delete;
    Guard& operator=(const Guard&) = delete;
    Log* log;
};

// The component under test. Its sequences are coroutines that note each step, and the tests set
// the public fields before starting one by name.
struct Timetable : Component {
    static constexpr const char* kindName = "Timetable";
    // Only what is started, stopped or called by name is registered. The methods inner, instant
    // and stopper are missing here because other sequences await them directly.
    static void describe(KindBuilder<Timetable>& k) {
        k.sequence("wait", &Timetable::waitOnce)
            .sequence("real", &Timetable::waitRealOnce)
            .sequence("ticker", &Timetable::ticker)
            .sequence("other", &Timetable::otherTicker)
            .sequence("selfStop", &Timetable::selfStop)
            .sequence("selfStopLater", &Timetable::selfStopLater)
            .sequence("demolish", &Timetable::demolish)
            .sequence("check", &Timetable::check)
            .sequence("outer", &Timetable::outer)
            .sequence("selfStopInner", &Timetable::selfStopInner)
            .operation("ping", &Timetable::ping);
    }
    // The log is borrowed and is written to even while sequences are being destroyed, so it has to
    // outlive the component.
    Timetable(Log& log, std::string label) : log_(&log), label_(std::move(label)) {}

    // Starts `startName` in its frame step of frame `startFrame`.
    void frameStep() override {
        // The exact comparison starts the sequence once, from within a frame. With the default
        // startFrame of -1 it never starts, since frames count up from 0.
        if (engine().frame() == startFrame) startSequence(startName);
    }

    void note(const std::string& what) {
        log_->notes.push_back(label_ + ":" + what + "@" + std::to_string(engine().frame()));
    }

    TimedSequence waitOnce() {
        note("begin");
        // The field is read when this line runs, so a later change to seconds doesn't move a wait
        // that has already begun.
        co_await wait(seconds);
        note("end");
    }
    TimedSequence waitRealOnce() {
        note("begin-real");
        co_await waitReal(seconds);
        note("end-real");
    }
    // Never ends by itself. Its guard is released only when the run is stopped or its component
    // goes away, which the stopping tests rely on.
    TimedSequence ticker() {
        Guard g(*log_);
        for (;;) {
            note("tick");
            co_await wait(0);
        }
    }
    // Has no guard, so guardsAlive counts only the ticker runs when both are active.
    TimedSequence otherTicker() {
        for (;;) {
            note("other");
            co_await wait(0);
        }
    }
    TimedSequence selfStop() {
        Guard g(*log_);
        note("a");
        // The run can't be torn down while its own code is executing. The stop takes effect at the
        // next wait, so "b" is still noted and "c" is not.
        stopSequence("selfStop");
        note("b");
        co_await wait(0.1);
        note("c");
    }
    // The same stop, but made after a wait, when the step is run by the scheduler and not by the
    // starting call.
    TimedSequence selfStopLater() {
        Guard g(*log_);
        note("a");
        co_await wait(0.1);
        stopSequence("selfStopLater");
        note("b");
        co_await wait(0.1);
        note("c");
    }
    // Destroys `target` after a wait and notes whether it is alive right after.
    TimedSequence demolish() {
        co_await wait(seconds);
        target->destroy();
        // Written in the same step as the destroy call, when the object still counts as alive.
        note(isAlive(target) ? "alive" : "gone");
    }
    TimedSequence check() {
        co_await wait(seconds);
        note(isAlive(target) ? "sees alive" : "sees gone");
    }
    // Awaits `inner` between steps of its own; the inner one awaits another
    // sequence that has no wait, then one that waits, after `seconds`.
    TimedSequence outer() {
        Guard g(*log_);
        note("outer-begin");
        co_await inner("x", seconds);
        note("outer-between");
        co_await wait(0.1);
        co_await inner("y", 0);
        note("outer-end");
    }
    // The name is taken by value, so the coroutine's frame holds its own copy for the notes
    // written after the waits.
    TimedSequence inner(std::string name, double first) {
        Guard g(*log_);
        note(name + "-begin");
        co_await instant(name);
        co_await wait(first);
        note(name + "-middle");
        co_await wait(0.1);
        note(name + "-end");
    }
    TimedSequence instant(std::string name) {
        note(name + "-instant");
        // Without this the body would have no coroutine keyword and would be an ordinary function
        // that returns nothing.
        co_return;
    }
    // Stops its own name from inside an awaited sequence.
    TimedSequence selfStopInner() {
        Guard g(*log_);
        co_await stopper();
        // Must not be reached: by the time the awaited sequence could hand back control, the run
        // has been stopped.
        note("after-stopper");
    }
    TimedSequence stopper() {
        Guard g(*log_);
        co_await wait(0.1);
        // Names the outer sequence, the one that was started; stopper itself has no registered
        // name.
        stopSequence("selfStopInner");
        note("stopping");
        co_await wait(0.1);
        note("never");
    }
    void ping() { note("ping"); }
    SceneObject* target = nullptr;

    double seconds = 0;
    std::int64_t startFrame = -1;
    std::string startName;

  private:
    Log* log_;
    std::string label_;
};

// The log is declared before the engine fixture and is therefore destroyed after it, so guards and
// components that end with the engine can still write to it.
struct Stage {
    Log log;
    test::EngineFixture f;
    Timetable* a = nullptr;
    Timetable* b = nullptr;
    Scene* scene = nullptr;

    Stage() {
        // An empty second scene, registered up front so that tests can unload "Yard" by switching
        // to it.
        f.addScene("Other", [](Scene&) {});
        // The build function fills in a and b while the scene loads, so both can be used as soon
        // as the constructor is done.
        scene = &f.loadScene("Yard", [this](Scene& s) {
            a = &s.createObject("A").add<Timetable>(log, "a");
            b = &s.createObject("B").add<Timetable>(log, "b");
        });
    }
    std::size_t count(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& s : log.notes)
            if (s.rfind(prefix, 0) == 0) ++n;
        return n;
    }
};

// No frame runs between the start and the check, so the note can only come from the call itself.
// After three frames the counter stands at 3.
TEST(TimedSequence, FirstStepRunsInsideTheStartingCall) {
    Stage st;
    st.f.runFrames(3);
    st.a->seconds = 1;
    st.a->startSequence("wait");
    EXPECT_EQ(st.log.notes, (std::vector<std::string>{"a:begin@3"}));
    EXPECT_EQ(st.scene->scheduler().runCount(st.a, "wait"), 1u);
}

TEST(TimedSequence, WaitResumesInTheFirstFrameAtOrAfterItsTime) {
    struct Case {
        double seconds;
        int frames;  // after the starting frame, at 60 frames a second
    };
    // At 60 frames a second, 0.02 s is 1.2 frames and so resumes after 2, while 0.01 s is 0.6 and
    // resumes after 1. Waits of whole frames, such as 0.1 s for 6, must not slip to the next frame
    // through rounding.
    const Case cases[] = {{1.5, 90}, {0.5, 30},     {0.1, 6},  {0.02, 2},
                          {0.01, 1}, {1.0 / 60, 1}, {3.3, 198}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        Stage st;
        st.a->seconds = c.seconds;
        st.a->startFrame = 10;
        st.a->startName = "wait";
        // Stops one frame short of the due time, so the first check catches an early resume and
        // the single frame after it a late one.
        st.f.runFrames(10 + c.frames - 1);
        EXPECT_EQ(st.log.notes, (std::vector<std::string>{"a:begin@10"})) << "not earlier";
        st.f.runFrames(1);
        EXPECT_EQ(st.log.notes, (std::vector<std::string>{
                                    "a:begin@10", "a:end@" + std::to_string(10 + c.frames)}))
            << "not later";
    }
}

TEST(TimedSequence, ZeroWaitResumesInTheNextFrameNeverTheSameOne) {
    Stage st;
    st.a->startFrame = 2;
    st.a->startName = "ticker";
    st.f.runFrames(4);
    // Frame 4 is already over, so this first tick is noted as frame 4 and the next one comes in
    // frame 5, just as for a start within a frame.
    st.b->startSequence("ticker");  // between frames
    st.f.runFrames(2);
    EXPECT_EQ(st.log.notes,
              (std::vector<std::string>{"a:tick@2", "a:tick@3", "a:tick@4", "b:tick@4", "a:tick@5",
                                        "b:tick@5", "a:tick@6", "b:tick@6"}));
}

TEST(TimedSequence, RunsOfOneNameRunIndependently) {
    Stage st;
    st.f.runFrames(10);
    st.a->seconds = 0.5;
    st.a->startSequence("wait");  // due at frame 40
    st.f.runFrames(10);
    // The first run keeps its 0.5 s and ends at 10 + 30 = 40. The second ends at 20 + 15 = 35, so
    // the one started later finishes first.
    st.a->seconds = 0.25;
    st.a->startSequence("wait");  // due at frame 35
    EXPECT_EQ(st.scene->scheduler().runCount(st.a, "wait"), 2u);
    st.f.runFrames(30);
    EXPECT_EQ(st.log.notes,
              (std::vector<std::string>{"a:begin@10", "a:begin@20", "a:end@35", "a:end@40"}));
    EXPECT_EQ(st.scene->scheduler().runCount(), 0u);
}

TEST(TimedSequence, StopByNameEndsEveryRunOfThatNameOnThatComponentOnly) {
    Stage st;
    st.a->startSequence("ticker");
    st.a->startSequence("ticker");
    st.a->startSequence("other");
    st.b->startSequence("ticker");
    st.f.runFrames(1);
    st.a->stopSequence("ticker");
    // Three ticker runs were started, two on a and one on b, so one guard remains. No frame has
    // run since the stop, so the locals went away within that call.
    EXPECT_EQ(st.log.guardsAlive, 1) << "the locals of the stopped runs are destroyed";
    SequenceScheduler& sch = st.scene->scheduler();
    EXPECT_EQ(sch.runCount(st.a, "ticker"), 0u);
    EXPECT_EQ(sch.runCount(st.a, "other"), 1u);
    EXPECT_EQ(sch.runCount(st.b, "ticker"), 1u);
    st.log.notes.clear();
    st.f.runFrames(2);
    EXPECT_EQ(st.log.notes,
              (std::vector<std::string>{"a:other@2", "b:tick@2", "a:other@3", "b:tick@3"}));
}

TEST(TimedSequence, DelayedCallRunsOnTimeAndSurvivesStopByName) {
    Stage st;
    st.f.runFrames(10);
    st.a->callLater("ping", 0.5);
    st.a->callLater("ping", 0);
    // The name matches an operation and not a sequence, so both pending calls stay: one due in
    // frame 11, the other at 10 + 30 = 40.
    st.a->stopSequence("ping");
    EXPECT_EQ(st.scene->scheduler().pendingCallCount(), 2u);
    st.f.runFrames(40);
    EXPECT_EQ(st.log.notes, (std::vector<std::string>{"a:ping@11", "a:ping@40"}));
    EXPECT_EQ(st.scene->scheduler().pendingCallCount(), 0u);
}

TEST(TimedSequence, DelayedCallToAnUnknownOperationIsLogged) {
    Stage st;
    st.a->callLater("pong", 0.1);
    // The unknown name is turned down by the call itself: nothing is queued, and the log line is
    // there before any frame has run.
    EXPECT_EQ(st.scene->scheduler().pendingCallCount(), 0u);
    ASSERT_EQ(st.f.logLines().size(), 1u);
    EXPECT_NE(st.f.logLines()[0].find("pong"), std::string::npos);
}

TEST(TimedSequence, SequenceStoppingItsOwnNameMidStepIsSafe) {
    for (const char* name : {"selfStop", "selfStopLater"}) {
        SCOPED_TRACE(name);
        Stage st;
        st.a->startSequence(name);
        st.f.runFrames(30);
        std::vector<std::string> expected = {"a:a@0", "a:b@0"};
        // Here the stop comes after a wait of 0.1 s, which is 6 frames, so "b" is noted in frame
        // 6.
        if (std::string(name) == "selfStopLater") expected = {"a:a@0", "a:b@6"};
        EXPECT_EQ(st.log.notes, expected);
        EXPECT_EQ(st.scene->scheduler().runCount(), 0u);
        EXPECT_EQ(st.log.guardsAlive, 0);
        // Exactly one destruction shows that the locals were released, and not twice.
        EXPECT_EQ(st.log.guardsDestroyed, 1);
    }
}

TEST(TimedSequence, RealTimeWaitsIgnoreTheTimeScale) {
    struct Case {
        double scale;
        double seconds;
        int scaledFrames;  // -1: never within the run
        int realFrames;
    };
    // With scale 2 a wait of 1 s takes 30 frames, but 60 in real time; with 0.5, a wait of 0.25 s
    // takes 30 frames against 15. At scale 0 game time stands still and the scaled wait never
    // ends.
    const Case cases[] = {{0, 0.5, -1, 30}, {2, 1, 30, 60}, {0.5, 0.25, 30, 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Stage st;
        st.f.engine.setTimeScale(c.scale);
        st.a->seconds = c.seconds;
        st.b->seconds = c.seconds;
        st.a->startSequence("wait");
        st.b->startSequence("real");
        st.f.runFrames(120);
        std::vector<std::string> expected = {"a:begin@0", "b:begin-real@0"};
        std::string scaledEnd = "a:end@" + std::to_string(c.scaledFrames);
        std::string realEnd = "b:end-real@" + std::to_string(c.realFrames);
        // The notes are in order of time, so the expected list has to put whichever wait ends
        // first in front.
        if (c.scaledFrames < 0) {
            expected.push_back(realEnd);
        } else if (c.scaledFrames <= c.realFrames) {
            expected.insert(expected.end(), {scaledEnd, realEnd});
        } else {
            expected.insert(expected.end(), {realEnd, scaledEnd});
        }
        EXPECT_EQ(st.log.notes, expected);
    }
}

TEST(TimedSequence, UnloadingTheSceneEndsRunsAndPendingCalls) {
    Stage st;
    st.a->startSequence("ticker");
    st.a->seconds = 0.5;
    st.a->startSequence("wait");
    st.b->callLater("ping", 0.2);
    st.f.runFrames(3);
    // Two runs are active, but only the ticker holds a guard.
    ASSERT_EQ(st.log.guardsAlive, 1);
    st.f.engine.loadSceneNow("Other");
    EXPECT_EQ(st.log.guardsAlive, 0) << "the locals of the runs are destroyed";
    st.log.notes.clear();
    st.f.runFrames(60);
    EXPECT_TRUE(st.log.notes.empty());
}

TEST(TimedSequence, DestructionInAStepTakesEffectWhenTheStepReturns) {
    Stage st;
    SceneObject& shed = st.scene->createObject("Shed");
    st.a->target = &shed;
    st.b->target = &shed;
    st.a->seconds = 0.1;
    st.b->seconds = 0.1;
    st.a->startSequence("demolish");
    // The order of starting matters: both waits end in frame 6, and the check can see the effect
    // of the demolition only if it resumes second.
    st.b->startSequence("check");  // resumes in the same frame, after the first
    st.f.runFrames(10);
    EXPECT_EQ(st.log.notes, (std::vector<std::string>{"a:alive@6", "b:sees gone@6"}));
}

TEST(TimedSequence, DestroyingTheObjectEndsItsRuns) {
    Stage st;
    st.a->startSequence("ticker");
    st.b->startSequence("ticker");
    st.f.runFrames(1);
    st.a->object().destroy();
    // Carries out the destruction at once, so the guard count can be checked without running
    // another frame.
    st.scene->flushDestroyed();
    EXPECT_EQ(st.log.guardsAlive, 1);
    st.log.notes.clear();
    st.f.runFrames(2);
    EXPECT_EQ(st.log.notes, (std::vector<std::string>{"b:tick@2", "b:tick@3"}));
}

TEST(TimedSequence, AwaitedSequenceRunsItsStepsAndWaitsWithinTheOuterRun) {
    Stage st;
    st.a->seconds = 0.5;
    st.a->startSequence("outer");
    // The awaited sequences' first steps run inside the starting call.
    EXPECT_EQ(st.log.notes,
              (std::vector<std::string>{"a:outer-begin@0", "a:x-begin@0", "a:x-instant@0"}));
    EXPECT_EQ(st.scene->scheduler().runCount(), 1u) << "one run, whatever it awaits";
    // One guard belongs to outer and one to inner; instant has already finished and has none.
    EXPECT_EQ(st.log.guardsAlive, 2);
    st.f.runFrames(60);
    // x waits 0.5 s (30 frames) and 0.1 s (6); the outer goes on in the frame
    // x ends, waits 0.1 s, then y waits 0 s (the next frame) and 0.1 s.
    EXPECT_EQ(st.log.notes,
              (std::vector<std::string>{"a:outer-begin@0", "a:x-begin@0", "a:x-instant@0",
                                        "a:x-middle@30", "a:x-end@36", "a:outer-between@36",
                                        "a:y-begin@42", "a:y-instant@42", "a:y-middle@43",
                                        "a:y-end@49", "a:outer-end@49"}));
    EXPECT_EQ(st.scene->scheduler().runCount(), 0u);
    EXPECT_EQ(st.log.guardsAlive, 0);
    // One guard for outer and one for each of the two calls of inner.
    EXPECT_EQ(st.log.guardsDestroyed, 3);
}

TEST(TimedSequence, StoppingTheOuterRunEndsTheAwaitedSequence) {
    struct Case {
        const char* how;
        int frames;  // before the stop; x is waiting at that point
    };
    // After 10 frames x is in its first wait, which lasts until frame 30; after 33 it is in the
    // second, from 30 to 36. In both, outer and inner each hold a guard.
    for (const Case& c : {Case{"by name", 10}, Case{"by name", 33}, Case{"object destroyed", 10},
                          Case{"scene unloaded", 33}}) {
        SCOPED_TRACE(std::string(c.how) + " after " + std::to_string(c.frames));
        Stage st;
        st.a->seconds = 0.5;
        st.a->startSequence("outer");
        st.f.runFrames(c.frames);
        ASSERT_EQ(st.log.guardsAlive, 2);
        const std::string how = c.how;
        if (how == "by name") {
            st.a->stopSequence("outer");
        } else if (how == "object destroyed") {
            st.a->object().destroy();
            st.scene->flushDestroyed();
        } else {
            st.f.engine.loadSceneNow("Other");
        }
        EXPECT_EQ(st.log.guardsAlive, 0) << "the locals of both are destroyed";
        const std::size_t notes = st.log.notes.size();
        st.f.runFrames(60);
        EXPECT_EQ(st.log.notes.size(), notes) << "no step of either runs after the stop";
        // Unloading ends the scene that st.scene points to, so its scheduler may be asked only in
        // the other cases.
        if (how != "scene unloaded") {
            EXPECT_EQ(st.scene->scheduler().runCount(), 0u);
        }
    }
}

TEST(TimedSequence, AwaitedSequenceStoppingTheOuterNameEndsBothAfterItsStep) {
    Stage st;
    st.a->startSequence("selfStopInner");
    st.f.runFrames(30);
    // The step that makes the stop runs on to its next wait, so "stopping" is noted in frame 6.
    // Neither the rest of stopper nor the rest of the outer sequence follows, and both guards are
    // released.
    EXPECT_EQ(st.log.notes, (std::vector<std::string>{"a:stopping@6"}));
    EXPECT_EQ(st.scene->scheduler().runCount(), 0u);
    EXPECT_EQ(st.log.guardsAlive, 0);
    EXPECT_EQ(st.log.guardsDestroyed, 2);
}

}  // namespace
}  // namespace ts
