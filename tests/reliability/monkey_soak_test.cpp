// The monkey soak: 20 seeds, one after the other, each playing the game from
// its start-up scene with random taps and drags while the invariant checker
// watches every frame.
// Even seeds start from an empty store, odd seeds from one with every level
// completed, so that the menu offers all five levels. Each seed plays an hour
// of game time; a sanitizer build plays 10 minutes unless TRACKSIDE_LONG=1
// (docs/reliability.md has the measured times).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include "app/lib/monkey_run.h"
#include "game/frontend/menu.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

constexpr int kSeeds = 20;
constexpr double kHour = 3600;
constexpr double kShortSeconds = 600;

bool longRun() {
    const char* value = std::getenv("TRACKSIDE_LONG");
    return value != nullptr && std::string(value) == "1";
}

// GCC says so with __SANITIZE_ADDRESS__ (the asan preset).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

double soakSeconds() {
    return kSanitized && !longRun() ? kShortSeconds : kHour;
}

// What every seed together must have reached, so that a monkey stuck in one
// corner of the game (a button nobody can tap) shows. A result panel takes a
// whole level played right, which random taps do not manage: its Next is
// reached from the scripted runs below.
const std::set<std::string> kScenes = {"Boot", "splashnew", "Menu", "Gameplay 12 ambience",
                                       "Gameplay 12"};
const std::set<std::string> kOperations = {"Menu.play",
                                           "Menu.Levels",
                                           "Menu.yes",
                                           "GameManager.Pause",
                                           "GameManager.Resume",
                                           "GameManager.Restart",
                                           "GameManager.Home",
                                           "GameManager.Drivebtn",
                                           "GameManager.Reversbtn",
                                           "GameManager.SwitchLeft",
                                           "GameManager.SwitchRight"};

TEST(MonkeySoak, TwentySeedsKeepEveryInvariantAndGetAround) {
    const double seconds = soakSeconds();
    std::set<std::string> scenes, operations;
    std::set<int> levels;
    for (int seed = 1; seed <= kSeeds; ++seed) {
        RunOptions options;
        options.contentDir = std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content";
        options.setLevelIndex = [](int level) { Menu::levelNo = level; };
        options.seconds = seconds;
        MonkeyReport report;
        RunResult result = runMonkey(options, static_cast<std::uint64_t>(seed), &report);
        EXPECT_EQ(result.exitCode, 0) << result.error << "\nreproduce: trackside run --monkey "
                                      << seed << " --seconds " << seconds;
        EXPECT_NEAR(report.runTime, seconds, 1e-6) << "seed " << seed;
        EXPECT_GT(report.taps, 50) << "seed " << seed;
        std::cout << "seed " << seed << ": " << describeMonkeyRun(report) << '\n';
        scenes.insert(report.scenes.begin(), report.scenes.end());
        levels.insert(report.levels.begin(), report.levels.end());
        for (const auto& entry : report.operations) operations.insert(entry.first);
    }
    EXPECT_EQ(scenes, kScenes);
    // An hour a seed reaches every level; the sanitizers' ten minutes reach the level panel a
    // few times a seed, and which card a random tap picks there is luck, so they ask for four
    // of the five (every level is played from its result panel in FromEveryResultPanel).
    const std::set<int> allLevels = {0, 1, 2, 3, 4};
    if (seconds >= kHour) {
        EXPECT_EQ(levels, allLevels);
    } else {
        EXPECT_GE(levels.size(), 4u) << "levels played: " << levels.size();
        EXPECT_TRUE(
            std::includes(allLevels.begin(), allLevels.end(), levels.begin(), levels.end()));
    }
    for (const std::string& operation : kOperations)
        EXPECT_TRUE(operations.count(operation)) << operation << " was never pressed";
    std::string all;
    for (const std::string& operation : operations) all += " " + operation;
    std::cout << seconds << " s a seed; operations pressed:" << all << '\n';
}

// The shipped script of the level without its quit, and the time of that quit
// (the result panel is up by then).
std::pair<std::string, double> scriptWithoutQuit(int level) {
    std::ifstream in(std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content" / "scripts" /
                     ("level" + std::to_string(level + 1) + ".script"));
    std::string text, line;
    double quitAt = 0;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string at, verb;
        double time = 0;
        if (words >> at >> time >> verb && at == "at" && verb == "quit") {
            quitAt = time;
            continue;
        }
        text += line + "\n";
    }
    return {text, quitAt};
}

// Each level's script drives to its result panel; from there the monkey plays
// on for a minute and a half: Next, Home or Restart, and whatever follows. Two
// seeds a level, so that Next, one button among the panel's three and the
// driving controls still shown, is pressed somewhere.
TEST(MonkeySoak, FromEveryResultPanel) {
    constexpr double kAfterPanel = 90;
    constexpr int kSeedsPerLevel = 2;
    test::TempDir scripts("trackside-monkey-scripts");
    std::set<std::string> operations;
    std::set<int> levels;
    for (int level = 0; level < 5; ++level) {
        auto [text, quitAt] = scriptWithoutQuit(level);
        ASSERT_GT(quitAt, 0) << "level " << level << ": no quit in the script";
        std::filesystem::path script =
            scripts.path() / ("level" + std::to_string(level) + ".script");
        test::writeBytes(script, text);
        for (int n = 1; n <= kSeedsPerLevel; ++n) {
            RunOptions options;
            options.contentDir = std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content";
            options.scene = "Gameplay 12";
            options.level = level;
            options.setLevelIndex = [](int l) { Menu::levelNo = l; };
            options.scriptFile = script;
            options.seconds = quitAt + kAfterPanel;
            MonkeyOptions monkey;
            monkey.seed = static_cast<std::uint64_t>(level * kSeedsPerLevel + n);
            monkey.handsOffUntil = quitAt;
            MonkeyReport report;
            RunResult result = runMonkey(options, monkey, &report);
            EXPECT_EQ(result.exitCode, 0) << result.error;
            std::cout << "level " << level << ", seed " << monkey.seed << ": "
                      << describeMonkeyRun(report) << '\n';
            for (const auto& entry : report.operations) operations.insert(entry.first);
            levels.insert(report.levels.begin(), report.levels.end());
        }
    }
    for (const char* panelButton : {"GameManager.Next", "GameManager.Restart", "GameManager.Home"})
        EXPECT_TRUE(operations.count(panelButton)) << panelButton << " was never pressed";
    EXPECT_EQ(levels, (std::set<int>{0, 1, 2, 3, 4}));
}

}  // namespace
}  // namespace ts
