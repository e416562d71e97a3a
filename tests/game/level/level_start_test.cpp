// Level start: the wake-up hand-over of the train to the driving panel, the
// start step's writes per level index, and how missing content is reported.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frontend/menu.h"
#include "level_scene.h"

namespace ts::test {
namespace {

using Lines = std::vector<std::string>;

// The start step's writes, from its time-scale write to its terrain copy.
Lines startStepWrites(const LevelScene& ls) {
    // The slice starts at the first "time-scale=1" and ends with the first line containing "copy
    // tarrain0", so other writes of the same frame, before or after the start step, stay out of
    // the comparison. If the time-scale write is absent, the result is empty and the comparisons
    // fail.
    Lines all = from(ls.writes(), "time-scale=1");
    return through(all, "copy tarrain0");
}

// Checks the hand-over in two stages: the panel's list is already filled when the scene has been
// built, and the panel takes its locomotive from that list during the first frame.
TEST(LevelStart, WakeUpHandsTheLevelsTrainToThePanelBeforeItStarts) {
    for (int level : {0, 3, 4}) {
        SCOPED_TRACE("level index " + std::to_string(level));
        LevelScene ls({.level = level});
        // No frame has run yet, so the entry must have been set during loading. For level index 3
        // only train.at(3) points to an object, "trains3", and the other four entries stay null.
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(ls.panel->train.at(i),
                      i == level ? &ls.obj("trains" + std::to_string(i)) : nullptr);
        ls.runFrames(1);
        EXPECT_EQ(ls.panel->locomotive(), &ls.loco(level));
    }
}

// With three entries, index 4 lies past the end of the list. The list must neither grow nor be
// written, and the panel then ends up without a locomotive instead of failing.
TEST(LevelStart, ShortPanelTrainListIsReportedAndLeftAlone) {
    LevelScene ls({.level = 4, .panelTrainEntries = 3});
    EXPECT_EQ(ls.panel->train.size(), 3u);
    ls.runFrames(1);
    EXPECT_EQ(ls.panel->locomotive(), nullptr);
    // The whole log is searched, because the first of the two reports is made while the scene is
    // being built, before a test could set a mark.
    Lines logs;
    for (const std::string& line : ls.f.logLines())
        if (line.find("DemoUI_v3.train[4]") != std::string::npos) logs.push_back(line);
    ASSERT_EQ(logs.size(), 2u);  // the hand-over and the panel's own start step
    // The order of the reports matters here: the hand-over runs first, so its "write skipped" line
    // must be logs[0].
    EXPECT_NE(logs[0].find("write skipped"), std::string::npos);
}

// One level index with the complete list of start-step writes. The lists are compared for
// equality, so an extra, missing or swapped write fails the case.
struct StartCase {
    int level;
    Lines writes;
};

class StartStepPerLevel : public ::testing::TestWithParam<StartCase> {};

TEST_P(StartStepPerLevel, WritesInOrder) {
    const StartCase& c = GetParam();
    LevelScene ls({.level = c.level});
    // The mark drops the writes made while the scene was built, so the single frame that follows
    // supplies everything that is compared.
    ls.mark();
    ls.runFrames(1);
    EXPECT_EQ(startStepWrites(ls), c.writes);
    EXPECT_EQ(GameManager::instance.get(), ls.gm);
    EXPECT_EQ(GameManager::C, 0);
    // Reads the parent from the object itself, so the camera's move under the level's train is
    // confirmed independently of the trace line.
    EXPECT_EQ(ls.obj("mainCame").parent(), &ls.obj("trains" + std::to_string(c.level)));
}

// Builds the expected writes for one level index. Only the sky and the scenery lines vary in kind
// between levels; everything else follows from the index.
Lines startWrites(int level, const char* sky, Lines scenery) {
    const std::string n = std::to_string(level);
    // Object names use the zero-based index while the displayed number is one higher: level 3
    // gives "+train3" and "+splitscren3", but "text Leveltext=4".
    Lines out = {"time-scale=1",
                 "+sound",
                 "+btnsound",
                 "parent mainCame=trains" + n,
                 "local-rotation mainCame=[0,0,0]",
                 "local-position mainCame=[0,0,0]",
                 "+train" + n,
                 "+traintrack" + n,
                 "+splitscren" + n,
                 "text Leveltext=" + std::to_string(level + 1),
                 "listener-volume=1",
                 std::string("sky=") + sky};
    // The scenery lines belong between the sky and the intro's first step, so they have to be
    // appended before the two closing lines.
    out.insert(out.end(), scenery.begin(), scenery.end());
    out.push_back("+cutscen" + n);  // the intro's first step, inside the start step
    out.push_back("copy tarrain0=tarrain0(copy)");
    return out;
}

INSTANTIATE_TEST_SUITE_P(
    Levels, StartStepPerLevel,
    ::testing::Values(StartCase{0, startWrites(0, "Normalskybox", {"+lvlenvmnt0", "+Levels0"})},
                      StartCase{1, startWrites(1, "Normalskybox", {"+lvlenvmnt1", "+Levels1"})},
                      // Level index 2 brings its scenery in later, with the intro or the skip.
                      StartCase{2, startWrites(2, "Normalskybox", {"-lvlenvmnt2", "-Levels2"})},
                      StartCase{3, startWrites(3, "Desertskybox", {"+lvlenvmnt3", "+Levels3"})},
                      StartCase{4, startWrites(4, "Normalskybox", {"+lvlenvmnt4", "+Levels4"})}));

// The two banner requests must come straight after the time-scale write and ahead of the sound
// objects. Only the first four writes are compared, and the size check keeps the indexing within
// the list.
TEST(LevelStart, AdvertisingSwitchesToTheTopBannerWhenTheServiceExists) {
    LevelScene ls({.level = 1, .ads = true});
    ls.mark();
    ls.runFrames(1);
    Lines w = startStepWrites(ls);
    ASSERT_GE(w.size(), 4u);
    EXPECT_EQ((Lines{w[0], w[1], w[2], w[3]}),
              (Lines{"time-scale=1", "ad showTopBanner", "ad hideTopLeftBanner", "+sound"}));
}

// Runs two level scenes in a row. The first obeys the switched-off sounds and leaves both Menu
// switches false after its start step; by the second start step they must be on again.
TEST(LevelStart, MenuSoundSwitchesHoldForOneLevelSceneOnly) {
    LevelScene ls({.level = 0, .musicOff = true, .buttonSoundsOff = true});
    ls.mark();
    ls.runFrames(1);
    Lines w = startStepWrites(ls);
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[1], "-sound");
    EXPECT_EQ(w[2], "-btnsound");
    EXPECT_FALSE(Menu::soundon);
    EXPECT_FALSE(Menu::btnsound);

    // A non-zero value is planted so that the zero expected after the reload shows that the
    // counter was really reset.
    GameManager::C = 2;
    ls.mark();
    ls.gm->Restart();
    // Long enough for the restart's wait, the reload and the new start step; the build count of 2
    // confirms that the scene was loaded again before its writes are read.
    ls.runSeconds(1.6);
    ASSERT_EQ(ls.builds, 2);
    w = startStepWrites(ls);
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[1], "+sound");
    EXPECT_EQ(w[2], "+btnsound");
    EXPECT_EQ(GameManager::C, 0);
    // The fixture sets gm anew on every reload, so this compares the static instance with the
    // second scene's manager, not the first one's.
    EXPECT_EQ(GameManager::instance.get(), ls.gm);
}

// The scene is restarted before counting, so a copy carried over from the first scene, or a second
// one made by the new scene, would raise the count above one.
TEST(LevelStart, EachLevelSceneMakesOneParentlessTerrainCopy) {
    LevelScene ls;
    ls.runFrames(1);
    ls.gm->Restart();
    ls.runSeconds(1.6);
    int copies = 0;
    for (const auto& o : ls.scene->allObjects()) {
        if (o->name() != "tarrain0(copy)") continue;
        ++copies;
        EXPECT_EQ(o->parent(), nullptr);
    }
    EXPECT_EQ(copies, 1);
}

// A reference the scene left unset: one log line naming it, that write
// skipped, every other write of the start step made.
struct MissingCase {
    // This name goes into LevelOptions.unset. For a per-level list such as "traintrack" it removes
    // the entry of the tested level and those after it, not the whole list.
    const char* field;
    int level;
    const char* logged;   // the field as the log line names it
    const char* skipped;  // the write that is missing
};

class StartStepMissingContent : public ::testing::TestWithParam<MissingCase> {};

// The expected writes are not spelled out: they come from an intact scene of the same level, with
// the lines that match the skipped text removed.
TEST_P(StartStepMissingContent, LogsAndSkipsThatWriteOnly) {
    const MissingCase& c = GetParam();
    LevelScene ls({.level = c.level, .unset = {c.field}});
    // The intact scene lives only inside this lambda, so it is destroyed before the incomplete
    // scene runs its first frame.
    const Lines complete = [&] {
        LevelScene full({.level = c.level});
        full.mark();
        full.runFrames(1);
        return startStepWrites(full);
    }();
    ls.mark();
    ls.runFrames(1);
    // Matching is by substring, so one case can remove several lines: "mainCame" drops the parent,
    // local-rotation and local-position writes together, while "Levels2" drops just "-Levels2".
    Lines expected;
    for (const std::string& line : complete)
        if (line.find(c.skipped) == std::string::npos) expected.push_back(line);
    EXPECT_EQ(startStepWrites(ls), expected);
    // One report is expected per missing reference, not per skipped write: the camera case loses
    // three writes but still logs a single line.
    int named = 0;
    for (const std::string& line : ls.logs())
        if (line.find(c.logged) != std::string::npos) ++named;
    EXPECT_EQ(named, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, StartStepMissingContent,
    ::testing::Values(MissingCase{"sound", 0, "GameManager.sound:", "+sound"},
                      MissingCase{"Leveltext", 1, "GameManager.Leveltext:", "text Leveltext"},
                      MissingCase{"traintrack", 3, "GameManager.traintrack[3]", "traintrack3"},
                      MissingCase{"mainCame", 4, "GameManager.mainCame:", "mainCame"},
                      MissingCase{"Levels", 2, "GameManager.Levels[2]", "Levels2"}));

}  // namespace
}  // namespace ts::test
