/*
 * Plays the game headless, launch after launch, until the asked game time is used up or a launch
 * fails. runMonkey() picks a store, then loops: it resets the game's statics and starts
 * runHeadless() with a frame hook that records scenes, checks the invariants and lets the monkey
 * act. One Monkey serves all launches, so its random draws run on from one to the next, while the
 * checker and the scene record are made anew. The report's game time decides how long the next
 * launch may last.
 */
#include "app/lib/monkey_run.h"

#include <stdlib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <vector>

#include "app/lib/monkey_invariants.h"
#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace ts {

namespace {

constexpr double kDefaultSeconds = 3600;

bool hasLevelController(const Scene& scene) {
    for (const auto& o : scene.allObjects())
        if (o->find<GameManager>()) return true;
    return false;
}

// Records every scene that started since the last call.
class SceneWatch {
  public:
    void update(const Engine& engine, MonkeyReport& report) {
        std::vector<std::pair<const Scene*, double>> now;
        for (const auto& s : engine.scenes()) {
            // The start time tells a scene apart from an earlier one at the same address, so a
            // level loaded again counts as a new start.
            std::pair<const Scene*, double> key{s.get(), s->startTime()};
            now.push_back(key);
            if (std::find(seen_.begin(), seen_.end(), key) != seen_.end()) continue;
            report.scenes.insert(s->name());
            if (hasLevelController(*s)) report.levels.insert(Menu::levelNo);
        }
        seen_ = std::move(now);
    }

  private:
    std::vector<std::pair<const Scene*, double>> seen_;
};

// A fresh directory in the system's temporary directory, removed with its files.
class TemporaryStore {
  public:
    TemporaryStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trackside-monkey-XXXXXX").string();
        // mkdtemp writes the generated name over the X's in pattern. On failure path_ stays empty,
        // which runMonkey tests.
        if (::mkdtemp(pattern.data())) path_ = pattern;
    }
    ~TemporaryStore() {
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::error_code ignored;
        if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
    }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    const std::filesystem::path& path() const { return path_; }

  private:
    std::filesystem::path path_;
};

// A store in which every level is completed: the menu offers all five.
void completeEveryLevel(const std::filesystem::path& dir) {
    KeyValueStore store(dir, [](const std::string&) {});
    for (int level = 0; level < levelCount(); ++level)
        store.setInt(completionKey(level), kCompletedValue);
}

std::string describeFailure(std::uint64_t seed, std::int64_t launch, const Engine& engine,
                            const std::string& problem) {
    char where[160];
    std::snprintf(where, sizeof where,
                  "monkey seed %llu: launch %lld, frame %lld (%.3f s of game time): ",
                  static_cast<unsigned long long>(seed), static_cast<long long>(launch),
                  static_cast<long long>(engine.frame()), engine.time());
    // The problem is appended outside the fixed buffer, so a long one is not cut off.
    return where + problem;
}

}  // namespace

// These outlive a launch within the process. Without the reset a second launch would begin with
// the level index the first one left.
void resetGameStatics() {
    Menu::levelNo = 0;
    Menu::soundon = false;
    Menu::btnsound = false;
    GameManager::C = 0;
}

RunResult runMonkey(RunOptions options, std::uint64_t seed, MonkeyReport* report) {
    MonkeyOptions monkey;
    monkey.seed = seed;
    return runMonkey(std::move(options), monkey, report);
}

RunResult runMonkey(RunOptions options, const MonkeyOptions& how, MonkeyReport* out) {
    const std::uint64_t seed = how.seed;
    MonkeyReport local;
    MonkeyReport& report = out ? *out : local;
    // The loop below works out the time left from report.gameTime, so leftovers in a caller's
    // report would shorten the run.
    report = {};
    // The player's own records stay out of it unless a store is named.
    std::optional<TemporaryStore> temporary;
    if (options.storeDir.empty()) {
        temporary.emplace();
        if (temporary->path().empty()) {
            RunResult r;
            r.exitCode = 1;
            r.error = "monkey: cannot make a store directory in " +
                      std::filesystem::temp_directory_path().string();
            return r;
        }
        options.storeDir = temporary->path();
        if (seed % 2 == 1) completeEveryLevel(options.storeDir);
    }
    const double total = options.seconds.value_or(kDefaultSeconds);
    Monkey monkey(seed);
    RunResult result;
    for (;;) {
        resetGameStatics();
        // With 3600 seconds in total and 1000 played so far, this launch gets 2600.
        RunOptions launch = options;
        launch.seconds = total - report.gameTime;
        if (report.launches > 0) {
            // A new start of the game: from its first scene, the player alone.
            launch.scene.clear();
            launch.level.reset();
            launch.scriptFile.clear();
            char note[96];
            std::snprintf(note, sizeof note,
                          "monkey: the game quit; starting it again (launch %lld)",
                          static_cast<long long>(report.launches + 1));
            launch.startNote = note;
        }
        const std::int64_t number = ++report.launches;
        monkey.newLaunch();
        InvariantChecker checker;
        SceneWatch scenes;
        launch.afterFrame = [&](Engine& engine) -> std::string {
            scenes.update(engine, report);
            // Checked before the monkey acts and again after it: a breach already there stops the
            // tap, and one made by a tap is caught in the same frame.
            std::string problem = checker.check(engine);
            // With handsOffUntil at 10, the monkey first acts at 10 seconds of game time, give or
            // take kTimeEpsilon, and in later launches from the start.
            const bool handsOff = number == 1 && engine.time() + kTimeEpsilon < how.handsOffUntil;
            if (problem.empty() && !handsOff) {
                monkey.afterFrame(engine, checker, report);
                problem = checker.check(engine);
            }
            // The launch's own hook has replaced the caller's copied one, so the caller's is
            // called from here, during the hands-off time too.
            if (problem.empty() && options.afterFrame) problem = options.afterFrame(engine);
            if (problem.empty()) return "";
            report.failure = problem;
            return describeFailure(seed, number, engine, problem);
        };
        RunResult r = runHeadless(launch);
        // A failed launch is returned as it is: its frames and game time are not added to the
        // totals, and no summary is written.
        if (r.exitCode != 0) return r;
        report.frames += r.frames;
        report.gameTime += r.gameTime;
        result = r;
        // A launch that quits without any game time ends the run, since the time left would not
        // shrink and the loop might never end.
        if (!r.quit || r.gameTime <= 0 || report.gameTime + kTimeEpsilon >= total) break;
    }
    result.frames = report.frames;
    result.gameTime = report.gameTime;
    if (options.trace.readable) *options.trace.readable << describeMonkeyRun(report) << '\n';
    return result;
}

std::string describeMonkeyRun(const MonkeyReport& report) {
    std::string levels;
    for (int level : report.levels) levels += (levels.empty() ? "" : ",") + std::to_string(level);
    char line[256];
    std::snprintf(line, sizeof line,
                  "monkey: %lld launches, %lld taps that acted, %lld slider drags, %lld taps that "
                  "reached nothing; %zu scenes, level indexes played {%s}",
                  static_cast<long long>(report.launches), static_cast<long long>(report.taps),
                  static_cast<long long>(report.drags), static_cast<long long>(report.missed),
                  report.scenes.size(), levels.c_str());
    std::string text = line;
    // These lines go into the string, not the fixed buffer, because their number and length are
    // open. The map keeps them sorted by text.
    for (const auto& [what, count] : report.blocked)
        text += "\nmonkey: " + std::to_string(count) + " taps at " + what;
    return text;
}

}  // namespace ts
