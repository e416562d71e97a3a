/*
 * Plays one described game run in this process and returns its result, trace and final state as
 * text. runScenario turns the Scenario into RunOptions, resets the game's statics, then hands over
 * to the monkey or to the headless runner with a temporary store. The two list builders supply
 * scenarios for parameterised tests. Because the game keeps state in statics, runs must follow one
 * another and not overlap.
 */
#include "reliability/determinism_runs.h"

#include <sstream>

#include "app/lib/monkey_run.h"
#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "platform/store/key_value_store.h"
#include "reliability/determinism_state.h"
#include "reliability/temp_dir.h"

namespace ts::test {

namespace {

const std::filesystem::path kContent = std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content";

}  // namespace

ScenarioRun runScenario(const Scenario& scenario) {
    ScenarioRun run;
    std::ostringstream trace;
    RunOptions options;
    options.contentDir = kContent;
    options.scene = scenario.scene;
    options.level = scenario.level;
    options.setLevelIndex = [](int level) { Menu::levelNo = level; };
    options.seconds = scenario.seconds;
    options.scriptFile = scenario.script;
    if (scenario.traced) options.trace.json = &trace;
    // Takes the state as text while the engine is still there to read. `run` is captured by
    // reference, which holds because the runners are called before this function returns.
    options.beforeEnd = [&run](const Engine& engine) { run.state = canonicalState(engine); };
    // Must come before either runner, or a second run in the same process would start from what
    // the first left behind.
    resetGameStatics();
    if (scenario.monkeySeed) {
        run.result = runMonkey(options, *scenario.monkeySeed);
    } else {
        // Lives until the end of this branch, so the folder outlasts the runHeadless call that
        // uses it.
        TempDir store("trackside-determinism");
        options.storeDir = store.path();
        if (scenario.autopilotLevel) {
            const int level = *scenario.autopilotLevel;
            {
                // Marks the levels before the chosen one as completed: level 3 writes keys 0, 1
                // and 2, level 0 writes none. The inner block destroys this store object before
                // the game runs on the same folder.
                KeyValueStore keys(store.path(), [](const std::string&) {});
                for (int done = 0; done < level; ++done)
                    keys.setInt(completionKey(done), kCompletedValue);
            }
            AutopilotOptions autopilot;
            autopilot.seed = 1;
            autopilot.level = level;
            autopilot.levels = 1;
            options.autopilot = autopilot;
        }
        run.result = runHeadless(options);
    }
    run.trace = trace.str();
    return run;
}

void PrintTo(const Scenario& scenario, std::ostream* out) {
    *out << scenario.name;
}

std::string scenarioName(const ::testing::TestParamInfo<Scenario>& info) {
    return info.param.name;
}

std::vector<Scenario> levelScriptScenarios() {
    std::vector<Scenario> scenarios;
    for (int level = 0; level < 5; ++level) {
        Scenario s;
        // Names count from 1 and indexes from 0. The name also picks the script file, so level
        // index 0 plays level1.script.
        s.name = "level" + std::to_string(level + 1);
        s.scene = "Gameplay 12";
        s.level = level;
        s.script = kContent / "scripts" / (s.name + ".script");
        scenarios.push_back(s);
    }
    return scenarios;
}

std::vector<Scenario> autopilotScenarios() {
    std::vector<Scenario> scenarios;
    for (int level = 0; level < 5; ++level) {
        Scenario s;
        s.name = "autopilot" + std::to_string(level + 1);
        s.scene = "Menu";
        s.autopilotLevel = level;
        s.seconds = 1500;
        scenarios.push_back(s);
    }
    return scenarios;
}

}  // namespace ts::test
