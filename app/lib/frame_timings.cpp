/*
 * Collects per-frame measurements in parallel vectors and reduces them to medians and 99th
 * percentiles on request. The text and JSON reports both go through figures(), so they show the
 * same values and differ only in rounding and layout.
 */
#include "app/lib/frame_timings.h"

#include <algorithm>
#include <cstdio>

namespace ts {

// Takes its own copy because sorting would otherwise disturb the recorded frame order.
double percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    // With 10 values, p 0.5 picks index 5, the upper of the two middle ones, and p 0.99 gives 9.9,
    // cut to index 9, the largest. The min matters at p 1, where index 10 would lie past the end.
    return values[std::min(values.size() - 1,
                           static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

namespace {

// Quotes and backslashes are escaped, while control characters are dropped, so a line break in the
// text simply vanishes.
std::string jsonText(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        // Without the cast, bytes of UTF-8 sequences would be negative where char is signed, and
        // would be dropped too.
        if (static_cast<unsigned char>(c) >= 0x20) out += c;
    }
    return out + "\"";
}

}  // namespace

// Each call appends one entry to every vector, which keeps them the same length and lets size()
// read just one.
void FrameTimings::add(double simulationMs, double drawingMs, const RenderStats& stats) {
    sim_.push_back(simulationMs);
    draw_.push_back(drawingMs);
    frame_.push_back(simulationMs + drawingMs);
    hud_.push_back(stats.hudMilliseconds);
    draws_.push_back(stats.drawCalls);
    triangles_.push_back(static_cast<double>(stats.worldTriangles));
}

FrameFigures FrameTimings::figures() const {
    FrameFigures f;
    // Ranked on whole frames, so it need not equal the sum of the part medians: simulation 1, 2, 9
    // with drawing 9, 1, 2 gives frames 10, 3, 11 and median 10, though both parts have median 2.
    f.frameMedian = percentile(frame_, 0.5);
    f.frameP99 = percentile(frame_, 0.99);
    f.simulationMedian = percentile(sim_, 0.5);
    f.simulationP99 = percentile(sim_, 0.99);
    f.drawingMedian = percentile(draw_, 0.5);
    f.drawingP99 = percentile(draw_, 0.99);
    f.hudMedian = percentile(hud_, 0.5);
    f.drawCalls = percentile(draws_, 0.5);
    f.triangles = percentile(triangles_, 0.5);
    return f;
}

std::string FrameTimings::text(int width, int height, const std::string& renderer) const {
    const FrameFigures f = figures();
    char line[512];
    std::snprintf(line, sizeof line,
                  "%zu frames at %dx%d on %s\nframe ms: median %.2f, p99 %.2f\nsimulation ms: "
                  "median %.3f, p99 %.3f\n"
                  "drawing ms (world + HUD + GL finish): median %.2f, p99 %.2f\nHUD build ms (CPU, "
                  "part of drawing): median %.3f\n"
                  "world: median %.0f draw calls, %.0f triangles\n",
                  size(), width, height, renderer.c_str(), f.frameMedian, f.frameP99,
                  f.simulationMedian, f.simulationP99, f.drawingMedian, f.drawingP99, f.hudMedian,
                  f.drawCalls, f.triangles);
    return line;
}

std::string FrameTimings::json(int width, int height, const std::string& renderer,
                               const std::string& moreFields) const {
    const FrameFigures f = figures();
    char line[512];
    std::snprintf(
        line, sizeof line,
        "{\"frames\":%zu,\"width\":%d,\"height\":%d,\"frameMedian\":%.3f,\"frameP99\":%.3f,"
        "\"simulationMedian\":%.4f,\"simulationP99\":%.4f,\"drawingMedian\":%.3f,"
        "\"drawingP99\":%.3f,\"hudMedian\":%.4f,\"drawCalls\":%.0f,\"triangles\":%.0f,"
        "\"renderer\":",
        size(), width, height, f.frameMedian, f.frameP99, f.simulationMedian, f.simulationP99,
        f.drawingMedian, f.drawingP99, f.hudMedian, f.drawCalls, f.triangles);
    // The renderer's name is joined on outside the fixed buffer, so its length takes none of those
    // 512 bytes.
    return line + jsonText(renderer) + moreFields + "}";
}

}  // namespace ts
