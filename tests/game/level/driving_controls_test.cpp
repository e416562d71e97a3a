// The driving commands, camera cycling, the track-switch selection and the
// switch-index volumes.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "click_sound.h"
#include "game/level/assign_trigger_index.h"
#include "level_scene.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"

namespace ts::test {
namespace {

using Lines = std::vector<std::string>;
// Every driving command answers its tap with the click.
const std::string kClickAt0 = "0.00 " + kClick;

// --- Drive, reverse, stop ---------------------------------------------------

TEST(DrivingCommands, DriveAndReverseAlternateTheirButtons) {
    // The level number also picks the train: level 2 drives trains2.
    LevelScene ls({.level = 2});
    ls.finishIntro();
    ls.mark();
    ls.gm->Drivebtn();
    // Driving is at the negative end of the throttle. Pinning the slider's maximum to -1 leaves it
    // no higher value to take, so Drive needs no separate write of the slider's value.
    EXPECT_EQ(ls.writes(), (Lines{kClick, "slider-max accelerationSlider=-1",
                                  "train trains2/engineOn=true", "-Drivebutton", "+Reversbutton"}));
    ls.mark();
    ls.gm->Reversbtn();
    EXPECT_EQ(ls.writes(), (Lines{kClick, "+Drivebutton", "-Reversbutton"}));
    // Reversing leaves the throttle pinned.
    EXPECT_EQ(ls.slider("accelerationSlider").maxValue(), -1);
    ls.gm->Drivebtn();
    EXPECT_FALSE(ls.active("Drivebutton"));
    EXPECT_TRUE(ls.active("Reversbutton"));
}

TEST(DrivingCommands, HaltedTrainStaysHaltedUntilTheDriveIsResumed) {
    LevelScene ls({.level = 1});
    ls.finishIntro();
    ls.mark();
    ls.gm->stopbtn();
    // Halting switches the engine off and disables the controller component, and then writes the
    // emergency brake as released, so the halt does not come from that brake.
    EXPECT_EQ(ls.writes(),
              (Lines{kClick, "train trains1/engineOn=false", "disable trains1/LocomotiveController",
                     "train trains1/emergencyBrake=false"}));
    // Both commands switch the engine on again, but neither enables the controller component, so
    // the train stays halted after either one.
    for (auto command : {&GameManager::Drivebtn, &GameManager::actrain}) {
        ls.mark();
        (ls.gm->*command)();
        // Several frames are run so that an enable coming later from per-frame code would be
        // caught too, not just one made by the command itself.
        ls.runFrames(5);
        EXPECT_TRUE(ls.loco().engineOn());
        EXPECT_FALSE(ls.loco().enabled());
        for (const std::string& line : ls.writes())
            EXPECT_EQ(line.find("enable trains1"), std::string::npos) << line;
    }
    ls.mark();
    // This is the command that resumes the drive, the only one in this test after which the
    // controller is enabled again. With no branch selected it sets every indicator to its white
    // state.
    ls.gm->leftarrowbtn();
    EXPECT_TRUE(ls.loco().enabled());
    EXPECT_EQ(ls.writes(),
              (Lines{kClick, "train trains1/engineOn=true", "enable trains1/LocomotiveController",
                     "train trains1/emergencyBrake=false", "-greentrunright", "+whitetrunright",
                     "-greentrunleft", "+whitetrunleft", "-leftbtngreen", "+leftbtnwhite",
                     "+rightbtnwhite", "-rightbtngreen"}));
}

// Go lights the branch the train will take: the selected one, or neither.
TEST(DrivingCommands, GoLightsTheSelectedBranch) {
    const struct {
        const char* name;
        // Null means that no branch is selected before Go is pressed.
        void (GameManager::*select)();
        Lines indicators;
    } cases[] = {
        {"none",
         nullptr,
         {"-greentrunright", "+whitetrunright", "-greentrunleft", "+whitetrunleft", "-leftbtngreen",
          "+leftbtnwhite", "+rightbtnwhite", "-rightbtngreen"}},
        {"left",
         &GameManager::SwitchLeft,
         {"-greentrunright", "+whitetrunright", "+greentrunleft", "-whitetrunleft", "+leftbtngreen",
          "-leftbtnwhite", "+rightbtnwhite", "-rightbtngreen"}},
        {"right",
         &GameManager::SwitchRight,
         {"+greentrunright", "-whitetrunright", "-greentrunleft", "+whitetrunleft", "-leftbtngreen",
          "+leftbtnwhite", "-rightbtnwhite", "+rightbtngreen"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LevelScene ls({.level = 0});
        ls.finishIntro();
        // Selected before the mark, so the writes of the selection itself stay out of the
        // comparison.
        if (c.select) (ls.gm->*c.select)();
        ls.mark();
        ls.gm->leftarrowbtn();
        Lines writes = ls.writes();
        // Four writes come first (click, engine, controller, emergency brake), then the eight
        // indicator writes. The size is asserted because the slice below would otherwise start
        // past the end of a shorter list.
        ASSERT_EQ(writes.size(), 12u);
        EXPECT_EQ(Lines(writes.begin() + 4, writes.end()), c.indicators);
    }
}

TEST(DrivingCommands, DriveWithoutAPanelStillStartsTheEngine) {
    LevelScene ls({.level = 0});
    ls.finishIntro();
    // The panel is reached through a static pointer. With it cleared, the slider-max write is the
    // one that drops out, and the writes after it must still happen.
    DemoUI_v3::instance = nullptr;
    ls.mark();
    ls.gm->Drivebtn();
    EXPECT_EQ(ls.writes(),
              (Lines{kClick, "train trains0/engineOn=true", "-Drivebutton", "+Reversbutton"}));
    // The missing panel is reported once, under the name of the reference that was null.
    ASSERT_EQ(ls.logs().size(), 1u);
    EXPECT_NE(ls.logs()[0].find("DemoUI_v3.instance"), std::string::npos);
}

// --- Cameras ----------------------------------------------------------------

struct CameraCase {
    int cameras;
    // Each press moves to the next entry and wraps at the end: with three cameras, C goes 1, 2, 0,
    // 1, 2. With a single camera it stays at 0.
    std::vector<int> shown;  // the entry shown after each press
};

class CameraCycling : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraCycling, ShowsExactlyTheEntryAtC) {
    const CameraCase& c = GetParam();
    LevelScene ls({.cameras = c.cameras});
    ls.runFrames(1);
    // C is static and so not tied to one controller. A new level has to begin at 0 whatever an
    // earlier case left in it.
    ASSERT_EQ(GameManager::C, 0);
    for (int expected : c.shown) {
        ls.gm->CameraSwitch();
        EXPECT_EQ(GameManager::C, expected);
        // Every camera is looked at after each press, so one left on beside the expected one fails
        // as well as a missing one.
        for (int i = 0; i < c.cameras; ++i)
            EXPECT_EQ(ls.active("cameara" + std::to_string(i)), i == expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, CameraCycling,
                         ::testing::Values(CameraCase{1, {0, 0, 0}}, CameraCase{2, {1, 0, 1, 0}},
                                           CameraCase{3, {1, 2, 0, 1, 2}}));

TEST(CameraCycling, HidesEveryCameraFirstThenShowsOne) {
    LevelScene ls({.cameras = 3});
    ls.runFrames(1);
    ls.mark();
    ls.gm->CameraSwitch();
    // cameara1 is hidden and then shown within the same press. Showing it before the hiding pass
    // would leave no camera on.
    EXPECT_EQ(ls.writes(), (Lines{kClick, "-cameara0", "-cameara1", "-cameara2", "+cameara1"}));
}

TEST(CameraCycling, NoCamerasIsReportedNotFatal) {
    LevelScene ls({.cameras = 0});
    ls.runFrames(1);
    ls.mark();
    ls.gm->CameraSwitch();
    // An empty list must still wrap to 0. The lookup of entry 0 is then what gets reported, after
    // the click has already sounded.
    EXPECT_EQ(GameManager::C, 0);
    EXPECT_EQ(ls.writes(), (Lines{kClick}));
    ASSERT_EQ(ls.logs().size(), 1u);
    EXPECT_NE(ls.logs()[0].find("GameManager.cameara[0]"), std::string::npos);
}

// --- Track-switch selection --------------------------------------------------
// The left trigger is entry 1 of the left list, the right trigger entry 2 of
// the right list.

enum class Sel { None, Left, Right };

struct SwitchRow {
    const char* name;
    Sel before;
    bool pressLeft;
    Sel after;
    Lines timeline;  // the press at 0.00, then the delayed sprite reset
};

class SwitchSelection : public ::testing::TestWithParam<SwitchRow> {};

// Turns a table row's flag into the button press, for both the preparation and the press under
// test.
void press(GameManager& gm, bool left) {
    left ? gm.SwitchLeft() : gm.SwitchRight();
}

TEST_P(SwitchSelection, WritesItsRowInOrder) {
    const SwitchRow& row = GetParam();
    LevelScene ls;
    ls.finishIntro();
    // The two indexes differ from each other and from the default 0, so using the wrong side's
    // index or ignoring it would switch the wrong object.
    ls.gm->leftTriggerIndex = 1;
    ls.gm->rightTriggerIndex = 2;
    if (row.before != Sel::None) {
        press(*ls.gm, row.before == Sel::Left);
        // The resets come 1.5 s after a left press and 2 s after a right one, so 3 s is enough for
        // either. A shorter wait could let the old reset land in the row's own timeline.
        ls.runSeconds(3);  // its delayed sprite reset has run
    }
    ls.mark();
    press(*ls.gm, row.pressLeft);
    // Long enough again to take in the later of the two resets, and to show that clearing a
    // selection brings none.
    ls.runSeconds(3);
    EXPECT_EQ(ls.timeline(), row.timeline);
    EXPECT_EQ(ls.gm->leftSelected(), row.after == Sel::Left);
    EXPECT_EQ(ls.gm->rightSelected(), row.after == Sel::Right);
    EXPECT_EQ(ls.active("leftSwitchTriggers1"), row.after == Sel::Left);
    EXPECT_EQ(ls.active("rightSwitchTriggers2"), row.after == Sel::Right);
}

// Pressing the unselected side selects it and clears the other. Pressing the selected side clears
// it and starts no delayed reset. The reset changes the button's sprite only, so the selection and
// its trigger stay on. The order of the writes differs between left and right and is part of what
// is checked.
INSTANTIATE_TEST_SUITE_P(
    Rows, SwitchSelection,
    ::testing::Values(
        SwitchRow{"NoneLeft",
                  Sel::None,
                  true,
                  Sel::Left,
                  {kClickAt0, "0.00 sprite leftBtn=leftSlctd", "0.00 +leftSwitchTriggers1",
                   "1.50 sprite leftBtn=leftUnSlctd"}},
        SwitchRow{"LeftLeft",
                  Sel::Left,
                  true,
                  Sel::None,
                  {kClickAt0, "0.00 -leftSwitchTriggers1", "0.00 sprite leftBtn=leftUnSlctd"}},
        SwitchRow{"RightLeft",
                  Sel::Right,
                  true,
                  Sel::Left,
                  {kClickAt0, "0.00 sprite rightBtn=rightUnSlctd", "0.00 sprite leftBtn=leftSlctd",
                   "0.00 +leftSwitchTriggers1", "0.00 -rightSwitchTriggers2",
                   "1.50 sprite leftBtn=leftUnSlctd"}},
        SwitchRow{"NoneRight",
                  Sel::None,
                  false,
                  Sel::Right,
                  {kClickAt0, "0.00 sprite rightBtn=rightSlctd", "0.00 +rightSwitchTriggers2",
                   "2.00 sprite rightBtn=rightUnSlctd"}},
        SwitchRow{"RightRight",
                  Sel::Right,
                  false,
                  Sel::None,
                  {kClickAt0, "0.00 -rightSwitchTriggers2", "0.00 sprite rightBtn=rightUnSlctd"}},
        SwitchRow{"LeftRight",
                  Sel::Left,
                  false,
                  Sel::Right,
                  {kClickAt0, "0.00 sprite rightBtn=rightSlctd", "0.00 sprite leftBtn=leftUnSlctd",
                   "0.00 -leftSwitchTriggers1", "0.00 +rightSwitchTriggers2",
                   "2.00 sprite rightBtn=rightUnSlctd"}}),
    [](const ::testing::TestParamInfo<SwitchRow>& row) { return std::string(row.param.name); });

TEST(SwitchSelection, SecondPressWithinTheDelayClearsAndTheResetStillRuns) {
    LevelScene ls;
    ls.finishIntro();
    ls.mark();
    ls.gm->SwitchLeft();
    ls.runSeconds(0.5);
    ls.gm->SwitchLeft();
    // The run ends 2.5 s after the first press. A reset started by the second press would show up
    // at 2.00, so the single one at 1.50 is the first press's own, which the second press does not
    // cancel.
    ls.runSeconds(2);
    EXPECT_EQ(ls.timeline(),
              (Lines{kClickAt0, "0.00 sprite leftBtn=leftSlctd", "0.00 +leftSwitchTriggers0",
                     "0.50 " + kClick, "0.50 -leftSwitchTriggers0",
                     "0.50 sprite leftBtn=leftUnSlctd", "1.50 sprite leftBtn=leftUnSlctd"}));
    EXPECT_FALSE(ls.gm->leftSelected());
}

TEST(SwitchSelection, SelectionOutlivesTheSpriteResetAndANewIndex) {
    LevelScene ls;
    ls.runFrames(1);
    ls.gm->SwitchRight();
    // Past the right button's reset at 2 s, so the selection below is seen to survive it.
    ls.runSeconds(3);
    EXPECT_TRUE(ls.gm->rightSelected());
    EXPECT_TRUE(ls.active("rightSwitchTriggers0"));
    // A new index leaves the earlier entry active; the next press uses the new one.
    ls.gm->rightTriggerIndex = 2;
    ls.mark();
    ls.gm->SwitchRight();
    // The side still counts as selected, so this press clears it. It switches off entry 2, which
    // was never switched on, and not entry 0.
    EXPECT_EQ(ls.writes(),
              (Lines{kClick, "-rightSwitchTriggers2", "sprite rightBtn=rightUnSlctd"}));
    EXPECT_TRUE(ls.active("rightSwitchTriggers0"));
}

TEST(SwitchSelection, IndexOutsideTheListIsReportedAndTheRestWritten) {
    LevelScene ls;
    ls.runFrames(1);
    // Beyond the end of the list, so the lookup fails while the rest of the press goes on.
    ls.gm->leftTriggerIndex = 9;
    ls.mark();
    ls.gm->SwitchLeft();
    EXPECT_EQ(ls.writes(), (Lines{kClick, "sprite leftBtn=leftSlctd"}));
    // The side is marked as selected although no trigger could be switched on for it.
    EXPECT_TRUE(ls.gm->leftSelected());
    ASSERT_EQ(ls.logs().size(), 1u);
    EXPECT_NE(ls.logs()[0].find("GameManager.leftSwitchTriggers[9]"), std::string::npos);
}

// --- Switch-index volumes -------------------------------------------------------

struct VolumeCase {
    const char* tag;
    // With both set, left wins and the right index is not touched.
    bool left, right;
    int leftIndex, rightIndex;  // the controller's indexes afterwards (both start at 0)
    // True when the volume's own collider is disabled afterwards, which is how it keeps from
    // firing again.
    bool disarmed;
};

class SwitchIndexVolume : public ::testing::TestWithParam<VolumeCase> {};

TEST_P(SwitchIndexVolume, ReactsToThePlayerOnce) {
    const VolumeCase& c = GetParam();
    LevelScene ls;
    ls.runFrames(1);
    SceneObject& v = ls.scene->createObject("switchVolume");
    auto& volume = v.add<BoxCollider>();
    auto& assign = v.add<AssignTriggerIndex>();
    assign.left = c.left;
    assign.right = c.right;
    // Differs from the starting index 0, so an index that was left alone can be told from one that
    // was written.
    assign.triggerIndex = 4;
    SceneObject& body = ls.scene->createObject("body");
    body.setTag(c.tag);
    auto& bodyCollider = body.add<BoxCollider>();
    // Called directly instead of through an overlap, so nothing has to move and no physics step is
    // needed.
    assign.triggerEntry(bodyCollider);
    EXPECT_EQ(ls.gm->leftTriggerIndex, c.leftIndex);
    EXPECT_EQ(ls.gm->rightTriggerIndex, c.rightIndex);
    EXPECT_EQ(volume.enabled(), !c.disarmed);
    // The volume only chooses which trigger the next press will use. It must not select a side by
    // itself.
    EXPECT_FALSE(ls.gm->leftSelected() || ls.gm->rightSelected());
}

// The player disarms the volume even when neither side is set and no index changes. A body with
// another tag changes nothing and leaves it armed.
INSTANTIATE_TEST_SUITE_P(Cases, SwitchIndexVolume,
                         ::testing::Values(VolumeCase{"Player", true, false, 4, 0, true},
                                           VolumeCase{"Player", false, true, 0, 4, true},
                                           VolumeCase{"Player", true, true, 4, 0, true},
                                           VolumeCase{"Player", false, false, 0, 0, true},
                                           VolumeCase{"Wagon", true, false, 0, 0, false}));

TEST(SwitchIndexVolume, StaysArmedForTheTrainAfterAnotherBodyAndFiresOnce) {
    LevelScene ls;
    ls.runFrames(1);
    SceneObject& v = ls.scene->createObject("switchVolume");
    v.setWorldPosition({0, 0, 0});
    v.add<BoxCollider>().size = {4, 4, 4};
    auto& assign = v.add<AssignTriggerIndex>();
    assign.right = true;
    assign.triggerIndex = 3;
    // Bodies start far outside the volume, so moving one to the origin is a real entry that the
    // physics has to notice.
    auto makeBody = [&](const char* name, const char* tag) -> SceneObject& {
        SceneObject& b = ls.scene->createObject(name);
        b.setTag(tag);
        b.setWorldPosition({0, 0, -50});
        b.add<RigidBody>();
        b.add<BoxCollider>();
        return b;
    };
    SceneObject& wagon = makeBody("wagon", "Wagon");
    SceneObject& trainBody = makeBody("trainBody", "Player");
    ls.runFrames(2);
    // The wagon stays inside from here on, so the train also has to be noticed while another body
    // is already in the volume.
    wagon.setWorldPosition({0, 0, 0});
    ls.runFrames(2);
    EXPECT_EQ(ls.gm->rightTriggerIndex, 0);
    trainBody.setWorldPosition({0, 0, 0});
    ls.runFrames(2);
    EXPECT_EQ(ls.gm->rightTriggerIndex, 3);
    // Out and in again: the disarmed volume reports nothing more.
    ls.gm->rightTriggerIndex = 0;
    trainBody.setWorldPosition({0, 0, -50});
    ls.runFrames(2);
    trainBody.setWorldPosition({0, 0, 0});
    ls.runFrames(2);
    EXPECT_EQ(ls.gm->rightTriggerIndex, 0);
}

// The volume is used up even though there was no controller to take the index, so it will not try
// again later.
TEST(SwitchIndexVolume, WithoutARunningControllerLogsAndDisarms) {
    LevelScene ls;
    ls.runFrames(1);
    GameManager::instance = nullptr;
    SceneObject& v = ls.scene->createObject("switchVolume");
    auto& volume = v.add<BoxCollider>();
    auto& assign = v.add<AssignTriggerIndex>();
    assign.left = true;
    SceneObject& body = ls.scene->createObject("body");
    body.setTag("Player");
    ls.mark();
    // The collider is added only here, after the mark, and is handed straight to the call.
    assign.triggerEntry(body.add<BoxCollider>());
    EXPECT_FALSE(volume.enabled());
    ASSERT_EQ(ls.logs().size(), 1u);
    EXPECT_NE(ls.logs()[0].find("GameManager.instance"), std::string::npos);
}

}  // namespace
}  // namespace ts::test
