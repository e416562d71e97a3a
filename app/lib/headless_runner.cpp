#include "app/lib/headless_runner.h"

#include "packages/ads/ad_service.h"

#include <cstdio>
#include <memory>

#include "app/lib/game_kinds.h"
#include "app/lib/quoted_text.h"
#include "app/lib/scenario_player.h"
#include "game/score/score_recorder.h"
#include "platform/backend/headless_backend.h"
#include "platform/content/content_catalog.h"
#include "platform/content/content_errors.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace ts {

namespace {

constexpr double kDefaultSeconds = 600;
// The whole game takes a player half an hour or more.
constexpr double kAutopilotSeconds = 7200;
// Frame time beyond the game-time limit after which a run whose game time
// stands still (time scale 0) is stopped anyway.
constexpr double kStandstillSeconds = 600;

// The headless backend with the engine's log lines sent where the run wants
// them; it keeps the last one, which says why a scene failed to load.
class RunnerBackend : public HeadlessBackend {
  public:
    RunnerBackend(double fps, std::ostream* out) : HeadlessBackend(fps), out_(out) {}
    void logLine(std::string_view line) override {
        lastLine_.assign(line);
        if (out_) *out_ << line << '\n';
    }
    const std::string& lastLine() const { return lastLine_; }

  private:
    std::ostream* out_;
    std::string lastLine_;
};

std::string traceWriteFailure() {
    return "--trace: writing the trace failed";
}

RunResult failure(int code, std::string error) {
    RunResult r;
    r.exitCode = code;
    r.error = std::move(error);
    return r;
}

}  // namespace

RunResult runHeadless(const RunOptions& options) {
    // The readable log shows log lines itself; otherwise they go to diagnostics.
    RunnerBackend backend(options.fps, options.trace.readable ? nullptr : options.diagnostics);
    // Declared before the engine: scenes may still write to it while they end.
    std::unique_ptr<KeyValueStore> store;
    Engine engine(backend);
    registerGameKinds(engine.kinds());

    std::unique_ptr<ScriptPlayer> player;
    if (!options.scriptFile.empty()) {
        ScriptParseResult parsed = loadScript(options.scriptFile, &engine.kinds());
        if (!parsed.ok()) return failure(2, parsed.error);
        player = std::make_unique<ScriptPlayer>(engine, std::move(parsed.script));
    }

    ContentCatalog catalog;
    std::vector<std::string> errors;
    if (!catalog.load(backend, options.contentDir, errors)) return failure(1, joinLines(errors));
    registerBuildList(engine, catalog, options.contentDir);
    std::string first = options.scene.empty() ? catalog.scenes().front().name : options.scene;
    if (!catalog.find(first))
        return failure(
            2, "--scene: no scene named " + quotedText(first) + " in " + catalog.fileName());

    engine.trace().setSink(makeTraceSink(options.trace));
    if (!options.startNote.empty()) engine.log(options.startNote);

    if (!options.storeDir.empty()) {
        store = std::make_unique<KeyValueStore>(
            options.storeDir, [&engine](const std::string& line) { engine.log(line); });
        engine.setStore(store.get());
    }
    // The advertising service lives for the whole run, across scene loads;
    // with --no-ads there is none and the game skips every request.
    std::unique_ptr<AdService> ads;
    if (options.ads) ads = std::make_unique<AdService>(engine);

    if (options.level) {
        if (options.setLevelIndex) {
            options.setLevelIndex(*options.level);
        } else {
            engine.log("--level " + std::to_string(*options.level) +
                       ": the game takes no level index yet; ignored");
        }
    }

    std::optional<Autopilot> autopilot;
    if (options.autopilot) autopilot.emplace(engine, *options.autopilot);

    // Every score card goes into the result and, as one line, into the readable log.
    std::vector<ScoredRun> cards;
    struct ListenerReset {
        ~ListenerReset() { ScoreRecorder::listener = nullptr; }
    } listenerReset;
    ScoreRecorder::listener = [&](int level, const ScoreCard& card,
                                  const std::vector<std::string>& faults) {
        cards.push_back({level, card, faults});
        if (std::ostream* out = options.trace.readable) {
            char head[32];
            std::snprintf(head, sizeof head, "[%8.3f] ",
                          engine.activeScene() ? engine.time() - engine.activeScene()->startTime()
                                               : engine.time());
            *out << head << "score " << cardSummary(level, card, faults) << '\n';
        }
    };

    if (!engine.loadSceneNow(first)) return failure(1, backend.lastLine());
    const double limit =
        options.seconds.value_or(options.autopilot ? kAutopilotSeconds : kDefaultSeconds);
    while (!engine.quitRequested() && engine.time() + kTimeEpsilon < limit) {
        if (engine.realTime() >= limit + kStandstillSeconds) {
            engine.log("run stopped: " + std::to_string(static_cast<int>(kStandstillSeconds)) +
                       " s of frames past the time limit, and game time has not reached it "
                       "(time scale 0?)");
            break;
        }
        engine.runFrame(backend.nextFrameTime());
        if (!engine.loadFailure().empty()) return failure(1, engine.loadFailure());
        if (options.trace.json && !*options.trace.json) return failure(1, traceWriteFailure());
        if (ads) ads->advance(engine.realFrameTime());
        if (player) player->runDue(engine.time());
        if (autopilot) {
            autopilot->afterFrame();
            if (autopilot->finished()) break;
        }
        if (options.afterFrame) {
            if (std::string line = options.afterFrame(engine); !line.empty())
                return failure(1, line);
        }
    }
    if (options.beforeEnd) options.beforeEnd(engine);
    RunResult result;
    if (autopilot) result.autopilot = autopilot->report();
    result.cards = std::move(cards);
    result.frames = engine.frame();
    result.gameTime = engine.time();
    result.quit = engine.quitRequested();
    // The scenes end with the engine and record their last writes into the
    // outputs, which the caller keeps until this returns.
    return result;
}

std::string describeRunEnd(const RunResult& result) {
    char line[128];
    const char* why = result.quit                 ? " (quit)"
                      : result.autopilot.finished ? " (the autopilot is done)"
                                                  : "";
    std::snprintf(line, sizeof line, "run ended%s after %.3f s of game time, %lld frames", why,
                  result.gameTime, static_cast<long long>(result.frames));
    return line;
}

}  // namespace ts
