// Pause and resume, and the commands that leave the level: restart, next
// level and home, with the scene each one loads.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "click_sound.h"
#include "game/frontend/menu.h"
#include "level_scene.h"

namespace ts::test {
namespace {

using Lines = std::vector<std::string>;

TEST(PauseResume, PauseMutesAndHidesTheControlsResumeUndoesIt) {
    LevelScene ls({.level = 0, .ads = true});
    ls.finishIntro();
    ls.mark();
    ls.gm->Pause();
    EXPECT_EQ(ls.writes(),
              (Lines{kClick, "listener-volume=0", "+Pausepanel", "-playerbtn", "pause=true"}));
    ls.mark();
    ls.gm->Resume();
    EXPECT_EQ(ls.writes(),
              (Lines{"ad hideTopLeftBanner", "ad showTopBanner", kClick, "listener-volume=1",
                     "-Pausepanel", "+playerbtn", "pause=false"}));
}

// A pause holds game time: the intro's sequence stands until Resume, and then
// takes the rest of its wait. The time scale is not touched.
TEST(PauseResume, PauseHoldsTheRunningSequencesUntilResume) {
    LevelScene ls({.level = 0});
    ls.runFrames(1);
    ls.gm->Pause();
    const double gameTime = ls.f.engine.time();
    ls.runSeconds(60);
    EXPECT_TRUE(ls.active("splitscren0")) << "the intro stands while paused";
    EXPECT_EQ(ls.f.engine.time(), gameTime);
    EXPECT_EQ(ls.f.engine.timeScale(), 1);
    ls.gm->Resume();
    ls.runSeconds(3.4);
    EXPECT_FALSE(ls.active("splitscren0")) << "the intro goes on after Resume";
}

// Restart and Home pressed on the pause panel reach their scenes at the usual
// times while the level stands still, and the new scene runs unpaused.
TEST(PauseResume, RestartAndHomeFromThePausePanelLoadOnTime) {
    const struct {
        const char* name;
        void (GameManager::*command)();
        const char* load;
    } cases[] = {{"Restart", &GameManager::Restart, "1.50 scene-load=Gameplay 12"},
                 {"Home", &GameManager::Home, "1.50 scene-load=Menu"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene ls({.level = 2});
        ls.finishIntro();
        ls.gm->Pause();
        ls.mark();
        (ls.gm->*c.command)();
        ls.runSeconds(3);
        Lines timeline = through(ls.timeline(), "scene-load");
        ASSERT_FALSE(timeline.empty());
        EXPECT_EQ(timeline.back(), c.load);
        EXPECT_FALSE(ls.f.engine.paused()) << "a scene load lifts the pause";
    }
}

// A leaving command: its writes up to the scene load, the scene it loads,
// and the level index afterwards.
struct LeaveCase {
    const char* name;
    int level;
    bool ads;
    void (GameManager::*command)();
    Lines timeline;  // from the press through the scene load
    const char* scene;
    int levelAfter;
};

class LeavingCommands : public ::testing::TestWithParam<LeaveCase> {};

TEST_P(LeavingCommands, WriteTheirSequenceThenLoadTheScene) {
    const LeaveCase& c = GetParam();
    LevelScene ls({.level = c.level, .ads = c.ads});
    ls.finishIntro();
    ls.mark();
    (ls.gm->*c.command)();
    ls.runSeconds(3);
    EXPECT_EQ(through(ls.timeline(), "scene-load"), c.timeline);
    EXPECT_EQ(ls.loads(), (Lines{c.scene}));
    ASSERT_NE(ls.f.engine.activeScene(), nullptr);
    EXPECT_EQ(ls.f.engine.activeScene()->name(), c.scene);
    EXPECT_EQ(Menu::levelNo, c.levelAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Commands, LeavingCommands,
    ::testing::Values(
        // No click; the listener volume is left for the reloaded scene to set.
        LeaveCase{
            "Restart",
            2,
            true,
            &GameManager::Restart,
            {"0.00 ad hideTopLeftBanner", "0.00 +loadingassets", "1.50 scene-load=Gameplay 12"},
            "Gameplay 12",
            2},
        LeaveCase{"RestartWithoutAds",
                  2,
                  false,
                  &GameManager::Restart,
                  {"0.00 +loadingassets", "1.50 scene-load=Gameplay 12"},
                  "Gameplay 12",
                  2},
        // The click plays twice: in the command and in Restartcall.
        LeaveCase{"NextAtLevel3",
                  3,
                  true,
                  &GameManager::Next,
                  {"0.00 " + kClick, "0.00 " + kClick, "0.00 listener-volume=0",
                   "0.00 -completepanel", "0.00 +loadingassets", "0.01 scene-load=Gameplay 12"},
                  "Gameplay 12",
                  4},
        LeaveCase{"NextAtLevel0",
                  0,
                  false,
                  &GameManager::Next,
                  {"0.00 " + kClick, "0.00 " + kClick, "0.00 listener-volume=0",
                   "0.00 -completepanel", "0.00 +loadingassets", "0.01 scene-load=Gameplay 12"},
                  "Gameplay 12",
                  1},
        // After the last level: back to the menu, the level index unchanged.
        LeaveCase{"NextAtLevel4",
                  4,
                  true,
                  &GameManager::Next,
                  {"0.00 " + kClick, "0.00 +loadingassets", "0.00 ad showInterstitial=none ready",
                   "0.00 ad hideTopBanner", "0.00 ad hideTopLeftBanner", "1.00 scene-load=Menu"},
                  "Menu",
                  4},
        LeaveCase{"NextAtLevel4WithoutAds",
                  4,
                  false,
                  &GameManager::Next,
                  {"0.00 " + kClick, "0.00 +loadingassets", "1.00 scene-load=Menu"},
                  "Menu",
                  4},
        LeaveCase{"Home",
                  1,
                  true,
                  &GameManager::Home,
                  {"0.00 " + kClick, "0.00 listener-volume=1", "0.00 -crowedsound",
                   "0.00 +loadingassets", "0.00 ad showInterstitial=none ready",
                   "1.00 ad hideTopLeftBanner", "1.50 scene-load=Menu"},
                  "Menu",
                  1},
        LeaveCase{"HomeWithoutAds",
                  1,
                  false,
                  &GameManager::Home,
                  {"0.00 " + kClick, "0.00 listener-volume=1", "0.00 -crowedsound",
                   "0.00 +loadingassets", "1.50 scene-load=Menu"},
                  "Menu",
                  1}),
    [](const ::testing::TestParamInfo<LeaveCase>& row) { return std::string(row.param.name); });

TEST(LeavingCommands, NextReloadsTheLevelSceneSetUpForTheNextLevel) {
    LevelScene ls({.level = 3});
    ls.finishIntro();
    ls.gm->Next();
    ls.runFrames(3);
    ASSERT_EQ(ls.builds, 2);
    EXPECT_EQ(ls.obj("Leveltext").find<TextLabel>()->text(), "5");
    EXPECT_EQ(ls.scene->skyMaterial(), "Normalskybox");
    EXPECT_EQ(ls.panel->locomotive(), &ls.loco(4));
    EXPECT_EQ(ls.f.engine.listenerVolume(), 1);
}

TEST(LeavingCommands, SecondPressWhileWaitingEndsWithTheFirstLoad) {
    LevelScene ls({.level = 0});
    ls.finishIntro();
    ls.mark();
    ls.gm->Home();
    ls.runSeconds(0.3);
    ls.gm->Home();
    ls.runSeconds(3);
    EXPECT_EQ(ls.loads(), (Lines{"Menu"}));
}

}  // namespace
}  // namespace ts::test
