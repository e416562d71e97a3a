#include "app/lib/shot_command.h"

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

}  // namespace

int takeShot(const ShotOptions& options, std::string& error) {
    ShotBackend backend(options.fps, options.log);
    int code = 0;
    auto session = GameSession::start(backend, options.session, error, code);
    if (!session) return code;
    Engine& engine = session->engine();
    while (!engine.quitRequested() && engine.time() + kTimeEpsilon < options.at) {
        session->advance(backend.nextFrameTime());
        if (engine.realTime() > options.at + 600) break;  // time scale 0: stop anyway
    }
    WindowOptions window;
    window.offscreen = true;
    window.width = options.width;
    window.height = options.height;
    auto gl = GlWindow::open(window, error);
    if (!gl) return 1;
    std::string note;
    auto renderer = Renderer::create(&GlWindow::lookup, gl->es() ? GlFlavour::Es : GlFlavour::Desktop,
                                     defaultFontFiles(options.session.contentDir), note);
    if (!renderer) {
        error = "renderer: " + note;
        return 1;
    }
    if (!note.empty() && options.log) *options.log << "renderer: " << note << '\n';
    int w = 0, h = 0;
    gl->drawableSize(w, h);
    renderer->render(engine, w, h);
    std::vector<std::uint8_t> pixels = renderer->readPixels(w, h);
    if (!writePng(options.outFile, w, h, pixels, error)) return 1;
    return 0;
}

}  // namespace ts
