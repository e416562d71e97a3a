// The score over whole runs of the shipped content: a good and a sloppy run of
// level 1 into one store, the writes of a shipped script with and without the
// recorder, and the autopilot's stars.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <vector>

#include "app/lib/headless_runner.h"
#include "app/lib/monkey_run.h"
#include "game/frontend/menu.h"
#include "game/score/best_card.h"
#include "game/score/score_recorder.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace ts {
namespace {

const std::filesystem::path kSource = TRACKSIDE_SOURCE_DIR;

struct TempStore {
    // The random suffix keeps tests that run side by side out of each other's folders.
    TempStore()
        : path(std::filesystem::temp_directory_path() /
               ("trackside-score-" + std::to_string(std::random_device{}()))) {
        std::filesystem::create_directories(path);
    }
    ~TempStore() { std::filesystem::remove_all(path); }
    std::filesystem::path path;
};

// level is a zero-based index while the script names count from one: index 2 goes with
// level3.script.
RunOptions levelRun(int level, const std::filesystem::path& script,
                    const std::filesystem::path& store) {
    RunOptions o;
    o.contentDir = kSource / "content";
    o.scene = "Gameplay 12";
    o.level = level;
    o.setLevelIndex = [](int l) { Menu::levelNo = l; };
    o.scriptFile = script;
    o.storeDir = store;
    return o;
}

RunResult run(const RunOptions& options) {
    // Game statics survive from run to run in one process. Without the reset a run could start
    // from its predecessor's state, and the repeated sloppy run could not be expected to give the
    // same card.
    resetGameStatics();
    return runHeadless(options);
}

// Gives -1 for an absent key, so a card that was never written differs from a figure of 0.
int stored(const std::filesystem::path& dir, const std::string& key) {
    KeyValueStore store(dir, [](const std::string&) {});
    return store.getInt(key, -1);
}

TEST(ScorePlay, GoodAndSloppyRunsOfOneLevelKeepTheBetterCard) {
    TempStore store;
    const auto good = kSource / "content/scripts/level1.script";
    const auto sloppy = kSource / "tests/game/score/fixtures/level1-sloppy.script";

    // The order matters: the worse card is stored first, the good run must replace it, and the
    // second sloppy run must leave the better one in place.
    const RunResult first = run(levelRun(0, sloppy, store.path));
    ASSERT_EQ(first.exitCode, 0) << first.error;
    ASSERT_EQ(first.cards.size(), 1u);
    const ScoreCard s = first.cards[0].card;
    // Late brake (8.6 s), late turn (6 s), right turn in time, doors 15.5 s late.
    EXPECT_LT(s.reaction, 60);
    EXPECT_GT(s.reaction, 20);
    EXPECT_EQ(s.choices, 100);
    EXPECT_EQ(s.speed, 75) << "one emergency brake of the player's";
    EXPECT_LT(s.stations, 30) << "doors late and closed during boarding";
    EXPECT_EQ(s.stars, 1);
    // The key counts levels from one, so level index 0 is stored under best1.
    EXPECT_EQ(stored(store.path, "best1.total"), s.total);

    const RunResult second = run(levelRun(0, good, store.path));
    ASSERT_EQ(second.cards.size(), 1u);
    const ScoreCard g = second.cards[0].card;
    // Four figures of 100 make the total of 400, with three stars.
    EXPECT_EQ(g, (ScoreCard{100, 100, 100, 100, 400, 3}));

    const RunResult third = run(levelRun(0, sloppy, store.path));
    ASSERT_EQ(third.cards.size(), 1u);
    EXPECT_EQ(third.cards[0].card, s) << "the same run, the same card";

    for (const char* figure : {"reaction", "choices", "speed", "stations", "total", "stars"}) {
        SCOPED_TRACE(figure);
        // The last branch takes whatever name is left, here stars; a figure added to the list
        // needs a branch of its own or it is compared with the stars.
        const int expected = std::string(figure) == "reaction"   ? g.reaction
                             : std::string(figure) == "choices"  ? g.choices
                             : std::string(figure) == "speed"    ? g.speed
                             : std::string(figure) == "stations" ? g.stations
                             : std::string(figure) == "total"    ? g.total
                                                                 : g.stars;
        EXPECT_EQ(stored(store.path, bestKey(0, figure)), expected);
    }
    EXPECT_EQ(stored(store.path, "l1"), 1);
}

// The trace of a run with the recorder idle from its first frame is the game's
// own behaviour plus the score objects' load; the full run must write exactly
// the same events once the score's own objects and keys are left out.
TEST(ScorePlay, ShippedScriptWritesTheSameOutsideTheScore) {
    // Each call uses a fresh store, so neither run sees completion keys or best cards left by the
    // other.
    auto events = [](bool recorder) {
        TempStore store;
        std::vector<std::string> lines;
        RunOptions o = levelRun(2, kSource / "content/scripts/level3.script", store.path);
        o.trace.observer = [&lines](const TraceEvent& e) {
            const std::string_view object = e.object;
            if (object.starts_with("score") || object.starts_with("best")) return;
            lines.push_back(traceEventToJson(e));
        };
        bool stopped = false;
        // The level scene may not be there in the first frames, so the lookup repeats after each
        // frame until the recorder is found; stopped then ends the search.
        o.afterFrame = [&](Engine& engine) {
            if (!recorder && !stopped) {
                Scene* level = engine.scene("Gameplay 12");
                SceneObject* object = level ? level->findObject("scorerecorder") : nullptr;
                if (auto* r = object ? object->find<ScoreRecorder>() : nullptr) {
                    r->setEnabled(false);
                    stopped = true;
                }
            }
            return std::string();
        };
        RunResult result = run(o);
        EXPECT_EQ(result.exitCode, 0) << result.error;
        // No card from the idle recorder proves that it really was switched off; otherwise two
        // equal traces would show nothing.
        EXPECT_EQ(result.cards.size(), recorder ? 1u : 0u);
        return lines;
    };
    const std::vector<std::string> with = events(true), without = events(false);
    // The floor keeps two nearly empty traces from passing as equal.
    ASSERT_GT(with.size(), 10000u);
    // Must hold before the loop, which indexes both lists by the same i. The loop stops at the
    // first difference, since one shifted event would make those after it differ too.
    ASSERT_EQ(with.size(), without.size());
    for (std::size_t i = 0; i < with.size(); ++i) ASSERT_EQ(with[i], without[i]) << "event " << i;
}

TEST(ScorePlay, AutopilotEarnsThreeStarsAndFewerWithWrongChoices) {
    // wrong is the share of wrong choices: 0 takes the right ones, 1 takes every choice wrong. No
    // script is set, so the autopilot alone drives.
    auto autopilotRun = [](double wrong, double seconds) {
        TempStore store;
        RunOptions o;
        o.contentDir = kSource / "content";
        o.storeDir = store.path;
        o.seconds = seconds;
        AutopilotOptions a;
        a.wrongChoices = wrong;
        o.autopilot = a;
        return run(o);
    };
    const RunResult good = autopilotRun(0, 2400);
    ASSERT_TRUE(good.autopilot.finished);
    // One card for each of the five levels, in level order; a level played twice would add a card
    // and fail here.
    ASSERT_EQ(good.cards.size(), 5u);
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE(level);
        EXPECT_EQ(good.cards[level].level, level);
        EXPECT_EQ(good.cards[level].card.stars, 3);
    }

    // Every choice wrong: levels 1 and 2 still end at their station, by the other branch;
    // level 3 ends in the gorge, over and over.
    const RunResult wrong = autopilotRun(1, 900);
    std::vector<int> completed, failed;
    for (const ScoredRun& r : wrong.cards) {
        // Stars separate the two lists: a card with none counts as a failed run, one with some as
        // a completed run.
        if (r.card.stars > 0) {
            completed.push_back(r.level);
            EXPECT_LT(r.card.stars, 3) << "level " << r.level + 1;
            EXPECT_EQ(r.card.choices, 0) << "level " << r.level + 1;
        } else {
            failed.push_back(r.level);
            // Stops the test before faults[0] is read from an empty list.
            ASSERT_FALSE(r.faults.empty());
            EXPECT_EQ(r.faults[0], "Wrong line taken at J1.");
        }
    }
    // Level indices, so levels 1 and 2, each completed exactly once. The number of failures is
    // left open, as it depends on how many attempts fit into the 900 seconds.
    EXPECT_EQ(completed, (std::vector<int>{0, 1}));
    EXPECT_FALSE(failed.empty());
}

}  // namespace
}  // namespace ts
