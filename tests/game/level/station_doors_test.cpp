// Station doors: opening and boarding, closing with the drop-off, the finish
// camera and the celebration, and the send-off of level index 3.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_scene.h"

namespace ts::test {
namespace {

using Lines = std::vector<std::string>;

// Shared by the opening and the closing suite. Each line carries its time in seconds since the
// mark, which the tests set just before the button call.
struct DoorCase {
    int level;
    Lines timeline;  // from the press
};

// --- Opening the doors and boarding ----------------------------------------

class OpenDoors : public ::testing::TestWithParam<DoorCase> {};

// The intro is run to its end first so that none of its writes fall into the timeline. The 20
// seconds reach well past the last expected write at 12.60, so a late stray write would fail the
// comparison too.
TEST_P(OpenDoors, BoardsWithTheLevelsWaits) {
    const DoorCase& c = GetParam();
    LevelScene ls({.level = c.level});
    ls.finishIntro();
    ls.mark();
    ls.gm->btndooropen();
    ls.runSeconds(20);
    EXPECT_EQ(ls.timeline(), c.timeline);
}

// Expected boarding for the levels that bring back the swipe group. The stamps add up from waits
// of 10.5, 1 and 1.1 seconds: 10.50, 11.50, 12.60. Level index 3 has the same last two waits
// without the first, hence 1.00 and 2.10.
Lines boardingWithSwipe(const std::string& n) {
    return {"0.00 enable door" + n + "/AnimationController",
            "0.00 +passengerpick" + n,
            "0.00 -passengerdemo" + n,
            "10.50 -passengerpick" + n,
            "10.50 -camdooor" + n,
            "11.50 +playerbtn",
            "12.60 +swipbtn"};
}

INSTANTIATE_TEST_SUITE_P(
    Levels, OpenDoors,
    ::testing::Values(
        // Level index 0 brings the driving controls back but not the swipe group.
        DoorCase{0,
                 {"0.00 enable door0/AnimationController", "0.00 +passengerpick0",
                  "0.00 -passengerdemo0", "10.50 -passengerpick0", "10.50 -camdooor0",
                  "10.50 +playerbtn"}},
        DoorCase{1, boardingWithSwipe("1")}, DoorCase{2, boardingWithSwipe("2")},
        // Level index 3 keeps its doors shut: the controller ends disabled.
        DoorCase{3,
                 {"0.00 enable door3/AnimationController", "0.00 disable door3/AnimationController",
                  "0.00 -camdooor3", "1.00 +playerbtn", "2.10 +swipbtn"}},
        // Level index 4 plays the door and its boarding sequence does nothing.
        DoorCase{4, {"0.00 enable door4/AnimationController"}}));

// A second press neither cancels nor restarts the first sequence; both run side by side. Pressed
// at 0 and at 2 seconds, they hide the passengers at 10.50 and at 12.50, and the second write is
// traced although the object is already hidden.
TEST(OpenDoors, EachPressRunsTheBoardingAgain) {
    LevelScene ls({.level = 0});
    ls.finishIntro();
    ls.mark();
    ls.gm->btndooropen();
    ls.runSeconds(2);
    ls.gm->btndooropen();
    ls.runSeconds(12);
    // The substring keeps both the "+" and the "-" lines of this object and drops the door, camera
    // and control writes, which repeat as well.
    Lines picks;
    for (const std::string& line : ls.timeline())
        if (line.find("passengerpick0") != std::string::npos) picks.push_back(line);
    EXPECT_EQ(picks, (Lines{"0.00 +passengerpick0", "2.00 +passengerpick0", "10.50 -passengerpick0",
                            "12.50 -passengerpick0"}));
}

TEST(OpenDoors, DoorWithoutAnAnimationIsReportedAndBoardingGoesOn) {
    LevelScene ls({.level = 1});
    ls.finishIntro();
    // The level's door is swapped after the intro for an object that has no animation controller,
    // so only the button call meets it.
    ls.gm->door.items[1] = &ls.scene->createObject("plainDoor");
    ls.mark();
    ls.gm->btndooropen();
    // No frame has run since the press, so the log line and the two passenger writes must all come
    // from the call itself. Only the "enable" line of the normal boarding is gone.
    ASSERT_EQ(ls.logs().size(), 1u);
    EXPECT_NE(ls.logs()[0].find("plainDoor"), std::string::npos);
    EXPECT_EQ(ls.writes(), (Lines{"+passengerpick1", "-passengerdemo1"}));
}

// --- Closing the doors, drop-off and finish ----------------------------------

class CloseDoors : public ::testing::TestWithParam<DoorCase> {};

// The 35 seconds outlast the slowest finish, level index 1 with its last write at 27.50, so
// anything written after the end would show up as an extra line.
TEST_P(CloseDoors, DropsOffAndFinishesWithTheLevelsWaits) {
    const DoorCase& c = GetParam();
    LevelScene ls({.level = c.level});
    ls.finishIntro();
    ls.mark();
    ls.gm->doorbuttonclose();
    ls.runSeconds(35);
    EXPECT_EQ(ls.timeline(), c.timeline);
}

// The drop-off, finish camera after `camera` s, close after `close` s more.
Lines finish(const std::string& n, Lines prefix, const std::string& camera,
             const std::string& close, const std::string& result, const std::string& end) {
    // The time arguments are put into the lines as they stand, so each one counts from the press
    // and is not a wait. With camera "1.00" and close "15.00" the wait between them is 14 seconds.
    Lines out = {"0.00 +trains" + n};
    // The prefix falls between the train's activation and the finish door. Only level index 1 uses
    // it, for the two route objects it hides at that moment.
    out.insert(out.end(), prefix.begin(), prefix.end());
    Lines rest = {"0.00 enable doorfinish" + n + "/AnimationController",
                  "0.00 +droopansenger" + n,
                  camera + " -Camer" + n,
                  camera + " +finshcam" + n,
                  close + " -droopansenger" + n,
                  close + " listener-volume=0",
                  close + " +celebrpanel",
                  result + " +completepanel",
                  end + " -celebrpanel"};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

// The levels differ in the camera and close times only: after the close, the result panel always
// follows 6 seconds later and the celebration ends another 0.5 seconds on. Level index 2, for
// example, gives 19.50, 25.50 and 26.00.
INSTANTIATE_TEST_SUITE_P(
    Levels, CloseDoors,
    ::testing::Values(
        DoorCase{0, finish("0", {}, "1.00", "15.00", "21.00", "21.50")},
        DoorCase{1, finish("1", {"0.00 -route.dooranim", "0.00 -route.nodooranim"}, "1.00", "21.00",
                           "27.00", "27.50")},
        DoorCase{2, finish("2", {}, "4.50", "19.50", "25.50", "26.00")},
        // Level index 3 sends the train on instead of finishing.
        DoorCase{
            3,
            {"0.00 +trains3", "0.00 enable doorfinish3/AnimationController", "0.00 +droopansenger3",
             "12.50 -route.Camer", "12.50 -droopansenger3", "12.50 -route.drivbts",
             "12.50 -route.driveanimation", "12.50 +playerbtn", "14.00 train trains3/speed=1",
             "14.00 slider-max accelerationSlider=1", "14.00 train trains3/engineOn=true",
             "14.00 enable trains3/LocomotiveController", "14.00 +swipbtn"}},
        DoorCase{4, finish("4", {}, "1.00", "15.00", "21.00", "21.50")}));

// Checks the resulting state instead of the writes. The send-off's last writes come at 14 seconds,
// so after 20 the train must be running, and neither finish panel may have appeared.
TEST(CloseDoors, SendOffLeavesTheTrainDrivingWithTheThrottleReleased) {
    LevelScene ls({.level = 3});
    ls.finishIntro();
    ls.gm->stopbtn();
    ls.gm->Drivebtn();
    ls.gm->doorbuttonclose();
    ls.runSeconds(20);
    EXPECT_TRUE(ls.loco().enabled());
    EXPECT_TRUE(ls.loco().engineOn());
    EXPECT_EQ(ls.slider("accelerationSlider").maxValue(), 1);
    EXPECT_FALSE(ls.active("celebrpanel"));
    EXPECT_FALSE(ls.active("completepanel"));
}

TEST(CloseDoors, FinishRequestsTheCornerBannerThenAnInterstitial) {
    LevelScene ls({.level = 0, .ads = true});
    ls.finishIntro();
    ls.gm->doorbuttonclose();
    // Stops half a second before the close at 15.00, so the mark moves the later times down by
    // 14.5: the close is at 0.50, the result panel (21.00) at 6.50 and the celebration's end
    // (21.50) at 7.00, the very end of the next run.
    ls.runSeconds(14.5);
    ls.mark();
    ls.runSeconds(7);
    Lines t = ls.timeline();
    ASSERT_EQ(t.size(), 8u);
    EXPECT_EQ((Lines{t.begin(), t.begin() + 5}),
              (Lines{"0.50 -droopansenger0", "0.50 listener-volume=0", "0.50 +celebrpanel",
                     "0.50 ad showTopLeftBanner", "0.50 ad hideTopBanner"}));
    // A search limited to position 0 tests the beginning of the line only, so text that follows
    // the request's name does not matter.
    EXPECT_EQ(t[5].rfind("6.50 ad showInterstitial", 0), 0u) << t[5];
    EXPECT_EQ(t[6], "6.50 +completepanel");
    EXPECT_EQ(t[7], "7.00 -celebrpanel");
}

// Level index 1 is used because its drop-off writes to route objects. Both of those writes need
// the missing component, yet just one log line is expected, and the sequence still has to reach
// the result panel at 27.00.
TEST(CloseDoors, MissingRouteEventsAreReportedAndTheFinishGoesOn) {
    LevelScene ls({.level = 1, .routeEvents = false});
    ls.finishIntro();
    ls.mark();
    ls.gm->doorbuttonclose();
    ls.runSeconds(30);
    ASSERT_EQ(ls.logs().size(), 1u);
    EXPECT_NE(ls.logs()[0].find("Gameplay.instan"), std::string::npos);
    EXPECT_TRUE(ls.active("completepanel"));
}

}  // namespace
}  // namespace ts::test
