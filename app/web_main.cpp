// The browser build's entry point: reads the page address's options, starts
// the game on the web backend and hands its frames to the page's animation
// frames. The page (web/shell.html) shows any start-up error.
#include <emscripten/emscripten.h>

#include <cstdlib>
#include <string>

#include "app/lib/level_count.h"
#include "app/web_options.h"
#include "app/web_runner.h"
#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "platform/backend/web/web_storage.h"

namespace {

// clang-format off
EM_JS(char*, page_query, (), {
    return allocateUTF8(window.location.search || "");
});

EM_JS(void, page_failed, (const char* message), {
    var text = UTF8ToString(message);
    console.error('trackside: ' + text);
    if (Module.tsShell) Module.tsShell.failed(text);
});

EM_JS(void, page_ended, (), {
    if (Module.tsShell) Module.tsShell.ended();
});

// Hands the running game to the page's test hooks (Module.tsGame).
EM_JS(void, page_game, (void* game), {
    Module.tsGame = game;
});
// clang-format on

void runFrame(void* game) {
    auto* g = static_cast<ts::WebGame*>(game);
    if (g->frame()) return;
    emscripten_cancel_main_loop();
    page_game(nullptr);
    delete g;
    page_ended();
}

}  // namespace

// The page's test hooks: the game's state and its HUD controls as JSON, and a
// save of one key.
extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_web_state(void* game) {
    static std::string text;
    text = static_cast<ts::WebGame*>(game)->stateJson();
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE const char* ts_web_controls(void* game) {
    static std::string text;
    text = static_cast<ts::WebGame*>(game)->controlsJson();
    return text.c_str();
}

extern "C" EMSCRIPTEN_KEEPALIVE int ts_web_set_int(void* game, const char* key, int value) {
    return static_cast<ts::WebGame*>(game)->setStoreInt(key, value) ? 1 : 0;
}

int main() {
    char* query = page_query();
    std::string error;
    auto options = ts::parseWebOptions(query, error);
    std::free(query);
    if (!options) {
        page_failed(error.c_str());
        return 2;
    }
    // The content's level count bounds level=.
    if (!ts::readLevelCount("/content", options->level).empty()) {
        const std::string tooFar = "address option level=" + std::to_string(*options->level) +
                                   ": expected a level index from 0 to " +
                                   std::to_string(ts::levelCount() - 1);
        page_failed(tooFar.c_str());
        return 2;
    }
    ts::WebRunOptions run;
    run.session.contentDir = "/content";
    run.session.scene = options->scene;
    run.session.level = options->level;
    run.session.setLevelIndex = [](int level) { ts::Menu::levelNo = level; };
    run.session.ads = options->ads;
    run.session.storeDir = ts::kSaveFolder;
    run.speed = options->speed;
    if (!options->script.empty()) run.session.scriptFile = "/content/scripts/" + options->script;
    run.at = options->at;
    run.measureFrames = options->measure;
    if (options->autopilot) {
        ts::AutopilotOptions pilot;
        pilot.seed = options->seed.value_or(pilot.seed);
        pilot.level = options->level;
        pilot.levels = options->levels.value_or(options->level ? 1 : 0);
        if (pilot.levels > 0) pilot.afterResult = pilot.afterFail = ts::PanelChoice::Home;
        run.autopilot = pilot;
    }
    auto game = ts::WebGame::start(run, error);
    if (!game) {
        page_failed(error.c_str());
        return 1;
    }
    ts::WebGame* running = game.release();  // lives as long as the page, or until the game quits
    page_game(running);
    emscripten_set_main_loop_arg(&runFrame, running, 0, 1);
    return 0;
}
