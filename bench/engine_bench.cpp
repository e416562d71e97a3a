// Engine overheads, each against a plain C++ baseline timed in the same run:
// the frame step per component, a waiting timed sequence per frame, a sequence
// start, a delayed call and a trigger test. Counters: "ns" per item, "base_ns"
// the baseline's, "x_base" their ratio (docs/performance.md).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "bench/bench_support.h"
#include "bench/plain_loop.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace ts::bench {

namespace {

// A component whose frame step only counts, like the baseline's objects.
class Ticker : public Component {
  public:
    static constexpr const char* kindName = "BenchTicker";
    void frameStep() override { ++steps; }
    std::int64_t steps = 0;
};

// A component with the timed sequences and the operation that the scheduler
// benchmarks start.
class Sequencer : public Component {
  public:
    static constexpr const char* kindName = "BenchSequencer";
    static void describe(KindBuilder<Sequencer>& k) {
        k.sequence("sleep", &Sequencer::sleep)
            .sequence("cycle", &Sequencer::cycle)
            .sequence("once", &Sequencer::once)
            .sequence("oneWait", &Sequencer::oneWait)
            .operation("ping", &Sequencer::ping);
    }
    TimedSequence sleep() { co_await wait(1e9); }
    TimedSequence cycle() {
        for (;;) {
            ++steps;
            co_await wait(period);
        }
    }
    TimedSequence once() {
        ++steps;
        co_return;
    }
    TimedSequence oneWait() {
        ++steps;
        co_await wait(0);
        ++steps;
    }
    void ping() { ++steps; }

    double period = 1;
    std::int64_t steps = 0;
};

// Objects, each with one component of kind T.
template <class T>
std::vector<T*> addObjects(Scene& scene, std::size_t count) {
    std::vector<T*> out;
    out.reserve(count);
    for (std::size_t i = 0; i < count; ++i)
        out.push_back(&scene.createObject("o" + std::to_string(i)).add<T>());
    return out;
}

// Periods of the cycling sequences: 0.5 s to 5 s, spread evenly, so that about
// one in 165 is due in a frame.
double cyclePeriod(std::size_t i, std::size_t n) {
    return 0.5 + 4.5 * static_cast<double>(i) / static_cast<double>(n);
}

}  // namespace

// One frame of a scene of N components with a frame step, per component,
// against a loop of N virtual calls.
static void BM_FrameStepPerComponent(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    QuietEngine e;
    e.load("components", [n](Scene& s) { addObjects<Ticker>(s, n); });
    e.runFrames(2);
    auto objects = makePlainObjects(n);
    runAgainstBaseline(
        state, static_cast<double>(n), [&] { stepAll(objects); },
        [&] { e.engine.runFrame(kFrameSeconds); });
}
BENCHMARK(BM_FrameStepPerComponent)->Arg(100)->Arg(10000);

// One frame of a scene with nothing in it: the fixed cost of a frame.
static void BM_EmptyFrame(benchmark::State& state) {
    QuietEngine e;
    e.load("empty", [](Scene&) {});
    auto objects = makePlainObjects(0);
    runAgainstBaseline(
        state, 1, [&] { stepAll(objects); }, [&] { e.engine.runFrame(kFrameSeconds); });
}
BENCHMARK(BM_EmptyFrame);

// One engine frame with N sequences waiting far in the future, per waiting
// sequence, against a plain heap of N waiting coroutines. "frame_ns" is the
// whole frame; it stays flat as N grows when nothing that is not due is touched.
static void BM_WaitingSequencePerFrame(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    QuietEngine e;
    Scene& scene = e.load("waiting", [n](Scene& s) { addObjects<Sequencer>(s, n); });
    for (const auto& o : scene.allObjects()) o->find<Sequencer>()->startSequence("sleep");
    e.runFrames(2);
    PlainScheduler plain;
    std::int64_t steps = 0;
    for (std::size_t i = 0; i < n; ++i) plainWaiter(plain, 1e9, false, steps);
    runAgainstBaseline(
        state, static_cast<double>(n), [&] { plain.advance(kFrameSeconds); },
        [&] { e.engine.runFrame(kFrameSeconds); });
    state.counters["frame_ns"] = state.counters["ns"] * static_cast<double>(n);
    state.counters["waiting"] = static_cast<double>(scene.scheduler().runCount());
}
BENCHMARK(BM_WaitingSequencePerFrame)->Arg(1000)->Arg(10000)->Arg(100000);

// The scheduler's own frame (resumeDue and runDueCalls) with N sequences
// waiting far in the future, against the plain heap's frame.
static void BM_SchedulerFrameWaiting(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    QuietEngine e;
    Scene& scene = e.load("waiting", [n](Scene& s) { addObjects<Sequencer>(s, n); });
    for (const auto& o : scene.allObjects()) o->find<Sequencer>()->startSequence("sleep");
    PlainScheduler plain;
    std::int64_t steps = 0;
    for (std::size_t i = 0; i < n; ++i) plainWaiter(plain, 1e9, false, steps);
    runAgainstBaseline(
        state, 1, [&] { plain.advance(kFrameSeconds); },
        [&] {
            scene.scheduler().resumeDue();
            scene.scheduler().runDueCalls();
        });
    state.counters["waiting"] = static_cast<double>(scene.scheduler().runCount());
}
BENCHMARK(BM_SchedulerFrameWaiting)->Arg(10000);

// One engine frame with N sequences each waiting 0.5 s to 5 s in a loop (about
// N/165 resumed per frame), per waiting sequence, against the same coroutines
// in a plain heap.
static void BM_CyclingSequencePerFrame(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    QuietEngine e;
    Scene& scene = e.load("cycling", [n](Scene& s) {
        auto all = addObjects<Sequencer>(s, n);
        for (std::size_t i = 0; i < n; ++i) all[i]->period = cyclePeriod(i, n);
    });
    for (const auto& o : scene.allObjects()) o->find<Sequencer>()->startSequence("cycle");
    e.runFrames(2);
    PlainScheduler plain;
    std::int64_t steps = 0;
    for (std::size_t i = 0; i < n; ++i) plainWaiter(plain, cyclePeriod(i, n), true, steps);
    runAgainstBaseline(
        state, static_cast<double>(n), [&] { plain.advance(kFrameSeconds); },
        [&] { e.engine.runFrame(kFrameSeconds); });
    state.counters["frame_ns"] = state.counters["ns"] * static_cast<double>(n);
}
BENCHMARK(BM_CyclingSequencePerFrame)->Arg(10000);

// Starting a timed sequence by name whose only step ends it, against creating
// a plain coroutine, running its step and freeing it.
static void BM_SequenceStart(benchmark::State& state) {
    QuietEngine e;
    Sequencer* c = nullptr;
    e.load("start", [&c](Scene& s) { c = addObjects<Sequencer>(s, 1)[0]; });
    std::int64_t steps = 0;
    runAgainstBaseline(
        state, 1,
        [&] {
            auto h = plainSuspended(steps).handle;
            h.resume();
            h.destroy();
        },
        [&] { c->startSequence("once"); });
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_SequenceStart);

// The whole life of a short sequence: 1,000 starts of a sequence that waits
// once, then the frame that resumes and ends them all; per sequence, against
// plain coroutines in a plain heap.
static void BM_SequenceStartAndWait(benchmark::State& state) {
    constexpr int kPerFrame = 1000;
    QuietEngine e;
    Sequencer* c = nullptr;
    e.load("start", [&c](Scene& s) { c = addObjects<Sequencer>(s, 1)[0]; });
    PlainScheduler plain;
    std::int64_t steps = 0;
    runAgainstBaseline(
        state, kPerFrame,
        [&] {
            for (int i = 0; i < kPerFrame; ++i) plainWaiter(plain, 0, false, steps);
            plain.advance(kFrameSeconds);
        },
        [&] {
            for (int i = 0; i < kPerFrame; ++i) c->startSequence("oneWait");
            e.engine.runFrame(kFrameSeconds);
        });
}
BENCHMARK(BM_SequenceStartAndWait);

// 1,000 delayed calls of a registered operation and the frame that runs them,
// per call, against callbacks in a plain heap.
static void BM_DelayedCall(benchmark::State& state) {
    constexpr int kPerFrame = 1000;
    QuietEngine e;
    Sequencer* c = nullptr;
    e.load("calls", [&c](Scene& s) { c = addObjects<Sequencer>(s, 1)[0]; });
    PlainCallQueue plain;
    std::int64_t steps = 0;
    runAgainstBaseline(
        state, kPerFrame,
        [&] {
            for (int i = 0; i < kPerFrame; ++i) plain.callLater(0, [&steps] { ++steps; });
            plain.advance(kFrameSeconds);
        },
        [&] {
            for (int i = 0; i < kPerFrame; ++i) c->callLater("ping", 0);
            e.engine.runFrame(kFrameSeconds);
        });
    benchmark::DoNotOptimize(steps);
}
BENCHMARK(BM_DelayedCall);

// Trigger detection of one carriage-sized body moving along a line of N
// volumes 5 m apart, per trigger test (PhysicsWorld::lastTests), against one
// plain box overlap test. "detect_ns" is one detection; "brute_ns" tests the
// body against all N boxes, which the grid avoids.
static void BM_TriggerTest(benchmark::State& state) {
    const auto n = static_cast<std::size_t>(state.range(0));
    constexpr float kSpacing = 5;
    constexpr float kLoop = 500;  // the body runs over the first 500 m again and again
    QuietEngine e;
    SceneObject* body = nullptr;
    Scene& scene = e.load("triggers", [&](Scene& s) {
        for (std::size_t i = 0; i < n; ++i) {
            SceneObject& v = s.createObject("v" + std::to_string(i));
            v.setLocalPosition({0, 0, kSpacing * static_cast<float>(i)});
            v.add<BoxCollider>().size = {4, 4, 4};
        }
        body = &s.createObject("carriage");
        body->add<RigidBody>();
        body->add<BoxCollider>().size = {3, 4, 20};
    });
    e.runFrames(1);
    float z = 0;
    std::int64_t tests = 0;
    auto detect = [&] {
        z += 0.5f;
        if (z > kLoop) z = 0;
        body->placeSilently({0, 0, z}, {});
        scene.physics().detect(scene);
        tests += static_cast<std::int64_t>(scene.physics().lastTests());
    };

    std::vector<Aabb> boxes;
    for (std::size_t i = 0; i < n; ++i) {
        Vec3 c{0, 0, kSpacing * static_cast<float>(i)};
        boxes.push_back({c - Vec3{2, 2, 2}, c + Vec3{2, 2, 2}});
    }
    std::size_t b = 0;
    std::int64_t hits = 0;
    Aabb probe{{-1.5f, -2, -10}, {1.5f, 2, 10}};
    // One plain test per call: the next box of the list against the body.
    auto plainTest = [&] {
        hits += boxes[b].overlaps(probe);
        if (++b == boxes.size()) b = 0;
    };
    const double baseNs = nanosecondsPerCall(state.max_iterations * 16, plainTest);
    detect();
    tests = 0;
    Clock::time_point start = Clock::now();
    for (auto _ : state) detect();
    const double detectNs = nanosecondsSince(start) / static_cast<double>(state.iterations());
    const double testsPerDetect =
        static_cast<double>(tests) / static_cast<double>(state.iterations());
    const double ns = testsPerDetect > 0 ? detectNs / testsPerDetect : 0;
    state.counters["ns"] = ns;
    state.counters["base_ns"] = baseNs;
    state.counters["x_base"] = ns / baseNs;
    state.counters["tests"] = testsPerDetect;
    state.counters["detect_ns"] = detectNs;
    state.counters["brute_ns"] = baseNs * static_cast<double>(n);
    benchmark::DoNotOptimize(hits);
}
BENCHMARK(BM_TriggerTest)->Arg(100)->Arg(10000)->Arg(100000);

}  // namespace ts::bench
