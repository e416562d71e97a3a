/*
 * Runs one game in the page, from opening the canvas to the last frame. WebGame::start builds
 * canvas, renderer, backend, session and input router in that order, each resting on the ones
 * before it, then plays the frames due before the first picture. After that the page's loop calls
 * frame(), which either times a frame or plays one with input and sound, until it returns false
 * and the caller deletes the game. The engine inside the session is the state they all share: the
 * router and the autopilot act on it, the backend presents it, and the JSON methods read it for
 * the page's tests.
 */
#include "app/web_runner.h"

#include <emscripten/emscripten.h>

#include <cstdint>
#include <cstdio>

#include "app/lib/window_controls.h"
#include "game/level/demo_ui_v3.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/render/hud/hud_layout.h"
#include "platform/backend/web/web_storage.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/store/key_value_store.h"
#include "platform/time/frame_clock.h"
#include "platform/ui/widgets.h"

namespace ts {

namespace {

// The fixed step of fast-forwarded, sped-up and measured frames, which keeps the game time they
// cover independent of how quickly the page calls.
constexpr double kFastFrame = 1.0 / 60;

// Tells the page the first frame is on screen (the loading bar goes).
// clang-format off
EM_JS(void, page_shown, (), {
    if (Module.tsShell) Module.tsShell.shown();
});
// The measured frame timings, as JSON (web-tests/measure.mjs reads them).
EM_JS(void, page_measured, (const char* json), {
    if (Module.tsShell) Module.tsShell.measured = JSON.parse(UTF8ToString(json));
});

// The first frame of each scene is on screen (the page notes when).
EM_JS(void, page_scene_drawn, (const char* name), {
    if (Module.tsShell && Module.tsShell.sceneDrawn) Module.tsShell.sceneDrawn(UTF8ToString(name));
});
// clang-format on

float drivenSpeed() {
    // The speed counts as 0 without a panel, without a locomotive or while engineOn() is false,
    // whatever speed() says then. Both the mixer and the "trainSpeed" of stateJson take it from
    // here.
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    const LocomotiveController* loco = panel ? panel->locomotive() : nullptr;
    return loco && loco->engineOn() ? loco->speed() : 0.0f;
}

std::string jsonString(std::string_view text) {
    std::string out = "\"";
    for (char c : text) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            default:
                // The cast matters where char is signed: bytes of 0x80 and above would be negative
                // there and be escaped as control characters. With it they pass unchanged, which
                // keeps UTF-8 names whole.
                if (static_cast<unsigned char>(c) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out += escaped;
                } else {
                    out += c;
                }
        }
    }
    return out + "\"";
}

// Commas go before each value but the first: {3, 5} gives "[3,5]" and an empty list "[]".
std::string numberList(const std::vector<int>& values) {
    std::string out = "[";
    for (std::size_t i = 0; i < values.size(); ++i)
        out += (i ? "," : "") + std::to_string(values[i]);
    return out + "]";
}

// Three decimals, so 1.0 / 60 is written as "0.017".
std::string number(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", value);
    return text;
}

}  // namespace

// Every early return drops g, so whatever was already built is torn down by the destructor, which
// copes with members still null.
std::unique_ptr<WebGame> WebGame::start(const WebRunOptions& options, std::string& error) {
    std::unique_ptr<WebGame> g(new WebGame());
    g->options_ = options;
    g->startMs_[0] = emscripten_get_now();
    g->canvas_ = WebCanvas::open("#canvas", error);
    if (!g->canvas_) return nullptr;
    g->startMs_[1] = emscripten_get_now();
    // The note serves two cases: without a renderer it becomes the error, and with one a note that
    // is not empty is only logged, once there is a backend to log to.
    std::string note;
    g->renderer_ = Renderer::create(&WebCanvas::lookup, GlFlavour::Es,
                                    defaultFontFiles(options.session.contentDir), note);
    g->startMs_[2] = emscripten_get_now();
    if (!g->renderer_) {
        error = "renderer: " + note;
        return nullptr;
    }
    // The draw callback keeps this plain pointer. It stays valid because the game object lives on
    // the heap and only its unique_ptr is moved; the callback looks up renderer_ and router_ at
    // each drawing, and until the router exists it draws with an empty HudState.
    WebGame* self = g.get();
    g->backend_ =
        std::make_unique<WebBackend>(*g->canvas_, [self](Engine& engine, int width, int height) {
            setHudPixelDensity(static_cast<float>(width / self->canvas_->cssWidth()));
            self->renderer_->render(engine, width, height,
                                    self->router_ ? self->router_->hudState() : HudState{});
        });
    g->backend_->logLine("web: " + g->renderer_->describe());
    if (!note.empty()) g->backend_->logLine("renderer: " + note);
    int code = 0;
    g->game_ = GameSession::start(*g->backend_, options.session, error, code);
    if (!g->game_) return nullptr;
    g->startMs_[3] = emscripten_get_now();
    Engine& engine = g->game_->engine();
    // Set before the fast-forward, so saves made during those frames also reach the hook.
    if (KeyValueStore* store = engine.store()) store->setAfterSave(&persistSaveFolder);
    g->router_ = std::make_unique<InputRouter>(engine);
    g->router_->setKeyFilter(gameKeyFilter);
    if (options.autopilot) g->autopilot_.emplace(engine, *options.autopilot);
    // Needs the autopilot in place, since it plays during these frames too.
    g->fastForward();
    // Every clip is made before the measured frames, so none of them makes one.
    if (options.measureFrames > 0)
        while (g->backend_->mixer().makeNextClip()) {
        }
    // Checked after the fast-forward because its frames may load scenes as well; a failure there
    // ends the loop early and has to stop the start here.
    if (!engine.loadFailure().empty()) {
        error = engine.loadFailure();
        return nullptr;
    }
    return g;
}

// Plays unseen frames until the run time reaches `at`: from 0, at=2 takes about 120 steps of 1/60
// s. The epsilon keeps the rounding error of the summed steps from adding one more frame. It also
// stops on a quit request or a failed load, which might otherwise keep the time from ever getting
// there.
void WebGame::fastForward() {
    Engine& engine = game_->engine();
    const double start = emscripten_get_now();
    // Run time, as `trackside shot --at` counts it: a paused game goes on.
    while (!engine.quitRequested() && engine.loadFailure().empty() &&
           engine.realTime() + kTimeEpsilon < options_.at) {
        game_->advance(kFastFrame);
        if (autopilot_ && !autopilot_->finished()) autopilot_->afterFrame();
        ++fastFrames_;
    }
    fastMs_ = emscripten_get_now() - start;
}

// One frame as `trackside shot --measure` times it: the game frame, then the
// drawing with the GL work finished inside the frame. Input waits meanwhile.
// The timings go to the page once there are enough of them.
void WebGame::measureFrame() {
    Engine& engine = game_->engine();
    if (!shown_) {
        // The first frame is drawn at the time asked for and not timed, as the
        // shot's picture is.
        backend_->present(engine);
        return;
    }
    const double t0 = emscripten_get_now();
    game_->advance(kFastFrame);
    const double t1 = emscripten_get_now();
    backend_->present(engine);
    // WebGL's finish() does not wait for the drawing in Chromium; reading a
    // pixel back does.
    std::uint8_t pixel[4];
    // The pixel's value is not used; the read only makes the page wait for the drawing, so t2 - t1
    // includes it.
    renderer_->gl().ReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    const double t2 = emscripten_get_now();
    timings_.add(t1 - t0, t2 - t1, renderer_->stats());
    // frame() comes here only while samples are missing, so the lines below run once, with the
    // last sample. Since the first shown frame is not timed, measure=300 takes 301 calls;
    // playFrame takes over after that.
    if (static_cast<int>(timings_.size()) < options_.measureFrames) return;
    // The fast-forward's pace is the simulation's with nothing drawn.
    const std::string forward = ",\"fastForwardFrames\":" + std::to_string(fastFrames_) +
                                ",\"fastForwardMs\":" + number(fastMs_);
    std::string report =
        timings_.json(canvas_->width(), canvas_->height(), renderer_->describe(), forward);
    backend_->logLine(timings_.text(canvas_->width(), canvas_->height(), renderer_->describe()));
    page_measured(report.c_str());
}

// Called after the drawing, so the scene named is one already presented. Only a change of name is
// told: reloading the same scene is silent, while going from A to B and back to A tells the page
// about A again.
void WebGame::tellDrawnScene() {
    const Scene* scene = game_->engine().activeScene();
    if (!scene || scene->name() == drawnScene_) return;
    drawnScene_ = scene->name();
    page_scene_drawn(drawnScene_.c_str());
}

WebGame::~WebGame() {
    // The autopilot and the router act on the session's engine, and the
    // session ends before the backend it runs on.
    autopilot_.reset();
    router_.reset();
    // The remaining members go in reverse order of declaration: backend, renderer, canvas. The
    // backend's draw callback uses the other two, so keep that order in the class.
    game_.reset();
}

void WebGame::refreshKeyMap() {
    // The key map is rebuilt only when its stamp changes. firstKeyMap_ forces the first build,
    // when the stamp could happen to equal the default one in keysFor_.
    if (!firstKeyMap_ && keyMapStamp() == keysFor_) return;
    keysFor_ = keyMapStamp();
    firstKeyMap_ = false;
    Engine& engine = game_->engine();
    WebCanvas* canvas = canvas_.get();
    // The hooks hold the engine and the canvas by reference and pointer, so the router given them
    // must go before both, as the destructor sees to.
    ControlHooks hooks{
        [&engine, canvas]() { return layoutHud(engine, canvas->width(), canvas->height()); },
        [canvas]() { canvas->toggleFullscreen(); }};
    router_->setKeyMap(gameKeyMap(engine, hooks));
}

bool WebGame::frame() {
    Engine& engine = game_->engine();
    // A quit asked for during the last frame is seen here, before anything else touches the
    // engine. After false the caller deletes this object, so frame() must not be called again.
    if (engine.quitRequested() || backend_->quitRequested()) return false;
    if (static_cast<int>(timings_.size()) < options_.measureFrames)
        measureFrame();
    else
        playFrame();
    tellDrawnScene();
    // shown_ changes only after the first frame is drawn, because measureFrame and playFrame both
    // read it to tell that frame from later ones.
    if (!shown_) {
        shown_ = true;
        page_shown();
        logStart();
    }
    return true;
}

void WebGame::logStart() const {
    // The times are points on the page clock, so each stage is a difference: 800, 820, 900 and
    // 1300 give canvas 20 ms, renderer 80 ms and session 400 ms. The last stage also holds the
    // fast-forward and any clips made ahead.
    const double* t = startMs_;
    char line[256];
    std::snprintf(line, sizeof line,
                  "web: first frame %.0f ms after navigation: the game started at %.0f ms, "
                  "canvas %.0f ms, renderer %.0f ms, session %.0f ms, first frame %.0f ms",
                  emscripten_get_now(), t[0], t[1] - t[0], t[2] - t[1], t[3] - t[2],
                  emscripten_get_now() - t[3]);
    backend_->logLine(line);
}

void WebGame::playFrame() {
    Engine& engine = game_->engine();
    // The keys are brought up to date before this frame's events are routed through them.
    refreshKeyMap();
    events_.clear();
    backend_->pollInput(events_);
    // The density, canvas pixels per CSS pixel, is set before the layout is made: 1600 pixels
    // shown across 800 give 2. One layout then serves all events of this frame.
    setHudPixelDensity(static_cast<float>(canvas_->width() / canvas_->cssWidth()));
    HudLayout layout = layoutHud(engine, canvas_->width(), canvas_->height());
    for (const InputEvent& e : events_) {
        if (e.type == InputEvent::Type::FocusLost) pauseOnFocusLoss(engine, layout);
        router_->handle(e, layout);
    }
    double realSeconds = backend_->nextFrameTime();
    // Decided once per shown frame. speed=20 plays 20 steps, a third of a second of game time;
    // without an autopilot this goes on for good, and with one the game returns to real time at
    // the next shown frame after it finishes. A quit request cuts the batch short.
    bool fast = options_.speed > 1 && !(autopilot_ && autopilot_->finished());
    int frames = fast ? options_.speed : 1;
    for (int i = 0; i < frames && !engine.quitRequested(); ++i) {
        game_->advance(fast ? kFastFrame : realSeconds);
        if (autopilot_ && !autopilot_->finished()) autopilot_->afterFrame();
    }
    // Set once after the batch, so the sound follows the speed of the frame being shown, not of
    // those skipped over.
    backend_->mixer().setEngineSpeed(drivenSpeed());
    backend_->present(engine);
    // The sounds not played yet are made one a frame once the game shows.
    if (shown_) backend_->mixer().makeNextClip();
}

std::string WebGame::stateJson() const {
    const Engine& engine = game_->engine();
    std::string scenes = "[";
    for (std::size_t i = 0; i < engine.scenes().size(); ++i)
        scenes += (i ? "," : "") + jsonString(engine.scenes()[i]->name());
    scenes += "]";
    std::string store = "{";
    if (const KeyValueStore* s = engine.store()) {
        bool first = true;
        for (const auto& [key, value] : s->entries()) {
            store += (first ? "" : ",") + jsonString(key) + ":" + std::to_string(value);
            first = false;
        }
    }
    store += "}";
    // "autopilot" stays null when none was asked for, which tells a test that apart from one that
    // has not finished. Likewise a missing store gives an empty object.
    std::string pilot = "null";
    if (autopilot_) {
        const AutopilotReport& r = autopilot_->report();
        pilot = "{\"finished\":" + std::string(r.finished ? "true" : "false") +
                ",\"started\":" + numberList(r.started) +
                ",\"completed\":" + numberList(r.completed) +
                ",\"failed\":" + numberList(r.failed) + "}";
    }
    return "{\"scenes\":" + scenes + ",\"frame\":" + std::to_string(engine.frame()) +
           ",\"time\":" + number(engine.time()) + ",\"timeScale\":" + number(engine.timeScale()) +
           ",\"paused\":" + std::string(engine.paused() ? "true" : "false") +
           ",\"speed\":" + std::to_string(options_.speed) +
           ",\"trainSpeed\":" + number(drivenSpeed()) +
           ",\"width\":" + std::to_string(canvas_->width()) +
           ",\"height\":" + std::to_string(canvas_->height()) + ",\"autopilot\":" + pilot +
           ",\"store\":" + store + "}";
}

bool WebGame::setStoreInt(const std::string& key, int value) {
    KeyValueStore* store = game_->engine().store();
    return store && store->setInt(key, value);
}

std::string WebGame::controlsJson() const {
    const Engine& engine = game_->engine();
    HudLayout layout = layoutHud(engine, canvas_->width(), canvas_->height());
    // Layout boxes are in canvas pixels with y growing upwards, while the page wants CSS pixels
    // from the top. The box's top edge is therefore height - y1: with a height of 900 and y1 of
    // 880 it lies 20 canvas pixels down, before scaling by ky.
    double kx = canvas_->cssWidth() / canvas_->width(),
           ky = canvas_->cssHeight() / canvas_->height();
    std::string out = "[";
    bool first = true;
    for (const HudItem& item : layout.items) {
        const SceneObject& o = *item.object;
        const char* kind = o.find<Button>()   ? "button"
                           : o.find<Slider>() ? "slider"
                           : o.find<Toggle>() ? "toggle"
                                              : nullptr;
        if (!kind) continue;
        const ScreenBox& b = item.box;
        HudHit hit = hitTest(layout, (b.x0 + b.x1) / 2, (b.y0 + b.y1) / 2);
        // Each hit is tested for null first: a slider has no Button, so a tap that hits no button
        // would otherwise compare null with null and count as reaching it.
        bool reachable = (hit.button && hit.button == o.find<Button>()) ||
                         (hit.slider && hit.slider == o.find<Slider>()) ||
                         (hit.toggle && hit.toggle == o.find<Toggle>());
        out += std::string(first ? "" : ",") + "{\"name\":" + jsonString(o.name()) +
               ",\"kind\":\"" + kind + "\",\"x\":" + number(b.x0 * kx) +
               ",\"y\":" + number((layout.height - b.y1) * ky) +
               ",\"width\":" + number((b.x1 - b.x0) * kx) +
               ",\"height\":" + number((b.y1 - b.y0) * ky) +
               ",\"reachable\":" + (reachable ? "true" : "false") + "}";
        first = false;
    }
    return out + "]";
}

}  // namespace ts
