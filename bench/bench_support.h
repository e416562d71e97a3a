#pragma once
// Shared pieces of the benchmarks: a quiet engine on the headless backend, the
// comparison of a figure with its same-run baseline, per-frame statistics and
// the process's memory figures.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts::bench {

// The frame time of every benchmark: 60 frames a second.
inline constexpr double kFrameSeconds = 1.0 / 60;

// An engine on the headless backend at 60 frames a second with no trace sink,
// as in a run without --trace (recording then costs one branch).
class QuietEngine {
  public:
    explicit QuietEngine(EngineSettings settings = {});

    // Adds a scene that `build` fills to the build list and loads it at once.
    Scene& load(const std::string& name, std::function<void(Scene&)> build);
    void runFrames(int frames);

    HeadlessBackend backend;
    Engine engine;
};

using Clock = std::chrono::steady_clock;

inline double nanosecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::nano>(Clock::now() - start).count();
}

// Nanoseconds per call of `f`, over `calls` calls after one call to warm up.
template <class F>
double nanosecondsPerCall(std::int64_t calls, F&& f) {
    f();
    Clock::time_point start = Clock::now();
    for (std::int64_t i = 0; i < calls; ++i) f();
    return nanosecondsSince(start) / static_cast<double>(calls > 0 ? calls : 1);
}

// Runs the benchmark loop over `subject` after timing `baseline` over as many
// calls, and reports per item (each call handles `itemsPerCall` items): "ns" for
// the subject, "base_ns" for the baseline and "x_base", their ratio.
template <class Baseline, class Subject>
void runAgainstBaseline(benchmark::State& state, double itemsPerCall, Baseline&& baseline,
                        Subject&& subject) {
    const double baseNs = nanosecondsPerCall(state.max_iterations, baseline);
    subject();
    Clock::time_point start = Clock::now();
    for (auto _ : state) subject();
    const double ns = nanosecondsSince(start) / static_cast<double>(state.iterations());
    state.counters["ns"] = ns / itemsPerCall;
    state.counters["base_ns"] = baseNs / itemsPerCall;
    state.counters["x_base"] = baseNs > 0 ? ns / baseNs : 0;
}

// Durations of single frames, for the mean and the tail.
class FrameSamples {
  public:
    void reserve(std::size_t n) { ns_.reserve(n); }
    void add(double ns) { ns_.push_back(ns); }
    std::size_t size() const { return ns_.size(); }
    double meanNs() const;
    // The duration that `fraction` (0..1) of the frames do not exceed.
    double percentileNs(double fraction) const;
    double maxNs() const;

  private:
    std::vector<double> ns_;
};

// Memory of this process: resident set now and at its peak, and heap bytes in use.
struct MemoryFigures {
    double residentKb = 0;
    double peakResidentKb = 0;
    double heapBytes = 0;
};
MemoryFigures memoryNow();

// The game's content folder (content/).
std::string gameContentDir();
// True when content/ has its build list: the boot scene and the menu exist.
bool haveShippedContent();
// True when content/'s build list also names the level scene.
bool haveShippedLevels();
// The content the level benchmarks run: content/ once it has the level scene,
// until then content/demo.
std::string levelContentDir();
// The content the start-up benchmarks run: content/ once it has its build list,
// until then content/demo.
std::string startupContentDir();

}  // namespace ts::bench
