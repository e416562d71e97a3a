#pragma once
// The runs the determinism tests repeat: the shipped level scripts, the
// autopilot and the monkey, each played in-process from the game's start-up state (statics
// reset, a fresh store) with its JSON Lines trace and its final state kept.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/lib/headless_runner.h"

namespace ts::test {

struct Scenario {
    std::string name;
    std::string scene;         // empty: the first scene of the build list
    std::optional<int> level;  // level index given as --level
    std::filesystem::path script;
    std::optional<std::uint64_t> monkeySeed;  // the monkey plays (its own fresh store)
    // The autopilot (seed 1) picks this level index in the menu, the levels
    // before it completed, and stops once it has answered its result panel.
    std::optional<int> autopilotLevel;
    double seconds = 900;  // game time limit
    // False: played without a trace (the game skips some work that only a trace shows).
    bool traced = true;
};

struct ScenarioRun {
    RunResult result;
    std::string trace;  // JSON Lines
    std::string state;  // canonicalState after the last frame (of the last launch)
};

ScenarioRun runScenario(const Scenario& scenario);

// The scenario's name, for test output.
void PrintTo(const Scenario& scenario, std::ostream* out);
// The scenario's name, for the names of parameterised tests.
std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info);

// "Gameplay 12" at level index 0..4 driven by content/scripts/level1..5.script.
std::vector<Scenario> levelScriptScenarios();
// Each level played by the autopilot from the menu ("autopilot1".."autopilot5").
std::vector<Scenario> autopilotScenarios();

}  // namespace ts::test
