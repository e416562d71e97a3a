/*
 * Builds a playable session in stages and then drives it frame by frame. The script, the catalog
 * and the scene name are checked before the store and the ad service are created, so a bad
 * argument ends the start early. The engine is what the other parts share: the script player and
 * ad service are built on it, and it is given the store, which therefore has to outlive it.
 */
#include "app/lib/game_session.h"

#include "app/lib/game_kinds.h"
#include "app/lib/scenario_player.h"
#include "platform/content/content_catalog.h"
#include "platform/content/content_errors.h"
#include "platform/engine/engine.h"
#include "platform/store/key_value_store.h"

namespace ts {

std::unique_ptr<GameSession> GameSession::start(Backend& backend, const SessionOptions& options,
                                                std::string& error, int& exitCode) {
    // The constructor is private, so make_unique cannot be used. On every early return below, s
    // goes out of scope and its destructor takes down whatever was already built.
    std::unique_ptr<GameSession> s(new GameSession());
    s->engine_ = std::make_unique<Engine>(backend);
    Engine& engine = *s->engine_;
    registerGameKinds(engine.kinds());
    if (!options.scriptFile.empty()) {
        ScriptParseResult parsed = loadScript(options.scriptFile, &engine.kinds());
        if (!parsed.ok()) {
            error = parsed.error;
            exitCode = 2;
            return nullptr;
        }
        s->player_ = std::make_unique<ScriptPlayer>(engine, std::move(parsed.script));
    }
    ContentCatalog catalog;
    std::vector<std::string> errors;
    if (!catalog.load(backend, options.contentDir, errors)) {
        error = joinLines(errors);
        exitCode = 1;
        return nullptr;
    }
    registerBuildList(engine, catalog, options.contentDir);
    std::string first = options.scene.empty() ? catalog.scenes().front().name : options.scene;
    if (!catalog.find(first)) {
        error = "--scene: no scene named \"" + first + "\" in " + catalog.fileName();
        exitCode = 2;
        return nullptr;
    }
    if (!options.startNote.empty()) engine.log(options.startNote);
    if (!options.storeDir.empty()) {
        // Capturing the engine by reference stays valid after start() returns, because the Engine
        // is on the heap and only its owner moves.
        s->store_ = std::make_unique<KeyValueStore>(
            options.storeDir, [&engine](const std::string& line) { engine.log(line); });
        engine.setStore(s->store_.get());
    }
    if (options.ads) s->ads_ = std::make_unique<AdService>(engine, options.adSettings);
    // The level index has to be set before the first scene loads, as does the store above, so that
    // the scene can find them while it starts.
    if (options.level && options.setLevelIndex) options.setLevelIndex(*options.level);
    if (!engine.loadSceneNow(first)) {
        error = "the scene \"" + first + "\" failed to load (see the log above)";
        exitCode = 1;
        return nullptr;
    }
    return s;
}

GameSession::~GameSession() {
    // As in the headless run: the ad service goes first, then the scenes end
    // with the engine, then the store they wrote to.
    player_.reset();
    // store_ is not reset here; as a member it is destroyed after this body, once the engine is
    // gone.
    ads_.reset();
    engine_.reset();
}

void GameSession::advance(double realSeconds) {
    engine_->runFrame(realSeconds);
    if (ads_) ads_->advance(engine_->realFrameTime());
    // Steps fall due by real time, where the headless run uses game time, so the script goes on
    // even while game time stands still.
    if (player_) player_->runDue(engine_->realTime());
}

}  // namespace ts
