// Cutscene events: the steps and waits of each scene and how each leaves the
// train and the driving controls.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route_scene.h"

namespace ts::test {
namespace {

using Writes = std::vector<std::string>;

// The halt switches the engine off before disabling the controller, and the resume switches it on
// before enabling. Both lists name train0, so they fit scenes at level index 0 only.
const Writes kHalt = {"train0/engineOn=false", "disable train0/LocomotiveController"};
const Writes kResume = {"train0/engineOn=true", "enable train0/LocomotiveController"};

// Flattens the parts in the order given. That order is significant, since the writes of a frame
// are compared one by one.
Writes join(std::initializer_list<Writes> parts) {
    Writes out;
    for (const Writes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

// Plays each cutscene at level index 0 and compares its writes frame by frame, including the
// frames in which nothing may happen between two steps.
TEST(CutsceneEvents, StepsAndWaits) {
    struct Case {
        const char* tag;
        Timeline expected;
    };
    // The times count from the entry, so waits are the differences: the army scene's 6.1, 11.3,
    // 19.8 and 35.3 come from waits of 6.1, 5.2, 8.5 and 15.5 seconds. The view scene is the only
    // one here that leaves its trigger volume enabled. Where the train halts, it does so before
    // the timed sequence starts.
    const std::vector<Case> cases = {
        {"tunelsound",
         timeline(
             {{0, {"disable vol tunelsound/BoxCollider", "start tunelsoundcall", "+soundtunel"}},
              {1.9, {"-soundtunel"}}})},
        // The train keeps running during the view.
        {"camview", timeline({{0, {"start camviewcall", "-playerbtn", "+viewcame"}},
                              {5, {"+playerbtn", "-viewcame"}}})},
        {"vilagecam", timeline({{0, join({{"disable vol vilagecam/BoxCollider"},
                                          kHalt,
                                          {"start vilagecamecall", "-playerbtn", "+villagecam"}})},
                                {15, join({{"-villagecam", "+playerbtn"}, kResume})}})},
        {"boat", timeline({{0, join({{"disable vol boat/BoxCollider"},
                                     kHalt,
                                     {"start boatcall", "-playerbtn", "+boatanimation"}})},
                           {13, join({kResume, {"+playerbtn", "-boatanimation"}})}})},
        {"armyscen", timeline({{0, join({{"disable vol armyscen/BoxCollider"},
                                         kHalt,
                                         {"+cutscnarmy", "start armyscencall", "-playerbtn"}})},
                               {6.1, {"-jeep"}},
                               {11.3, {"+jeep1"}},
                               {19.8, {"-jeep1"}},
                               {35.3, join({{"-cutscnarmy"}, kResume})}})},
        {"bridge", timeline({{0, join({{"disable vol bridge/BoxCollider"},
                                       kHalt,
                                       {"train0/emergencyBrake=false", "start bridgecall",
                                        "-playerbtn", "+demobridge", "-lvl2assets"}})},
                             {12, join({{"+playerbtn", "-demobridge", "+lvl2assets"},
                                        kResume,
                                        {"train0/emergencyBrake=false"}})}})},
        {"traffic",
         timeline({{0, join({{"disable vol traffic/BoxCollider"},
                             kHalt,
                             {"train0/emergencyBrake=false", "start trafficcall", "-playerbtn",
                              "-brakesSFX", "+gateanimation", "-nogateanimation", "+traffipng"}})},
                   {10.5, join({{"+playerbtn", "-gateanimation"},
                                kResume,
                                {"train0/emergencyBrake=true"}})}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        // Each scene gets its own route, so objects hidden or colliders disabled by one cutscene
        // cannot change the writes of the next.
        RouteScene s(0);
        s.enter(c.tag);
        // The longest cutscene ends at 35.3 seconds, which leaves almost 5 seconds in which a
        // stray late write would be noticed.
        s.runSeconds(40);
        EXPECT_EQ(s.writesByFrame(), c.expected);
    }
}

// Looks at the state left behind instead of the single writes. The tunnel sound is not listed
// because it touches neither the train nor the controls.
TEST(CutsceneEvents, HowEachSceneLeavesTheTrainAndControls) {
    struct Case {
        const char* tag;
        // trainRunning combines two conditions, engine on and controller enabled, since a train
        // with only one of them restored would not count as given back.
        bool trainRunning, emergencyBrake, controlsShown;
        const char* shown;   // objects that stay active afterwards
        const char* hidden;  // and inactive
    };
    // The objects named here are those a scene could easily leave wrong: "lvl2assets" is hidden
    // during the bridge view and must return, whereas the crossing keeps "traffipng" shown and
    // never brings "nogateanimation" back.
    const std::vector<Case> cases = {
        {"camview", true, false, true, "", "viewcame"},
        {"vilagecam", true, false, true, "", "villagecam"},
        {"boat", true, false, true, "", "boatanimation"},
        // The army scene gives the train back but not the controls.
        {"armyscen", true, false, false, "", "cutscnarmy"},
        {"bridge", true, false, true, "lvl2assets", "demobridge"},
        // The crossing sends the train on with its brake applied.
        {"traffic", true, true, true, "traffipng", "nogateanimation"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RouteScene s(0);
        s.enter(c.tag);
        s.runSeconds(40);
        EXPECT_EQ(s.loco().engineOn() && s.loco().enabled(), c.trainRunning);
        EXPECT_EQ(s.loco().emergencyBrake(), c.emergencyBrake);
        EXPECT_EQ(s.active("playerbtn"), c.controlsShown);
        // An empty name means that nothing has to stay visible, so the lookup is skipped. The
        // hidden object has no such guard, and every case must name one that exists in the scene.
        if (*c.shown) {
            EXPECT_TRUE(s.active(c.shown));
        }
        EXPECT_FALSE(s.active(c.hidden));
    }
}

}  // namespace
}  // namespace ts::test
