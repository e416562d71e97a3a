// Scripted playthroughs of the shipped content, headless and in-process: each
// level driven by its script from the intro to the result panel (the level's
// completion key written), the crash paths to the fail panel, and the menu's
// locks keeping a locked level from starting.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/headless_runner.h"
#include "game/frontend/menu.h"
#include "platform/store/key_value_store.h"
#include "support/source_tree.h"

namespace ts {
namespace {

using test::kContentDir;

// What a run wrote that these tests look at.
struct RunRecord {
    RunResult result;
    std::vector<std::string> activated;  // objects activated, in order
    std::vector<std::string> scenesStarted;
    std::vector<std::string> logLines;
    std::vector<std::pair<std::string, std::int64_t>> storeWrites;
    // Every event as "frame kind object=value" (as the JSON Lines name them).
    struct Moment {
        std::int64_t frame;
        TraceKind kind;
        std::string object;
        std::string json;
    };
    std::vector<Moment> moments;

    // The frame of the first event of `kind` on `object` at or after `from`; -1 when none.
    std::int64_t frameOf(TraceKind kind, const std::string& object, std::int64_t from = 0) const {
        for (const Moment& m : moments)
            if (m.frame >= from && m.kind == kind && m.object == object) return m.frame;
        return -1;
    }

    bool activatedObject(const std::string& name) const {
        for (const std::string& a : activated)
            if (a == name) return true;
        return false;
    }
};

// A fresh store folder per test.
class Playthrough : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "_" + info->name();
        for (char& c : name)
            if (c == '/') c = '_';
        store_ = std::filesystem::path(TRACKSIDE_BINARY_DIR) / "test_content_stores" / name;
        std::filesystem::remove_all(store_);
        std::filesystem::create_directories(store_);
        Menu::levelNo = 0;
        Menu::soundon = false;
        Menu::btnsound = false;
    }

    RunRecord run(const std::string& scene, std::optional<int> level,
                  const std::filesystem::path& script, double seconds) {
        RunRecord record;
        RunOptions options;
        options.contentDir = kContentDir;
        options.scene = scene;
        options.level = level;
        options.setLevelIndex = [](int l) { Menu::levelNo = l; };
        options.seconds = seconds;
        options.scriptFile = script;
        options.storeDir = store_;
        options.trace.observer = [&record](const TraceEvent& e) {
            record.moments.push_back({e.frame, e.kind, std::string(e.object), traceEventToJson(e)});
            switch (e.kind) {
                case TraceKind::Activate:
                    record.activated.emplace_back(e.object);
                    break;
                case TraceKind::SceneStart:
                    if (auto* s = std::get_if<std::string>(&e.value))
                        record.scenesStarted.push_back(*s);
                    break;
                case TraceKind::Log:
                    if (auto* s = std::get_if<std::string>(&e.value)) record.logLines.push_back(*s);
                    break;
                case TraceKind::StoreWrite:
                    if (auto* v = std::get_if<std::int64_t>(&e.value))
                        record.storeWrites.emplace_back(std::string(e.object), *v);
                    break;
                default:
                    break;
            }
        };
        record.result = runHeadless(options);
        return record;
    }

    // The completion key as the next start of the game reads it.
    int storedKey(const std::string& key) const {
        KeyValueStore store(store_, [](const std::string&) {});
        return store.getInt(key, 0);
    }

    std::filesystem::path writeScript(const std::string& name, const std::string& text) const {
        std::filesystem::path path = store_ / name;
        std::ofstream(path) << text;
        return path;
    }

    std::filesystem::path store_;
};

struct ScriptedLevel {
    const char* script;  // in content/scripts
    int level;           // level index
    bool completes;      // true: result panel and key; false: fail panel, no key
};

class ScriptedLevelRun : public Playthrough, public ::testing::WithParamInterface<ScriptedLevel> {};

TEST_P(ScriptedLevelRun, ReachesItsEndPanel) {
    const ScriptedLevel& c = GetParam();
    RunRecord r = run("Gameplay 12", c.level, kContentDir / "scripts" / c.script, 400);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.error;
    EXPECT_TRUE(r.result.quit) << "the script ends with quit";
    // Every press and slider move of the script found its control in time.
    for (const std::string& line : r.logLines)
        EXPECT_EQ(line.find("press "), std::string::npos) << line;

    const std::string key = "l" + std::to_string(c.level + 1);
    // The driving score's best card has keys of its own (docs/scoring.md).
    std::erase_if(r.storeWrites, [](const auto& w) { return w.first.starts_with("best"); });
    if (c.completes) {
        EXPECT_TRUE(r.activatedObject("completepanel"));
        EXPECT_FALSE(r.activatedObject("failpanel"));
        ASSERT_EQ(r.storeWrites.size(), 1u);
        EXPECT_EQ(r.storeWrites[0], std::make_pair(key, std::int64_t{1}));
        EXPECT_EQ(storedKey(key), 1);
    } else {
        EXPECT_TRUE(r.activatedObject("failpanel"));
        EXPECT_FALSE(r.activatedObject("completepanel"));
        EXPECT_TRUE(r.activatedObject("effectfire"));
        EXPECT_TRUE(r.storeWrites.empty());
        EXPECT_EQ(storedKey(key), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Levels, ScriptedLevelRun,
                         ::testing::Values(ScriptedLevel{"level1.script", 0, true},
                                           ScriptedLevel{"level2.script", 1, true},
                                           ScriptedLevel{"level3.script", 2, true},
                                           ScriptedLevel{"level4.script", 3, true},
                                           ScriptedLevel{"level5.script", 4, true},
                                           ScriptedLevel{"level3-wrong-line.script", 2, false},
                                           ScriptedLevel{"level3-missed-stop.script", 2, false},
                                           ScriptedLevel{"level4-wrong-line.script", 3, false}),
                         [](const ::testing::TestParamInfo<ScriptedLevel>& param) {
                             std::string name = param.param.script;
                             name = name.substr(0, name.find('.'));
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

// A pause holds the whole level: paused as the crossing warning shows at level
// 3, the train stands for five minutes short of the crossing train without a
// crash, and after Resume the player still has the warning's two seconds to
// stop, and the level ends as usual.
TEST_F(Playthrough, PauseDuringTheCrossingHoldsTheLevelUntilResume) {
    const auto script = writeScript("pause-crossing.script", R"(
at 26 press Drivebutton
at 84 slider maxSpeedSlider 45
at 84 slider brackeslider 0
at 84.3 slider brackeslider 1
at 108.6 press rightBtn
at 109.6 press rightturngo
at 182.5 press pausebtn          # the crossing warning came at 182 s
at 482.5 press pauseresumebtn    # five minutes later
at 483 press traincomstopbtn     # half a second of game time after the pause
at 497 press resumebtn
at 542.3 press opendoorsbtn
at 554.8 press closedoorsbtn
at 586.3 quit
)");
    RunRecord r = run("Gameplay 12", 2, script, 700);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.error;
    for (const std::string& line : r.logLines)
        EXPECT_EQ(line.find("press "), std::string::npos) << line;
    const std::int64_t paused = r.frameOf(TraceKind::Pause, "");
    ASSERT_GT(paused, 0);
    const std::int64_t resumed = r.frameOf(TraceKind::ButtonPress, "pauseresumebtn");
    EXPECT_EQ(resumed - paused, 300 * 60) << "five minutes at 60 frames a second";
    for (const auto& m : r.moments)
        if (m.frame > paused && m.frame < resumed) {
            EXPECT_NE(m.kind, TraceKind::TriggerEntry) << "the train stood: " << m.json;
            EXPECT_NE(m.kind, TraceKind::SequenceStart) << "nothing went on: " << m.json;
        }
    EXPECT_EQ(std::count(r.logLines.begin(), r.logLines.end(), "fail"), 0);
    EXPECT_FALSE(r.activatedObject("failpanel"));
    EXPECT_TRUE(r.activatedObject("completepanel"));
    EXPECT_NEAR(r.result.runTime - r.result.gameTime, 300, 1e-6)
        << "the pause is the only difference";
}

// A selected switch button keeps its selected image until the train passes the
// switch trigger it armed, then shows the plain image in that frame.
TEST_F(Playthrough, SelectedSwitchStaysLitUntilTheTrainPassesIt) {
    RunRecord r = run("Gameplay 12", 0, kContentDir / "scripts" / "level1.script", 400);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.error;
    const std::int64_t pressed = r.frameOf(TraceKind::ButtonPress, "leftBtn");
    ASSERT_GT(pressed, 0);
    const std::int64_t passed = r.frameOf(TraceKind::TriggerEntry, "l1_j1_toleft", pressed);
    ASSERT_GT(passed, pressed + 90) << "the switch lies more than the 1.5 s timer ahead";
    std::vector<std::string> sprites;
    for (const auto& m : r.moments)
        if (m.kind == TraceKind::Sprite && m.object == "leftBtn" && m.frame >= pressed &&
            m.frame <= passed)
            sprites.push_back(std::to_string(m.frame - pressed) + " " +
                              m.json.substr(m.json.find("\"value\"")));
    EXPECT_EQ(sprites, (std::vector<std::string>{
                           "0 \"value\":\"turn-left\"}",
                           std::to_string(passed - pressed) + " \"value\":\"arrow-left\"}"}));
}

TEST_F(Playthrough, FloorAtTheLastLevelOnlyLogsAndShowsTheCrashObject) {
    RunRecord r = run("Gameplay 12", 4, kContentDir / "scripts" / "level5-quarry.script", 400);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.error;
    EXPECT_EQ(std::count(r.logLines.begin(), r.logLines.end(), "fail"), 1);
    EXPECT_TRUE(r.activatedObject("traincrash"));
    EXPECT_FALSE(r.activatedObject("failpanel"));
    EXPECT_FALSE(r.activatedObject("effectfire"));
    // The pause panel's Home leads back to the menu.
    ASSERT_FALSE(r.scenesStarted.empty());
    EXPECT_EQ(r.scenesStarted.back(), "Menu");
}

TEST_F(Playthrough, ALockedLevelCannotBeStartedFromTheMenu) {
    // The menu, reached through the boot and splash scenes (Menu starts at 9.8 s).
    const auto script = writeScript("locked.script", R"(
at 11 press playbtn
at 11.5 press routemodebtn
at 12 press Select
at 12.5 press Level2btn   # locked: its button is hidden under the lock
at 12.5 press lock2       # the lock only plays its sound
at 20 quit
)");
    RunRecord r = run("", std::nullopt, script, 30);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.error;
    EXPECT_EQ(r.scenesStarted, (std::vector<std::string>{"Boot", "splashnew", "Menu"}));
    EXPECT_TRUE(r.activatedObject("levelpanel"));
    EXPECT_FALSE(r.activatedObject("loadingpanel"));
    EXPECT_TRUE(r.activatedObject("lockedsound"));
    EXPECT_EQ(Menu::levelNo, 0);
    bool refused = false;
    for (const std::string& line : r.logLines)
        refused = refused || line == "press Level2btn: not pressable";
    EXPECT_TRUE(refused);
}

TEST_F(Playthrough, CompletingALevelUnlocksTheNextInTheMenu) {
    RunRecord first = run("Gameplay 12", 0, kContentDir / "scripts" / "level1.script", 400);
    ASSERT_TRUE(first.activatedObject("completepanel"));
    ASSERT_EQ(storedKey("l1"), 1);

    // At its next start the menu shows level 2 open; its button loads the level scene.
    const auto script = writeScript("unlocked.script", R"(
at 1 press playbtn
at 1.5 press routemodebtn
at 2 press Select
at 2.5 press Level2btn
at 12 quit
)");
    RunRecord r = run("Menu", std::nullopt, script, 20);
    ASSERT_EQ(r.result.exitCode, 0) << r.result.error;
    EXPECT_TRUE(r.activatedObject("completed1"));
    EXPECT_TRUE(r.activatedObject("highlight2"));
    EXPECT_TRUE(r.activatedObject("loadingpanel"));
    EXPECT_EQ(Menu::levelNo, 1);
    // The loader holds the level scene back until its bar is full (about 4 s).
    EXPECT_EQ(r.scenesStarted,
              (std::vector<std::string>{"Menu", "Gameplay 12", "Gameplay 12 ambience"}));
}

}  // namespace
}  // namespace ts
