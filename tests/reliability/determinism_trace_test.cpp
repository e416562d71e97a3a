// The same scenario and seed give a byte-identical JSON Lines trace and the
// same final state on every run: each level script, two of the autopilot's
// levels and two monkey seeds (an empty store and one with every level
// completed), each played twice in one process.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/determinism_runs.h"

namespace ts {
namespace {

using test::Scenario;
using test::ScenarioRun;

constexpr double kMonkeySeconds = 300;

std::vector<Scenario> scenarios() {
    std::vector<Scenario> all = test::levelScriptScenarios();
    // Two of the autopilot's levels: the first, and the desert with its
    // intermediate stop.
    std::vector<Scenario> autopilot = test::autopilotScenarios();
    all.push_back(autopilot[0]);
    all.push_back(autopilot[3]);
    for (std::uint64_t seed : {2u, 3u}) {
        Scenario s;
        s.name = "monkey" + std::to_string(seed);
        s.monkeySeed = seed;
        s.seconds = kMonkeySeconds;
        all.push_back(s);
    }
    return all;
}

// The first line where the two traces part, for the failure message.
std::string firstDifference(const std::string& a, const std::string& b) {
    std::istringstream ia(a), ib(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool moreA = static_cast<bool>(std::getline(ia, la));
        bool moreB = static_cast<bool>(std::getline(ib, lb));
        if (!moreA && !moreB) return "no difference";
        if (la != lb || moreA != moreB)
            return "line " + std::to_string(line) + ":\n  first:  " + (moreA ? la : "(end)") +
                   "\n  second: " + (moreB ? lb : "(end)");
    }
}

class DeterministicTrace : public ::testing::TestWithParam<Scenario> {};

TEST_P(DeterministicTrace, TwoRunsWriteTheSameBytes) {
    ScenarioRun first = test::runScenario(GetParam());
    ScenarioRun second = test::runScenario(GetParam());
    ASSERT_EQ(first.result.exitCode, 0) << first.result.error;
    ASSERT_GT(std::count(first.trace.begin(), first.trace.end(), '\n'), 1000);
    EXPECT_TRUE(first.trace == second.trace) << firstDifference(first.trace, second.trace);
    EXPECT_TRUE(first.state == second.state) << firstDifference(first.state, second.state);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, DeterministicTrace, ::testing::ValuesIn(scenarios()),
                         test::scenarioName);

// The comparison is not blind: another seed plays another game.
TEST(DeterministicTrace, AnotherSeedWritesAnotherTrace) {
    Scenario a;
    a.monkeySeed = 2;
    a.seconds = 120;
    Scenario b = a;
    b.monkeySeed = 4;
    EXPECT_NE(test::runScenario(a).trace, test::runScenario(b).trace);
}

}  // namespace
}  // namespace ts
