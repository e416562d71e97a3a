// The state after each level's script, and after the autopilot's run of each
// level from the menu (seed 1), hashed, against the hashes recorded here: a change in what the game
// does on the shipped content (or in how a step computes) shows up as a new hash. A deliberate
// change of content or game logic is recorded by replacing the hash in kRecorded with the one the
// failure prints; the state it hashed is written next to the test binary for
// a diff against the one before (docs/reliability.md, "Determinism").
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "reliability/determinism_runs.h"
#include "reliability/determinism_state.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

using test::Scenario;

const std::map<std::string, std::string> kRecorded = {
    {"level1", "05adcef0a01db409"},     {"level2", "8e0727e6cdeb5606"},
    {"level3", "a3564e496caba125"},     {"level4", "163547f414e89c02"},
    {"level5", "3e678f4deacfb845"},     {"autopilot1", "0f0fcb8dcae88e0d"},
    {"autopilot2", "814e6ae86520a46c"}, {"autopilot3", "9da07b39127e8198"},
    {"autopilot4", "a81e460b794b9c7c"}, {"autopilot5", "da3d620ada4f5851"},
};

class StateAfterScript : public ::testing::TestWithParam<Scenario> {};

TEST_P(StateAfterScript, HashesToTheRecordedValue) {
    const Scenario& scenario = GetParam();
    test::ScenarioRun run = test::runScenario(scenario);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
    if (scenario.autopilotLevel)
        ASSERT_TRUE(run.result.autopilot.finished) << "the autopilot answered the result panel";
    else
        ASSERT_TRUE(run.result.quit) << "the script ends with quit";
    const std::string hash = test::stateHash(run.state);
    if (hash != kRecorded.at(scenario.name)) {
        std::filesystem::path dir = std::filesystem::path(TRACKSIDE_BINARY_DIR) / "determinism";
        std::filesystem::create_directories(dir);
        std::filesystem::path file = dir / (scenario.name + ".state");
        std::ofstream(file, std::ios::binary | std::ios::trunc) << run.state;
        ADD_FAILURE() << scenario.name << ": state hash " << hash << ", recorded "
                      << kRecorded.at(scenario.name) << "; the state is in " << file.string()
                      << "\n    {\"" << scenario.name << "\", \"" << hash << "\"},";
    }
}

// Without a trace the game leaves out writes that change nothing and work whose only
// reader is the trace: the state must come out the same.
class StateWithoutATrace : public ::testing::TestWithParam<Scenario> {};

TEST_P(StateWithoutATrace, HashesToTheRecordedValue) {
    Scenario scenario = GetParam();
    scenario.traced = false;
    test::ScenarioRun run = test::runScenario(scenario);
    ASSERT_EQ(run.result.exitCode, 0) << run.result.error;
    EXPECT_TRUE(run.trace.empty());
    EXPECT_EQ(test::stateHash(run.state), kRecorded.at(scenario.name)) << scenario.name;
}

INSTANTIATE_TEST_SUITE_P(Levels, StateWithoutATrace,
                         ::testing::ValuesIn(test::levelScriptScenarios()), test::scenarioName);
INSTANTIATE_TEST_SUITE_P(Autopilot, StateWithoutATrace,
                         ::testing::ValuesIn(test::autopilotScenarios()), test::scenarioName);

INSTANTIATE_TEST_SUITE_P(Levels, StateAfterScript,
                         ::testing::ValuesIn(test::levelScriptScenarios()), test::scenarioName);
INSTANTIATE_TEST_SUITE_P(Autopilot, StateAfterScript,
                         ::testing::ValuesIn(test::autopilotScenarios()), test::scenarioName);

// What the canonical state holds: a millimetre of movement, an active flag, a
// component's enabled flag, a slider value, a text and a store entry each
// change it; what lies below a millimetre does not.
TEST(CanonicalState, ChangesWithEveryPartItHolds) {
    test::EngineFixture f;
    SceneObject* train = nullptr;
    Slider* slider = nullptr;
    TextLabel* label = nullptr;
    f.loadScene("scene", [&](Scene& s) {
        train = &s.createObject("train");
        SceneObject& panel = s.createObject("panel", train);
        slider = &panel.add<Slider>();
        label = &panel.add<TextLabel>();
    });
    const std::string before = test::canonicalState(f.engine);

    train->setWorldPosition({0.0003f, 0, 0});
    EXPECT_EQ(test::canonicalState(f.engine), before) << "below a millimetre";

    struct Change {
        const char* what;
        std::function<void()> apply, undo;
    };
    const Change changes[] = {
        {"position",
         [&] {
             train->setWorldPosition({0.002f, 0, 0});
         },
         [&] {
             train->setWorldPosition({0, 0, 0});
         }},
        {"active", [&] { train->setActive(false); }, [&] { train->setActive(true); }},
        {"enabled", [&] { label->setEnabled(false); }, [&] { label->setEnabled(true); }},
        {"slider", [&] { slider->setValue(0.25f); }, [&] { slider->setValue(0); }},
        {"text", [&] { label->setText("80 km/h"); }, [&] { label->setText(""); }},
    };
    for (const Change& c : changes) {
        c.apply();
        EXPECT_NE(test::canonicalState(f.engine), before) << c.what;
        c.undo();
        EXPECT_EQ(test::canonicalState(f.engine), before) << c.what << " undone";
    }
    EXPECT_NE(test::stateHash(before), test::stateHash(before + " "));
}

}  // namespace
}  // namespace ts
