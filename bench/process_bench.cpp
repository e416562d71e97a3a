// Start-up and memory: the headless game from nothing to its first frame
// in-process, to the first frame of the level scene after the menu's Levels
// (shipped content only), and the heap and resident memory across 100
// restarts of a scene. The whole-process figures (from process start, peak
// resident memory, fast-forward) are commands in docs/performance.md.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "app/lib/headless_runner.h"
#include "bench/bench_support.h"
#include "bench/content_engine.h"
#include "bench/generated_level.h"
#include "game/frontend/menu.h"
#include "platform/content/content_catalog.h"
#include "platform/scene/scene_object.h"

namespace ts::bench {

namespace {

// Restarts per memory reading: 100, or TRACKSIDE_BENCH_RESTARTS (the smoke
// test runs a few only).
int restarts() {
    const char* text = std::getenv("TRACKSIDE_BENCH_RESTARTS");
    const int n = text ? std::atoi(text) : 0;
    return n > 0 ? n : 100;
}
// Loads before the first reading: the allocator's pools and the process's
// one-time allocations settle.
constexpr int kSettlingLoads = 5;
// Frames each load runs, so that its start steps, sequences and route events run.
constexpr int kFramesPerLoad = 60;

double milliseconds(double ns) {
    return ns / 1e6;
}

// Runs `load` kSettlingLoads times, reads the memory, runs it restarts() times
// and reads it again; reports both readings and the growth.
template <class Load>
void restartScene(benchmark::State& state, Load&& load) {
    for (auto _ : state) {
        for (int i = 0; i < kSettlingLoads; ++i) load();
        const MemoryFigures before = memoryNow();
        const int n = restarts();
        for (int i = 0; i < n; ++i) load();
        const MemoryFigures after = memoryNow();
        state.counters["heap_before_kb"] = before.heapBytes / 1024;
        state.counters["heap_growth_kb"] = (after.heapBytes - before.heapBytes) / 1024;
        state.counters["rss_before_kb"] = before.residentKb;
        state.counters["rss_growth_kb"] = after.residentKb - before.residentKb;
        state.counters["restarts"] = n;
    }
}

}  // namespace

// From an empty process state to the end of the first frame: the game's kinds,
// the build list, the first scene's content read, checked and built, its
// wake-up and start steps and one frame, then the teardown (runHeadless).
static void BM_StartupToFirstFrame(benchmark::State& state) {
    RunOptions options;
    options.contentDir = startupContentDir();
    options.seconds = kFrameSeconds / 2;  // stops after the first frame
    options.setLevelIndex = [](int level) { Menu::levelNo = level; };
    double totalNs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        RunResult result = runHeadless(options);
        totalNs += nanosecondsSince(start);
        if (result.exitCode != 0 || result.frames != 1) {
            state.SkipWithError(("the run failed: " + result.error).c_str());
            return;
        }
    }
    state.counters["ms"] = milliseconds(totalNs / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_StartupToFirstFrame)->Unit(benchmark::kMillisecond);

// The headless run fast-forwarding a level: each index of the shipped levels
// played by its script to the end (content/scripts/level<N>.script), or with
// the first locomotive driving for 600 s where there is no script; until the
// levels exist, the demo rail track driving. Game time against wall time,
// in-process.
void fastForward(benchmark::State& state, const RunOptions& options) {
    double wallNs = 0, gameSeconds = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        RunResult result = runHeadless(options);
        wallNs += nanosecondsSince(start);
        gameSeconds += result.gameTime;
        if (result.exitCode != 0) {
            state.SkipWithError(("the run failed: " + result.error).c_str());
            return;
        }
    }
    state.counters["x_realtime"] = wallNs > 0 ? gameSeconds / (wallNs * 1e-9) : 0;
    state.counters["game_s"] = gameSeconds / static_cast<double>(state.iterations());
}

// 100 restarts of the generated level (1x), each running 60 frames.
static void BM_RestartGeneratedLevel(benchmark::State& state) {
    QuietEngine e;
    e.engine.buildList().add("level", [](Scene& s, std::string&) {
        buildGeneratedLevel(s, 1);
        return true;
    });
    restartScene(state, [&] {
        e.engine.loadSceneNow("level");
        e.runFrames(kFramesPerLoad);
    });
}
BENCHMARK(BM_RestartGeneratedLevel)->Iterations(1)->Unit(benchmark::kMillisecond);

namespace {

// 100 restarts of a content scene, each running 60 frames with its trains driving.
void restartContentScene(benchmark::State& state, const std::string& contentDir) {
    try {
        const std::string scene = levelBenchScene();
        ContentEngine e(contentDir);
        restartScene(state, [&] {
            Scene& s = e.load(scene, 0);
            e.frame();
            driveTrains(s);
            for (int i = 1; i < kFramesPerLoad; ++i) e.frame();
        });
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
    }
}

// Frames until a scene named `name` runs (at most `limit`); false when none did.
bool runUntilScene(ContentEngine& e, const std::string& name, int limit) {
    for (int i = 0; i < limit; ++i) {
        e.frame();
        if (e.engine.scene(name)) return true;
    }
    return false;
}

// From nothing to the first frame of the menu and, with `toLevel`, on through
// the menu's Levels(0) to the first frame of the level scene, timed in-process.
void startupToMenu(benchmark::State& state, bool toLevel) {
    constexpr int kFrameLimit = 60 * 600;
    double toMenuNs = 0, toLevelNs = 0;
    for (auto _ : state) {
        Clock::time_point start = Clock::now();
        try {
            ContentEngine e(gameContentDir());
            e.load(e.firstScene(), 0);
            if (!runUntilScene(e, "Menu", kFrameLimit)) {
                state.SkipWithError("the menu scene never ran");
                return;
            }
            toMenuNs += nanosecondsSince(start);
            if (!toLevel) continue;
            Menu* menu = nullptr;
            for (const auto& o : e.engine.scene("Menu")->allObjects())
                if ((menu = o->find<Menu>())) break;
            if (!menu) {
                state.SkipWithError("the menu scene has no Menu component");
                return;
            }
            menu->Levels(0);
            if (!runUntilScene(e, kLevelScene, kFrameLimit)) {
                state.SkipWithError("the level scene never ran after Levels(0)");
                return;
            }
            e.frame();
            toLevelNs += nanosecondsSince(start);
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            return;
        }
    }
    const auto n = static_cast<double>(state.iterations());
    state.counters["to_menu_ms"] = milliseconds(toMenuNs / n);
    if (toLevel) state.counters["to_level_ms"] = milliseconds(toLevelNs / n);
}

// Registered before main runs; the content itself is read when they run.
const bool kStartupBenchmarksRegistered = [] {
    constexpr double kFastForwardSeconds = 600;
    RunOptions drive;
    drive.seconds = kFastForwardSeconds;
    drive.scriptFile = std::filesystem::path(TRACKSIDE_BENCH_DIR) / "scripts" / "drive.script";
    drive.setLevelIndex = [](int level) { Menu::levelNo = level; };
    if (haveShippedLevels()) {
        for (int level = 0; level < 5; ++level) {
            RunOptions options = drive;
            options.contentDir = gameContentDir();
            options.scene = kLevelScene;
            options.level = level;
            if (!levelScript(level).empty()) options.scriptFile = levelScript(level);
            benchmark::RegisterBenchmark(
                ("BM_FastForward/level:" + std::to_string(level)).c_str(),
                [options](benchmark::State& state) { fastForward(state, options); })
                ->Unit(benchmark::kMillisecond);
        }
    } else {
        RunOptions options = drive;
        options.contentDir = std::filesystem::path(gameContentDir()) / "demo-rail";
        if (std::filesystem::exists(options.contentDir / kBuildListFile)) {
            benchmark::RegisterBenchmark("BM_FastForward/demo-rail", [options](
                                                                         benchmark::State& state) {
                fastForward(state, options);
            })->Unit(benchmark::kMillisecond);
        }
    }
    if (haveShippedContent()) {
        const bool toLevel = haveShippedLevels();
        benchmark::RegisterBenchmark(
            toLevel ? "BM_StartupToLevel" : "BM_StartupToMenu",
            [toLevel](benchmark::State& state) { startupToMenu(state, toLevel); })
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark(
        haveShippedLevels() ? "BM_RestartContentScene/level" : "BM_RestartContentScene/demo",
        [](benchmark::State& state) { restartContentScene(state, levelContentDir()); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
    return true;
}();

}  // namespace

}  // namespace ts::bench
