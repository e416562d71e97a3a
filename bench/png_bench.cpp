// The shot's PNG stream: a 1280x720 frame (with stb's one filter byte a row)
// deflated at zlib's fastest level in one piece, as before, and in the slices
// the shot uses (docs/performance.md, "The first frame").
#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

#include "packages/render/png_deflate.h"

namespace ts::bench {

namespace {

// A frame like a shot's: a sky gradient, flat panels and a noisy ground.
std::vector<unsigned char> shotRows() {
    const int w = 1280, h = 720;
    std::vector<unsigned char> rows;
    std::mt19937 random(7);
    for (int y = 0; y < h; ++y) {
        rows.push_back(0);
        for (int x = 0; x < w; ++x) {
            const bool panel = (x / 97 + y / 61) % 5 == 0, ground = y > h * 2 / 3;
            rows.push_back(
                panel ? 40 : static_cast<unsigned char>(ground ? random() % 24 + 90 : 255 * y / h));
            rows.push_back(panel ? 200
                                 : static_cast<unsigned char>(ground ? random() % 24 + 120 : 128));
            rows.push_back(static_cast<unsigned char>(panel ? 90 : 255 - 200 * y / h));
            rows.push_back(255);
        }
    }
    return rows;
}

void BM_ShotDeflate(benchmark::State& state) {
    const std::vector<unsigned char> rows = shotRows();
    const auto slices =
        state.range(0) ? static_cast<std::size_t>(state.range(0)) : deflateSlicesFor(rows.size());
    std::size_t bytes = 0;
    for (auto _ : state) bytes = deflateSliced(rows.data(), rows.size(), slices).size();
    state.counters["slices"] = static_cast<double>(slices);
    state.counters["KB"] = static_cast<double>(bytes) / 1e3;
}

}  // namespace

// 1: one piece, as compress2 made it; 0: the slices the shot uses.
BENCHMARK(BM_ShotDeflate)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace ts::bench
