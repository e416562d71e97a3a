/*
 * Checks the figures worked out from per-frame measurements, first percentile alone and then a
 * FrameTimings filled with three frames. Its text and JSON outputs must give the same medians and
 * 99th percentiles. They differ in layout and in the number of decimals.
 */
#include "app/lib/frame_timings.h"

#include <gtest/gtest.h>

#include <numeric>

namespace ts {
namespace {

// The percentile both measurement reports print: the value with floor(p * n)
// sorted values before it, so a median of an even count is the upper middle
// and the p99 of 100 frames is the slowest.
TEST(FrameTimings, PercentileIsTheValueAtFloorOfPTimesN) {
    std::vector<double> hundred(100);
    // The value at sorted index i is i + 1. For p 0.99 the index is 99 of 100 values, giving 100,
    // and 198 of 200 values, giving 199.
    std::iota(hundred.begin(), hundred.end(), 1.0);
    std::vector<double> twoHundred(200);
    std::iota(twoHundred.begin(), twoHundred.end(), 1.0);
    // An empty list gives 0. With p 1.0 and three values, floor(p * n) is 3, one past the last
    // index, so the result is held to the largest value.
    struct Case {
        std::vector<double> values;
        double p, expected;
    } cases[] = {
        {{}, 0.5, 0},           {{7}, 0.99, 7},       {{3, 1, 2}, 0.5, 2},
        {{4, 1, 3, 2}, 0.5, 3}, {hundred, 0.99, 100}, {twoHundred, 0.99, 199},
        {twoHundred, 0.5, 101}, {{5, 9, 1}, 1.0, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(percentile(c.values, c.p), c.expected) << c.values.size() << " values, p " << c.p;
}

TEST(FrameTimings, TextAndJsonReportTheSameFigures) {
    FrameTimings timings;
    RenderStats stats;
    // Each row holds simulation ms, drawing ms, draw calls and triangles. Frame time is summed per
    // frame, 10, 8 and 22, so its median is 10; adding the separate medians, 2 and 9, would give
    // 11.
    const double frames[][4] = {{1.0, 9.0, 40, 1000}, {3.0, 5.0, 20, 3000}, {2.0, 20.0, 30, 2000}};
    for (const auto& f : frames) {
        stats.drawCalls = static_cast<int>(f[2]);
        stats.worldTriangles = static_cast<long long>(f[3]);
        stats.hudMilliseconds = f[0] / 10;
        timings.add(f[0], f[1], stats);
    }
    EXPECT_EQ(timings.text(844, 390, "GL"),
              "3 frames at 844x390 on GL\n"
              "frame ms: median 10.00, p99 22.00\n"
              "simulation ms: median 2.000, p99 3.000\n"
              "drawing ms (world + HUD + GL finish): median 9.00, p99 20.00\n"
              "HUD build ms (CPU, part of drawing): median 0.200\n"
              "world: median 30 draw calls, 2000 triangles\n");
    // The last argument is JSON text inserted as it is before the closing brace, so it brings its
    // own leading comma. Quotes in the renderer name are escaped.
    EXPECT_EQ(timings.json(844, 390, "GL \"x\"", ",\"start\":1"),
              "{\"frames\":3,\"width\":844,\"height\":390,\"frameMedian\":10.000,"
              "\"frameP99\":22.000,\"simulationMedian\":2.0000,\"simulationP99\":3.0000,"
              "\"drawingMedian\":9.000,\"drawingP99\":20.000,\"hudMedian\":0.2000,"
              "\"drawCalls\":30,\"triangles\":2000,\"renderer\":\"GL \\\"x\\\"\",\"start\":1}");
}

}  // namespace
}  // namespace ts
