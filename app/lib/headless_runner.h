#pragma once
// The headless run: the game on the headless backend at a fixed frame rate, as
// fast as the machine allows, from the content's build list, optionally driven
// by a scenario script, its trace written as JSON Lines and/or a readable log.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "app/lib/autopilot.h"
#include "app/lib/trace_output.h"
#include "game/score/score_rules.h"

namespace ts {

class Engine;

struct RunOptions {
    std::filesystem::path contentDir;  // holds build_list.json
    std::string scene;                 // empty: the first scene of the build list
    // Level index to play (0..4), handed to setLevelIndex before the first load.
    std::optional<int> level;
    std::function<void(int)> setLevelIndex;
    // Seconds of game time; none: until quit or 600 s (with the autopilot:
    // until it is done or 7200 s).
    std::optional<double> seconds;
    double fps = 60;
    std::filesystem::path scriptFile;  // empty: no scenario script
    // The autopilot plays, after every frame; the run ends when it is done.
    std::optional<AutopilotOptions> autopilot;
    bool ads = true;                 // the advertising service runs
    std::filesystem::path storeDir;  // empty: no key-value store
    std::string startNote;           // a log line written before the first load, if any
    TraceOutputs trace;
    // Engine log lines when no readable log shows them (null: dropped).
    std::ostream* diagnostics = nullptr;
    // Called after every frame, after the script and the autopilot; a line
    // returned ends the run as a failure (exit status 1) with that line.
    std::function<std::string(Engine&)> afterFrame;
    // Called once after the last frame, while the scenes are still loaded.
    std::function<void(const Engine&)> beforeEnd;
};

// A score card the run produced: at each result panel, and (stars 0, with what
// went wrong) at each fail panel.
struct ScoredRun {
    int level = 0;  // level index
    ScoreCard card;
    std::vector<std::string> faults;
};

struct RunResult {
    int exitCode = 0;   // 0, 1 (content or run failure) or 2 (bad script or scene name)
    std::string error;  // one line when exitCode is not 0
    std::int64_t frames = 0;
    double gameTime = 0;           // seconds of game time run
    bool quit = false;             // the game or the script asked to quit
    AutopilotReport autopilot;     // what the autopilot saw (finished: it was done)
    std::vector<ScoredRun> cards;  // in the order the panels appeared
};

// Runs the game until it quits or the time is up.
RunResult runHeadless(const RunOptions& options);

// The run's closing line for the readable log.
std::string describeRunEnd(const RunResult& result);

}  // namespace ts
