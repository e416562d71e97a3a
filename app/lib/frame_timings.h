#pragma once
// Frame timings of the page's `measure=` option, the figures `trackside shot
// --measure` starts its report with: each frame's game frame (simulation:
// engine steps, ads, script) and drawing (world, HUD, GL finish), with the
// renderer's counts, and their medians and 99th percentiles
// (docs/performance-window.md, docs/web.md).
#include <string>
#include <vector>

#include "packages/render/renderer.h"

namespace ts {

class FrameTimings {
  public:
    void add(double simulationMs, double drawingMs, const RenderStats& stats);
    std::size_t size() const { return frame_.size(); }

    // The report in the words of `trackside shot --measure`: several lines.
    std::string text(int width, int height, const std::string& renderer) const;
    // The same figures as one JSON object (for the page's measurement), with
    // `moreFields` (",\"name\":value...") added at its end.
    std::string json(int width, int height, const std::string& renderer,
                     const std::string& moreFields = "") const;

  private:
    std::vector<double> frame_, sim_, draw_, hud_, draws_, triangles_;
};

}  // namespace ts
