// Braking and stopping events: the timed brake halt, the stop panel and its
// brake control, and the slow-down warning per level index.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "platform/ui/slider.h"
#include "route_scene.h"

namespace ts::test {
namespace {

using Writes = std::vector<std::string>;

// Compares each event's writes grouped by the frame they fall in, with times in seconds from the
// event. Order within a frame counts, and a frame that is not listed must have no writes.
TEST(BrakingEvents, StepsAndWaits) {
    struct Case {
        const char* name;
        int level;
        std::function<void(RouteScene&)> start;
        Timeline expected;
    };
    // Turns a tag into a start step for the table. The inner lambda keeps only the pointer, which
    // is sound because the tags passed here are string literals that live as long as the program.
    auto enter = [](const char* tag) { return [tag](RouteScene& s) { s.enter(tag); }; };
    // The hint writes shared by level indices 1, 2 and 4. Hints 1 and 2 are hidden before hint 3
    // appears; the higher levels then hide further hints of their own.
    const Writes slowHint = {"+hintPanel", "-hint1", "-hint2", "+hint3"};
    // The first list is taken by value, so appending to it leaves slowHint unchanged for the next
    // case.
    auto cat = [](Writes a, const Writes& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // Level index 1 applies the brake before silencing the brake sound, while 2 and 4 do it the
    // other way round, so those lines are written out per case. Level indices 0 and 3 only start
    // the sequence and write nothing more. The hint stays 1.8 seconds, but 3.8 at level index 4.
    const std::vector<Case> cases = {
        {"stopbrack", 0, enter("stopbrack"),
         timeline(
             {{0,
               {"disable vol stopbrack/BoxCollider", "start stopbrackcall", "+hintPanel", "-hint1",
                "+hint0", "-playerbtn", "train0/engineOn=false",
                "disable train0/LocomotiveController", "-brakesSFX"}},
              {1.5,
               {"-hintPanel", "train0/engineOn=true", "enable train0/LocomotiveController"}}})},
        // The stop comes one frame after the entry, not inside it.
        {"stopanel", 0, enter("stopanel"),
         timeline({{0, {"disable vol stopanel/BoxCollider", "start stopanelcal"}},
                   {0.01,
                    {"train0/engineOn=false", "train0/emergencyBrake=true", "play brakeSound0",
                     "brackeslider=0.1", "disable train0/LocomotiveController", "+panelstop",
                     "-playerbtn"}}})},
        {"imagebrack", 0, [](RouteScene& s) { s.gameplay->imagebrack(); },
         timeline({{0, {"start imagebrackcall", "-brackfill", "+bracknotfill"}},
                   {1,
                    {"-panelstop", "+playerbtn", "enable train0/LocomotiveController",
                     "train0/emergencyBrake=false"}}})},
        {"speedslow", 0, enter("speedslow"), timeline({{0, {"start speedslowcall"}}})},
        {"speedslow", 1, enter("speedslow"),
         timeline({{0, cat({"start speedslowcall", "train1/emergencyBrake=true", "-brakesSFX"},
                           slowHint)},
                   {1.8, {"-hint3", "-hintPanel"}}})},
        {"speedslow", 2, enter("speedslow"),
         timeline({{0, cat(cat({"start speedslowcall", "-brakesSFX", "train2/emergencyBrake=true"},
                               slowHint),
                           {"-hint4"})},
                   {1.8, {"-hint3", "-hintPanel"}}})},
        {"speedslow", 3, enter("speedslow"), timeline({{0, {"start speedslowcall"}}})},
        {"speedslow", 4, enter("speedslow"),
         timeline({{0, cat(cat({"start speedslowcall", "-brakesSFX", "train4/emergencyBrake=true"},
                               slowHint),
                           {"-hint4", "-hint5", "-hint6"})},
                   {3.8, {"-hintPanel", "-hint3"}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at level index " + std::to_string(c.level));
        // A new scene for each case keeps disabled trigger volumes and changed brakes from
        // reaching the next one.
        RouteScene s(c.level);
        c.start(s);
        // Six seconds cover the longest wait in the table, 3.8, and leave time for an unexpected
        // later write to show.
        s.runSeconds(6);
        EXPECT_EQ(s.writesByFrame(), c.expected);
    }
}

// How each event leaves the train and the controls. The train starts driving
// with the emergency brake applied, so that "unchanged" shows.
TEST(BrakingEvents, EndStates) {
    // The four flags are the state expected after the event has run out; controlsShown stands for
    // the "playerbtn" object.
    struct Case {
        const char* name;
        int level;
        std::function<void(RouteScene&)> run;
        bool engineOn, controllerEnabled, emergencyBrake, controlsShown;
    };
    // The brake control enables the controller, releases the brake and shows the controls, but it
    // does not start the engine. After a stop panel the engine therefore stays off, while without
    // one it is still on. The timed halt restores the train but leaves the controls hidden.
    const std::vector<Case> cases = {
        {"stopbrack", 0, [](RouteScene& s) { s.enter("stopbrack"); }, true, true, true, false},
        {"stopanel", 0, [](RouteScene& s) { s.enter("stopanel"); }, false, false, true, false},
        {"stopanel, then the brake control", 0,
         [](RouteScene& s) {
             // The stop itself comes a frame after the entry, so time has to pass before the brake
             // control is used; otherwise the halt would not yet have happened when it is pressed.
             s.enter("stopanel");
             s.runSeconds(3);
             s.gameplay->imagebrack();
         },
         false, true, false, true},
        {"brake control without a stop panel", 0, [](RouteScene& s) { s.gameplay->imagebrack(); },
         true, true, false, true},
        {"speedslow", 1, [](RouteScene& s) { s.enter("speedslow"); }, true, true, true, true},
        {"speedslow", 2, [](RouteScene& s) { s.enter("speedslow"); }, true, true, true, true},
        {"speedslow", 4, [](RouteScene& s) { s.enter("speedslow"); }, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " at level index " + std::to_string(c.level));
        RouteScene s(c.level);
        s.loco().setEmergencyBrake(true);
        c.run(s);
        // Five seconds outlast every wait involved, including the 1 second of the brake control
        // and the 3.8 seconds of the longest hint.
        s.runSeconds(5);
        EXPECT_EQ(s.loco().engineOn(), c.engineOn);
        EXPECT_EQ(s.loco().enabled(), c.controllerEnabled);
        EXPECT_EQ(s.loco().emergencyBrake(), c.emergencyBrake);
        EXPECT_EQ(s.active("playerbtn"), c.controlsShown);
    }
}

// The halt has no end of its own: panel, brake sound, slider position and disabled controller must
// all still hold a minute later, because only the brake control ends them.
TEST(BrakingEvents, StopPanelWaitsForThePlayerWithBrakeSoundAndSlider) {
    RouteScene s(0);
    s.enter("stopanel");
    s.runSeconds(60);  // nothing times the panel out
    EXPECT_TRUE(s.active("panelstop"));
    EXPECT_TRUE(s.loco().brakeSound->isPlaying());
    // The slider value is compared as a float with a small tolerance, as 0.1 has no exact binary
    // form.
    EXPECT_FLOAT_EQ(s.obj("brackeslider").find<Slider>()->value(), 0.1f);
    EXPECT_FALSE(s.loco().enabled());
}

TEST(BrakingEvents, SlowDownLeavesTheBrakeOnAfterTheHintIsGone) {
    RouteScene s(1);
    s.enter("speedslow");
    // Runs just up to the frame that hides the hint, so the brake is checked at the moment the
    // warning ends. The hint's end must not release it.
    s.runSeconds(1.8);
    EXPECT_FALSE(s.active("hint3"));
    EXPECT_FALSE(s.active("hintPanel"));
    EXPECT_TRUE(s.loco().emergencyBrake());
}

}  // namespace
}  // namespace ts::test
