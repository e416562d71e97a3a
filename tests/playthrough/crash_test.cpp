// The crash paths of the shipped routes, played by the autopilot taking
// wrong choices on purpose: at level indexes 2 and 3 the train crashes and the
// fail panel follows; at level index 4 the "floor" volume only logs "fail" and
// switches on the crash object, and the stranded player restarts from the
// pause panel.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

#include "playthrough.h"

namespace ts::test {
namespace {

struct CrashCase {
    const char* name;
    int level;
    double wrongChoices;
    std::uint64_t seed;
    const char* floorVolume;  // the "floor" volume the train runs into (content/levels/)
    bool failPanel;           // the level ends on the fail panel
};

// With a share of 1 every choice is wrong, so the first junction sends the
// train the wrong way; seed 1 with a share of 0.5 takes the level-3 junction
// right and ignores the crossing warning after it.
const CrashCase kCases[] = {
    {"WrongLineAtLevel3", 2, 1.0, 1, "l3_gorgecrash", true},
    {"MissedStopAtLevel3", 2, 0.5, 1, "l3_crossingcollision", true},
    {"WrongLineAtLevel4", 3, 1.0, 1, "l4_canyoncrash", true},
    {"QuarrySidingAtLevel5", 4, 1.0, 1, "l5_quarryoverrun", false},
};

void PrintTo(const CrashCase& c, std::ostream* os) {
    *os << c.name;
}

class CrashPath : public ::testing::TestWithParam<CrashCase> {};

TEST_P(CrashPath, EndsAsTheLevelsRuleSays) {
    const CrashCase& c = GetParam();
    PlaySetup setup;
    for (int i = 0; i < c.level; ++i) setup.keysSet.push_back(keyOf(i));
    setup.autopilot.levels = 1;
    setup.autopilot.wrongChoices = c.wrongChoices;
    setup.autopilot.seed = c.seed;
    Playthrough run = play(setup);
    const AutopilotReport& report = run.result.autopilot;
    ASSERT_TRUE(report.finished) << run.story();

    // The train entered the floor volume: "fail" is logged, the crash object shown.
    ASSERT_EQ(run.find(TraceKind::TriggerEntry, c.floorVolume).size(), 1u) << run.story();
    std::vector<std::string> fails = run.logs("fail");
    EXPECT_EQ(std::count(fails.begin(), fails.end(), "fail"), 1);
    EXPECT_TRUE(run.has(TraceKind::Activate, "traincrash", "Gameplay 12"));
    EXPECT_TRUE(report.completed.empty());
    EXPECT_FALSE(run.has(TraceKind::Activate, "completepanel"));
    EXPECT_FALSE(run.has(TraceKind::StoreWrite, keyOf(c.level)));

    if (c.failPanel) {
        EXPECT_TRUE(run.has(TraceKind::Activate, "failpanel", "Gameplay 12"));
        EXPECT_TRUE(run.has(TraceKind::Activate, "effectfire", "Gameplay 12"));
        EXPECT_EQ(report.failed, std::vector<int>{c.level});
        EXPECT_TRUE(run.has(TraceKind::ButtonPress, "failrestartbtn", "Gameplay 12"));
    } else {
        // Nothing beyond the log line and the crash object: no fire, no fail panel.
        EXPECT_FALSE(run.has(TraceKind::Activate, "failpanel"));
        EXPECT_FALSE(run.has(TraceKind::Activate, "effectfire"));
        EXPECT_TRUE(report.failed.empty());
        EXPECT_EQ(report.gaveUp, std::vector<int>{c.level}) << run.story();
        EXPECT_TRUE(run.has(TraceKind::ButtonPress, "pauserestartbtn", "Gameplay 12"));
    }
    // Restart reloads the same level.
    EXPECT_EQ(report.started, (std::vector<int>{c.level, c.level})) << run.story();
}

INSTANTIATE_TEST_SUITE_P(Crashes, CrashPath, ::testing::ValuesIn(kCases),
                         [](const auto& test) { return std::string(test.param.name); });

// Home on the fail panel returns to the menu, where the failed level stays the
// next one to play.
TEST(CrashPath, HomeFromTheFailPanel) {
    PlaySetup setup;
    setup.keysSet = {keyOf(0), keyOf(1), keyOf(2)};
    setup.autopilot.levels = 1;
    setup.autopilot.wrongChoices = 1;
    setup.autopilot.afterFail = PanelChoice::Home;
    Playthrough run = play(setup);
    ASSERT_TRUE(run.result.autopilot.finished) << run.story();
    EXPECT_EQ(run.result.autopilot.failed, std::vector<int>{3});
    EXPECT_TRUE(run.has(TraceKind::ButtonPress, "failhomebtn", "Gameplay 12"));
    EXPECT_EQ(run.sceneStarts().back(), "Menu");
    EXPECT_EQ(run.result.autopilot.unlocked, (std::vector<int>{0, 1, 2, 3}));
}

}  // namespace
}  // namespace ts::test
