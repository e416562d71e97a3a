/*
 * Opens the window, starts the game session and runs the frame loop until the game or the window
 * asks to quit, or the time limit is reached. Each turn refreshes the key map if needed, hands
 * input to the router, advances the game and then presents, so a key press can show in the same
 * frame. The backend draws through a callback into the renderer, which takes the HUD's state from
 * the router.
 */
#include "app/lib/window_runner.h"

#include <future>

#include "app/lib/process_clock.h"
#include "app/lib/window_controls.h"
#include "game/level/demo_ui_v3.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/render/renderer.h"
#include "platform/backend/sdl/sdl_backend.h"
#include "platform/engine/engine.h"

namespace ts {

namespace {

class WindowBackend : public SdlBackend {
  public:
    WindowBackend(GlWindow& window, DrawFrame draw, std::ostream* log)
        : SdlBackend(window, std::move(draw)), log_(log) {}
    void logLine(std::string_view line) override {
        if (log_) *log_ << line << '\n';
    }

  private:
    std::ostream* log_;
};

// Gives 0 without a panel or locomotive, or with the engine off, so the mixer can be fed every
// frame without a check there.
float drivenSpeed() {
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    const LocomotiveController* loco = panel ? panel->locomotive() : nullptr;
    return loco && loco->engineOn() ? loco->speed() : 0.0f;
}

}  // namespace

int playInWindow(const WindowRunOptions& options, std::string& error) {
    WindowOptions w;
    // The font's files are read while the window and its context are made.
    std::future<FontLoad> font =
        std::async(std::launch::async, loadFont, defaultFontFiles(options.session.contentDir));
    // If this fails, the return still waits for the font thread, because a future from std::async
    // blocks in its destructor until the task is done.
    auto window = GlWindow::open(w, error);
    if (!window) return 1;
    std::string note;
    auto renderer = Renderer::create(
        &GlWindow::lookup, window->es() ? GlFlavour::Es : GlFlavour::Desktop, font.get(), note);
    if (!renderer) {
        error = "renderer: " + note;
        return 1;
    }
    if (options.log) {
        *options.log << "window: " << renderer->describe() << " (" << window->driver() << ")\n";
        if (!note.empty()) *options.log << "renderer: " << note << '\n';
    }
    std::unique_ptr<InputRouter> router;
    // The callback holds `router` by reference. The router needs the engine and so is made only
    // after the session has started; until then a frame would be drawn with an empty HudState.
    WindowBackend backend(
        *window,
        [&](Engine& engine, int width, int height) {
            renderer->render(engine, width, height, router ? router->hudState() : HudState{});
        },
        options.log);
    SessionOptions session = options.session;
    int code = 0;
    auto game = GameSession::start(backend, session, error, code);
    if (!game) return code;
    Engine& engine = game->engine();
    router = std::make_unique<InputRouter>(engine);
    // Asks for the drawable size at each call, so a resized window is laid out correctly at the
    // next event.
    auto layoutNow = [&]() {
        int dw = 0, dh = 0;
        window->drawableSize(dw, dh);
        return layoutHud(engine, dw, dh);
    };
    ControlHooks hooks{layoutNow, [&]() { window->toggleFullscreen(); }};
    router->setKeyFilter(gameKeyFilter);
    KeyMapStamp keysFor;
    bool firstMap = true;

    std::vector<InputEvent> events;
    std::ostream* stamp = options.stamp;  // until the first frame is presented
    // The first frame sooner: its HUD straight onto it, as the shot's; the
    // HUD's texture starts with the second (Renderer::setHudLayer).
    renderer->setHudLayer(false);
    while (!engine.quitRequested() && !backend.quitRequested()) {
        if (options.seconds && engine.realTime() >= *options.seconds) break;
        // The key list follows the driven train's key settings.
        if (firstMap || !(keyMapStamp() == keysFor)) {
            keysFor = keyMapStamp();
            router->setKeyMap(gameKeyMap(engine, hooks));
            firstMap = false;
        }
        events.clear();
        backend.pollInput(events);
        // One layout serves the whole batch of events, while key actions call layoutNow again when
        // they fire.
        HudLayout layout = layoutNow();
        for (const InputEvent& e : events) {
            if (e.type == InputEvent::Type::Quit) backend.quit();
            if (e.type == InputEvent::Type::FocusLost) pauseOnFocusLoss(engine, layout);
            router->handle(e, layout);
        }
        game->advance(backend.nextFrameTime());
        // Checked before presenting, so a scene that failed to load ends the run with its reason
        // and is not drawn.
        if (!engine.loadFailure().empty()) {
            error = engine.loadFailure();
            return 1;
        }
        backend.mixer().setEngineSpeed(drivenSpeed());
        backend.present(engine);
        renderer->setHudLayer(true);
        if (stamp) {
            // GL may return before the drawing is done. Finish waits for it, so the stamp is not
            // taken too early; clearing the pointer keeps it to one line.
            renderer->gl().Finish();
            *stamp << firstFrameStampLine() << '\n';
            stamp = nullptr;
        }
    }
    return 0;
}

}  // namespace ts
