/*
 * Gives the benchmarks an engine to run, statistics over frame times, the process's memory figures
 * and a choice of content folder. QuietEngine loads a scene built in code and steps it by a fixed
 * frame time, so the work does not depend on the clock. The folder functions look at the disk on
 * each call and fall back to the demo content.
 */
#include "bench/bench_support.h"

#include <malloc.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numeric>
#include <stdexcept>

#include "platform/content/content_catalog.h"

namespace ts::bench {

QuietEngine::QuietEngine(EngineSettings settings)
    : backend(1.0 / kFrameSeconds), engine(backend, settings) {}

Scene& QuietEngine::load(const std::string& name, std::function<void(Scene&)> build) {
    // The builder is moved into the list's entry, so it does not depend on the caller's function
    // after load returns.
    engine.buildList().add(name, [build = std::move(build)](Scene& s, std::string&) {
        build(s);
        return true;
    });
    Scene* scene = engine.loadSceneNow(name);
    // Throwing keeps a benchmark from timing an engine without its scene.
    if (!scene) throw std::runtime_error("benchmark scene \"" + name + "\" did not load");
    return *scene;
}

void QuietEngine::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.runFrame(kFrameSeconds);
}

double FrameSamples::meanNs() const {
    if (ns_.empty()) return 0;
    return std::accumulate(ns_.begin(), ns_.end(), 0.0) / static_cast<double>(ns_.size());
}

double FrameSamples::percentileNs(double fraction) const {
    if (ns_.empty()) return 0;
    // Works on a copy, because nth_element reorders its input and the samples should stay as they
    // were added.
    std::vector<double> sorted = ns_;
    auto rank = static_cast<std::size_t>(std::ceil(fraction * static_cast<double>(sorted.size())));
    // Nearest rank, counted from 1 and then turned into an index: 10 samples at 0.95 give
    // ceil(9.5) = 10, index 9, the largest. The clamp makes fraction 0 the smallest sample instead
    // of stepping below the start.
    rank = std::clamp<std::size_t>(rank, 1, sorted.size()) - 1;
    std::nth_element(sorted.begin(), sorted.begin() + static_cast<std::ptrdiff_t>(rank),
                     sorted.end());
    return sorted[rank];
}

double FrameSamples::maxNs() const {
    return ns_.empty() ? 0 : *std::max_element(ns_.begin(), ns_.end());
}

// A figure whose source cannot be read stays 0.
MemoryFigures memoryNow() {
    MemoryFigures m;
    // /proc/self/statm: total and resident pages.
    std::ifstream statm("/proc/self/statm");
    long total = 0, resident = 0;
    if (statm >> total >> resident) m.residentKb = static_cast<double>(resident) * 4096 / 1024;
    rusage usage{};
    if (getrusage(RUSAGE_SELF, &usage) == 0)
        m.peakResidentKb = static_cast<double>(usage.ru_maxrss);
    struct mallinfo2 heap = mallinfo2();
    // glibc counts blocks it maps directly, usually the large ones, in hblkhd and not in uordblks,
    // so the two are added.
    m.heapBytes = static_cast<double>(heap.uordblks + heap.hblkhd);
    return m;
}

std::string gameContentDir() {
    return TRACKSIDE_GAME_CONTENT_DIR;
}

bool haveShippedContent() {
    return std::filesystem::exists(std::filesystem::path(gameContentDir()) / kBuildListFile);
}

bool haveShippedLevels() {
    if (!haveShippedContent()) return false;
    HeadlessBackend files;
    ContentCatalog catalog;
    std::vector<std::string> errors;
    // A list that does not load counts as having no levels; its errors are dropped.
    return catalog.load(files, gameContentDir(), errors) && catalog.find("Gameplay 12");
}

namespace {
std::string demoContentDir() {
    return (std::filesystem::path(gameContentDir()) / "demo").string();
}
}  // namespace

// This can differ from startupContentDir: with a build list that lacks the level scene, start-up
// runs the shipped content and the levels run the demo.
std::string levelContentDir() {
    return haveShippedLevels() ? gameContentDir() : demoContentDir();
}

std::string startupContentDir() {
    return haveShippedContent() ? gameContentDir() : demoContentDir();
}

}  // namespace ts::bench
