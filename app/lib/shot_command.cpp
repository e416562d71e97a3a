#include "app/lib/shot_command.h"

#include <chrono>

#include "app/lib/frame_timings.h"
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

// Frame time split into the game's frame (simulation) and the drawing, with
// the GL work finished inside the frame.
void measure(GameSession& session, Renderer& renderer, int w, int h, const ShotOptions& options) {
    using Clock = std::chrono::steady_clock;
    FrameTimings timings;
    for (int i = 0; i < options.measureFrames; ++i) {
        auto t0 = Clock::now();
        session.advance(1.0 / options.fps);
        auto t1 = Clock::now();
        renderer.render(session.engine(), w, h);
        renderer.gl().Finish();
        auto t2 = Clock::now();
        timings.add(std::chrono::duration<double, std::milli>(t1 - t0).count(),
                    std::chrono::duration<double, std::milli>(t2 - t1).count(), renderer.stats());
    }
    *options.report << timings.text(w, h, renderer.describe());
}

}  // namespace

int takeShot(const ShotOptions& options, std::string& error) {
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
    WindowOptions window;
    window.offscreen = true;
    window.width = options.width;
    window.height = options.height;
    auto gl = GlWindow::open(window, error);
    if (!gl) return 1;
    std::string note;
    auto renderer =
        Renderer::create(&GlWindow::lookup, gl->es() ? GlFlavour::Es : GlFlavour::Desktop,
                         defaultFontFiles(options.session.contentDir), note);
    if (!renderer) {
        error = "renderer: " + note;
        return 1;
    }
    if (!note.empty() && options.log) *options.log << "renderer: " << note << '\n';
    // Drawn into a framebuffer of our own: what is read back then does not
    // depend on how the window system treats a hidden window.
    const int w = options.width, h = options.height;
    RenderTarget target;
    if (!target.create(renderer->gl(), w, h, error)) return 1;
    target.bind();
    renderer->render(engine, w, h);
    std::vector<std::uint8_t> pixels = renderer->readPixels(w, h);
    if (!writePng(options.outFile, w, h, pixels, error)) return 1;
    if (options.measureFrames > 0 && options.report) measure(*session, *renderer, w, h, options);
    return 0;
}

}  // namespace ts
