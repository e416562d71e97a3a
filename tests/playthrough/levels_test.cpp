// The five levels of the shipped content, each played by the autopilot from
// the menu to its result panel, and what follows: Next, Home, the menu's level
// progress at its next start; the whole game in one run as the long form.
#include <gtest/gtest.h>

#include "playthrough.h"

namespace ts::test {
namespace {

std::vector<std::string> keysBefore(int level) {
    std::vector<std::string> keys;
    for (int i = 0; i < level; ++i) keys.push_back(keyOf(i));
    return keys;
}

bool contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The objects the menu switches for a level's progress (content/menu.json).
std::string lockOf(int level) {
    return "lock" + std::to_string(level + 1);
}
std::string completedMarkOf(int level) {
    return "completed" + std::to_string(level + 1);
}

class EachLevel : public ::testing::TestWithParam<int> {};

// The level that the menu offers next is completed; Next goes on to the
// following level (after the last one, to the menu); the menu's next start
// shows the next level unlocked.
TEST_P(EachLevel, IsCompletedAndNextGoesOn) {
    const int level = GetParam();
    PlaySetup setup;
    setup.keysSet = keysBefore(level);
    setup.autopilot.levels = 1;
    Playthrough run = play(setup);
    const AutopilotReport& report = run.result.autopilot;

    ASSERT_TRUE(report.finished) << run.story();
    EXPECT_EQ(report.completed, std::vector<int>{level}) << run.story();
    EXPECT_TRUE(report.failed.empty()) << run.story();
    EXPECT_TRUE(report.gaveUp.empty()) << run.story();
    EXPECT_TRUE(run.has(TraceKind::Activate, "completepanel", "Gameplay 12"));
    EXPECT_TRUE(run.has(TraceKind::StoreWrite, keyOf(level), "Gameplay 12"));
    EXPECT_EQ(run.stored(keyOf(level)), 1);
    EXPECT_TRUE(run.logs("\"fail\"").empty());

    std::vector<std::string> starts = run.sceneStarts();
    ASSERT_GE(starts.size(), 2u);
    if (level < 4) {
        // Next reloads the level scene for the following level.
        EXPECT_EQ(starts.back(), "Gameplay 12");
        EXPECT_EQ(report.started, (std::vector<int>{level, level + 1})) << run.story();
    } else {
        // The last level's Next returns to the menu, which shows every level done.
        EXPECT_EQ(starts.back(), "Menu");
        EXPECT_EQ(report.started, std::vector<int>{level});
        EXPECT_EQ(report.unlocked, (std::vector<int>{0, 1, 2, 3, 4}));
    }

    // The menu at its next start, on the store the level wrote.
    PlaySetup again;
    again.store = run.store;
    again.autopilot.levels = 0;  // looks at the level panel only
    Playthrough menu = play(again);
    ASSERT_TRUE(menu.result.autopilot.finished) << menu.story();
    std::vector<PlayEvent> menuStart = menu.sinceLastStart("Menu");
    auto switched = [&](TraceKind kind, const std::string& object) {
        for (const PlayEvent& e : menuStart)
            if (e.kind == kind && e.object == object && e.scene == "Menu") return true;
        return false;
    };
    EXPECT_TRUE(switched(TraceKind::Activate, completedMarkOf(level)));
    if (level < 4) {
        EXPECT_TRUE(switched(TraceKind::Deactivate, lockOf(level + 1)))
            << "the lock of level " << level + 2 << " stays";
        EXPECT_TRUE(contains(menu.result.autopilot.unlocked, level + 1)) << menu.story();
        EXPECT_FALSE(contains(menu.result.autopilot.unlocked, level + 2));
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, EachLevel, ::testing::Range(0, 5),
                         [](const auto& test) { return "level" + std::to_string(test.param + 1); });

// Home on the result panel loads the menu, which offers the next level.
TEST(Leaving, HomeFromTheResultPanelShowsTheNextLevelUnlocked) {
    PlaySetup setup;
    setup.keysSet = keysBefore(1);
    setup.autopilot.levels = 1;
    setup.autopilot.afterResult = PanelChoice::Home;
    Playthrough run = play(setup);
    ASSERT_TRUE(run.result.autopilot.finished) << run.story();
    EXPECT_EQ(run.result.autopilot.completed, std::vector<int>{1});
    EXPECT_TRUE(run.has(TraceKind::ButtonPress, "completehomebtn", "Gameplay 12"));
    EXPECT_EQ(run.sceneStarts().back(), "Menu");
    EXPECT_EQ(run.result.autopilot.unlocked, (std::vector<int>{0, 1, 2}));
}

// Restart on the result panel plays the same level again.
TEST(Leaving, RestartFromTheResultPanelReloadsTheSameLevel) {
    PlaySetup setup;
    setup.autopilot.levels = 1;
    setup.autopilot.afterResult = PanelChoice::Restart;
    Playthrough run = play(setup);
    ASSERT_TRUE(run.result.autopilot.finished) << run.story();
    EXPECT_EQ(run.result.autopilot.completed, std::vector<int>{0});
    EXPECT_TRUE(run.has(TraceKind::ButtonPress, "completerestartbtn", "Gameplay 12"));
    EXPECT_EQ(run.result.autopilot.started, (std::vector<int>{0, 0}));
}

// The whole game from the boot scene on a new store, each level followed by
// Next, back to the menu at the end (under a second in a release build).
TEST(WholeGame, FromTheBootSceneThroughAllFiveLevels) {
    PlaySetup setup;
    setup.scene = "";
    setup.seconds = 7200;
    Playthrough run = play(setup);
    const AutopilotReport& report = run.result.autopilot;
    ASSERT_TRUE(report.finished) << run.story();
    EXPECT_EQ(report.started, (std::vector<int>{0, 1, 2, 3, 4})) << run.story();
    EXPECT_EQ(report.completed, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(report.unlocked, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(run.sceneStarts().front(), "Boot");
    EXPECT_EQ(run.sceneStarts().back(), "Menu");
    for (int level = 0; level < 5; ++level) EXPECT_EQ(run.stored(keyOf(level)), 1) << level;
}

}  // namespace
}  // namespace ts::test
