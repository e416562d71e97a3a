// Frame step of a level: the generated level-like scene at 1x, 10x and 100x
// route length (growth), and the content's level scene at each level index
// while its trains drive. Each frame is timed on its own for the mean and the
// 99th percentile; the baseline is a plain loop with as many component calls
// and waiting timers (PlainFrame), timed in the same run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>

#include "bench/bench_support.h"
#include "bench/content_engine.h"
#include "bench/generated_level.h"
#include "bench/plain_loop.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/train.h"

namespace ts::bench {

namespace {

// Two seconds of frames before timing: start steps, the first physics steps
// and the first route events are behind.
constexpr int kWarmUpFrames = 120;

// Runs the benchmark loop, one timed frame per iteration after an untimed
// `prepare`, and reports the mean, 99th percentile and maximum in microseconds,
// and the mean against `plain`.
template <class Prepare, class Frame>
void timeFrames(benchmark::State& state, Prepare&& prepare, Frame&& frame, PlainFrame& plain) {
    const double baseNs =
        nanosecondsPerCall(state.max_iterations, [&] { plain.run(kFrameSeconds); });
    FrameSamples samples;
    samples.reserve(static_cast<std::size_t>(state.max_iterations));
    for (auto _ : state) {
        prepare();
        Clock::time_point start = Clock::now();
        frame();
        const double ns = nanosecondsSince(start);
        state.SetIterationTime(ns * 1e-9);
        samples.add(ns);
    }
    state.counters["mean_us"] = samples.meanNs() / 1000;
    state.counters["p99_us"] = samples.percentileNs(0.99) / 1000;
    state.counters["max_us"] = samples.maxNs() / 1000;
    state.counters["base_us"] = baseNs / 1000;
    state.counters["x_base"] = baseNs > 0 ? samples.meanNs() / baseNs : 0;
}

// True while `scene` is loaded in `engine`.
bool loaded(const Engine& engine, const Scene* scene) {
    for (const auto& s : engine.scenes())
        if (s.get() == scene) return true;
    return false;
}

// Runs `frames` frames and returns the counts of the plain frame, the trigger
// tests being the average of the last physics step's over those frames; none
// when the scene ended meanwhile.
template <class Frame>
std::optional<PlainFrame::Counts> warmUp(const Engine& engine, Scene& scene, int frames,
                                         Frame&& frame) {
    std::size_t tests = 0;
    for (int i = 0; i < frames; ++i) {
        frame();
        if (!loaded(engine, &scene)) return std::nullopt;
        tests += scene.physics().lastTests();
    }
    PlainFrame::Counts counts = countSteps(scene);
    counts.triggerTests = tests / static_cast<std::size_t>(frames > 0 ? frames : 1);
    return counts;
}

// Every car of the scene's enabled trains where it stands now, for the plain floor.
std::vector<PlainCar> carsOf(Scene& scene) {
    std::vector<PlainCar> cars;
    for (const auto& o : scene.allObjects()) {
        const Train* train = o->find<Train>();
        if (!train || !train->enabledInHierarchy() || !train->network) continue;
        const TrackNetwork& net = train->network->network();
        for (std::size_t i = 0; i < train->carCount(); ++i) {
            const TrackLocation at = train->carLocation(i);
            if (const TrackPiece* piece = net.piece(at.piece))
                cars.push_back({piece, at.s, at.direction < 0 ? -1.0f : 1.0f, {}, {}});
        }
    }
    return cars;
}

void reportCounts(benchmark::State& state, const PlainFrame::Counts& counts) {
    state.counters["frame_steps"] = static_cast<double>(counts.frameSteps);
    state.counters["physics_steps"] = static_cast<double>(counts.physicsSteps);
    state.counters["late_steps"] = static_cast<double>(counts.lateSteps);
    state.counters["waiting"] = static_cast<double>(counts.waitingTimers);
    state.counters["trigger_tests"] = static_cast<double>(counts.triggerTests);
}

}  // namespace

// The generated level at `scale` times the base route length. "vs_1x" is its
// mean frame against the 1x level's, timed in the same run (growth goal: 1.2).
static void BM_GeneratedLevelFrame(benchmark::State& state) {
    const int scale = static_cast<int>(state.range(0));
    QuietEngine reference;
    reference.load("level", [](Scene& s) { buildGeneratedLevel(s, 1); });
    reference.runFrames(kWarmUpFrames);
    const double referenceNs =
        nanosecondsPerCall(state.max_iterations, [&] { reference.engine.runFrame(kFrameSeconds); });

    QuietEngine e;
    GeneratedLevelSize size;
    Scene& scene = e.load("level", [&](Scene& s) { size = buildGeneratedLevel(s, scale); });
    const PlainFrame::Counts counts =
        *warmUp(e.engine, scene, kWarmUpFrames, [&] { e.engine.runFrame(kFrameSeconds); });
    PlainFrame plain(counts, e.engine.settings().fixedStep);
    timeFrames(
        state, [] {}, [&] { e.engine.runFrame(kFrameSeconds); }, plain);
    state.counters["vs_1x"] = state.counters["mean_us"] * 1000 / referenceNs;
    state.counters["volumes"] = static_cast<double>(size.volumes);
    state.counters["objects"] = static_cast<double>(size.objects);
    reportCounts(state, counts);
}
BENCHMARK(BM_GeneratedLevelFrame)->Arg(1)->Arg(10)->Arg(100)->UseManualTime();

namespace {

// Game time at which the level frames start to count: the intro is over and
// the train is driving (the level scripts press Drivebutton at 22 to 27 s).
constexpr double kDrivingFrom = 30;

// The content's level scene at one level index, played by its script from the
// time the train drives until the script quits (then it starts again, untimed).
void timeLevel(benchmark::State& state, const std::string& contentDir, const std::string& scene,
               int level) {
    const std::filesystem::path script =
        scene.empty() ? std::filesystem::path() : levelScript(level);
    const double from = script.empty() ? 0 : kDrivingFrom - kWarmUpFrames * kFrameSeconds;
    auto start = [&] {
        auto run = std::make_unique<LevelRun>(contentDir, scene.empty() ? levelBenchScene() : scene,
                                              level, script);
        run->runUntil(from);
        return run;
    };
    std::unique_ptr<LevelRun> run = start();
    const std::optional<PlainFrame::Counts> counts =
        warmUp(run->engine(), run->scene(), kWarmUpFrames, [&] { run->frame(); });
    if (!counts || !run->running()) {
        state.SkipWithError("the level scene ended before it was driven");
        return;
    }
    PlainFrame plain(*counts, run->engine().settings().fixedStep, carsOf(run->scene()));
    state.counters["cars"] = static_cast<double>(plain.cars());
    int restarts = 0;
    timeFrames(
        state,
        [&] {
            if (run->running()) return;
            run.reset();  // one advertising service at a time
            run = start();
            ++restarts;
        },
        [&] { run->frame(); }, plain);
    reportCounts(state, *counts);
    state.counters["restarts"] = restarts;
}

void levelFrame(benchmark::State& state, const std::string& contentDir, const std::string& scene,
                int level) {
    try {
        timeLevel(state, contentDir, scene, level);
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// The content's level frames: each level index of the shipped levels once
// content/build_list.json names the level scene, until then the demo content's
// first scene.
// Registered before main runs; the content itself is read when they run.
const bool kLevelBenchmarksRegistered = [] {
    if (!haveShippedLevels()) {
        benchmark::RegisterBenchmark("BM_ContentLevelFrame/demo", [](benchmark::State& state) {
            levelFrame(state, levelContentDir(), "", 0);
        })->UseManualTime();
        return true;
    }
    for (int level = 0; level < 5; ++level) {
        benchmark::RegisterBenchmark(
            ("BM_ShippedLevelFrame/level:" + std::to_string(level)).c_str(),
            [level](benchmark::State& state) {
                levelFrame(state, levelContentDir(), kLevelScene, level);
            })
            ->UseManualTime();
    }
    return true;
}();

}  // namespace

}  // namespace ts::bench
