#include "app/lib/shot_command.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "app/lib/drawing_start.h"
#include "app/lib/frame_timings.h"
#include "app/lib/process_clock.h"
#include "packages/render/gl/render_target.h"
#include "packages/render/renderer.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl/gl_window.h"
#include "platform/engine/engine.h"
#include "platform/time/frame_clock.h"

namespace ts {

namespace {

class ShotBackend : public HeadlessBackend {
  public:
    ShotBackend(double fps, std::ostream* log) : HeadlessBackend(fps), log_(log) {}
    void logLine(std::string_view line) override {
        if (log_) *log_ << line << '\n';
    }

  private:
    std::ostream* log_;
};

// CPU time used so far, milliseconds: by the whole process (the software
// renderer's threads included), or by the calling thread.
double cpuMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

// Frame time split into the game's frame (simulation) and the drawing, with
// the GL work finished inside the frame; with `measureSplit`, the drawing is
// split further into the world's calls issued, the world drawn and the HUD.
void measure(GameSession& session, Renderer& renderer, int w, int h, const ShotOptions& options) {
    using Clock = std::chrono::steady_clock;
    const auto n = static_cast<std::size_t>(options.measureFrames);
    FrameTimings timings;
    std::vector<double> issued, world, overlay, redrawnFrames, mainCpu;
    std::size_t partly = 0;
    for (auto* v : {&issued, &world, &overlay, &mainCpu}) v->reserve(n);
    renderer.setTimingSplit(options.measureSplit);
    // CPU time is the work done, whatever else the machine runs meanwhile;
    // the frame times are what a player sees on this machine as it is.
    double processStart = cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID);
    for (std::size_t i = 0; i < n; ++i) {
        double mainStart = cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID);
        auto t0 = Clock::now();
        session.advance(1.0 / options.fps);
        auto t1 = Clock::now();
        renderer.render(session.engine(), w, h);
        renderer.gl().Finish();
        auto t2 = Clock::now();
        mainCpu.push_back(cpuMilliseconds(CLOCK_THREAD_CPUTIME_ID) - mainStart);
        const RenderStats& stats = renderer.stats();
        double simMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
        double drawMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
        timings.add(simMs, drawMs, stats);
        if (stats.hudRedrawn) redrawnFrames.push_back(simMs + drawMs);
        if (stats.hudPartly) ++partly;
        issued.push_back(stats.worldIssuedMs);
        world.push_back(stats.worldDrawnMs - stats.worldIssuedMs);
        overlay.push_back(stats.hudDrawnMs - stats.worldDrawnMs);
    }
    double processCpu =
        (cpuMilliseconds(CLOCK_PROCESS_CPUTIME_ID) - processStart) / static_cast<double>(n);
    renderer.setTimingSplit(false);
    const FrameFigures f = timings.figures();
    char line[1024];
    std::snprintf(line, sizeof line,
                  "%d frames at %dx%d on %s\nframe ms: median %.2f, p99 %.2f\nsimulation ms: "
                  "median %.3f, p99 %.3f\n"
                  "drawing ms (world + HUD + GL finish): median %.2f, p99 %.2f\nHUD build ms (CPU, "
                  "part of drawing): median %.3f\n"
                  "HUD redrawn in %zu frames, %zu of them in part (their frame ms: median %.2f)\n"
                  "world: median %.0f draw calls, %.0f triangles\n"
                  "CPU ms per frame: all threads %.2f (mean), the game's thread median %.2f\n",
                  options.measureFrames, w, h, renderer.describe().c_str(), f.frameMedian,
                  f.frameP99, f.simulationMedian, f.simulationP99, f.drawingMedian, f.drawingP99,
                  f.hudMedian, redrawnFrames.size(), partly, percentile(redrawnFrames, 0.5),
                  f.drawCalls, f.triangles, processCpu, percentile(mainCpu, 0.5));
    *options.report << line;
    if (options.measureSplit) {
        std::snprintf(line, sizeof line,
                      "split ms: world calls issued median %.2f, p99 %.2f; world rasterised "
                      "median %.2f, p99 %.2f; HUD and ads median %.2f, p99 %.2f\n",
                      percentile(issued, 0.5), percentile(issued, 0.99), percentile(world, 0.5),
                      percentile(world, 0.99), percentile(overlay, 0.5), percentile(overlay, 0.99));
        *options.report << line;
    }
}

}  // namespace

std::unique_ptr<DrawingStart> startShotDrawing(int width, int height,
                                               const std::filesystem::path& contentDir) {
    WindowOptions window;
    window.offscreen = true;
    window.width = width;
    window.height = height;
    return std::make_unique<DrawingStart>(
        [window, fonts = defaultFontFiles(contentDir)](std::string& e) {
            return openDrawing(window, fonts, e);
        });
}

int takeShot(const ShotOptions& options, std::string& error,
             std::unique_ptr<DrawingStart> started) {
    // The GL driver loads on a thread of its own while this one plays up to
    // the picture's time.
    std::unique_ptr<DrawingStart> start =
        started ? std::move(started)
                : startShotDrawing(options.width, options.height, options.session.contentDir);
    ShotBackend backend(options.fps, options.log);
    int code = 0;
    auto session = GameSession::start(backend, options.session, error, code);
    if (!session) return code;
    Engine& engine = session->engine();
    // --at counts run time, as scripts do: a paused game is still drawn on time.
    while (!engine.quitRequested() && engine.realTime() + kTimeEpsilon < options.at) {
        session->advance(backend.nextFrameTime());
        if (!engine.loadFailure().empty()) {
            error = engine.loadFailure();
            return 1;
        }
    }
    Drawing drawing = start->take(error);
    if (!drawing.renderer) return 1;
    Renderer& renderer = *drawing.renderer;
    if (!drawing.note.empty() && options.log) *options.log << "renderer: " << drawing.note << '\n';
    // Drawn into a framebuffer of our own: what is read back then does not
    // depend on how the window system treats a hidden window.
    const int w = options.width, h = options.height;
    RenderTarget target;
    if (!target.create(renderer.gl(), w, h, error)) return 1;
    target.bind();
    // One picture: the HUD straight onto it, not through the texture kept
    // for the frames after (Renderer::setHudLayer).
    renderer.setHudLayer(false);
    renderer.render(engine, w, h);
    renderer.setHudLayer(true);
    if (options.stamp) {
        renderer.gl().Finish();
        *options.stamp << firstFrameStampLine() << '\n';
    }
    std::vector<std::uint8_t> pixels = renderer.readPixels(w, h);
    if (!writePng(options.outFile, w, h, pixels, error)) return 1;
    if (options.measureFrames > 0 && options.report) measure(*session, renderer, w, h, options);
    return 0;
}

}  // namespace ts
