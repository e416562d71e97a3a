#pragma once
// Frame timings as `trackside shot --measure` and the page's `measure=`
// option report them: each frame's game frame (simulation: engine steps, ads,
// script) and drawing (world, HUD, GL finish), with the renderer's counts,
// and their medians and 99th percentiles (docs/performance-window.md,
// docs/web.md).
#include <string>
#include <vector>

#include "packages/render/renderer.h"

namespace ts {

// The value at fraction `p` of `values` (0.5: the median, 0.99: the 99th
// percentile): the one with floor(p * n) values sorted before it; 0 when
// there are none.
double percentile(std::vector<double> values, double p);

// The figures both reports start with.
struct FrameFigures {
    double frameMedian = 0, frameP99 = 0;
    double simulationMedian = 0, simulationP99 = 0;
    double drawingMedian = 0, drawingP99 = 0;
    double hudMedian = 0;
    double drawCalls = 0, triangles = 0;  // medians
};

class FrameTimings {
  public:
    // One frame: its frame time is the simulation and the drawing together.
    void add(double simulationMs, double drawingMs, const RenderStats& stats);
    std::size_t size() const { return frame_.size(); }
    FrameFigures figures() const;

    // The page's report in the words of `trackside shot --measure`: several lines.
    std::string text(int width, int height, const std::string& renderer) const;
    // The same figures as one JSON object (for the page's measurement), with
    // `moreFields` (",\"name\":value...") added at its end.
    std::string json(int width, int height, const std::string& renderer,
                     const std::string& moreFields = "") const;

  private:
    std::vector<double> frame_, sim_, draw_, hud_, draws_, triangles_;
};

}  // namespace ts
