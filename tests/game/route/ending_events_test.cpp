// Completion, failure and reversing: the route finish with and without an
// advertising service, the crash per level index, the oncoming train's stop
// button, and the reversal point.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/rigid_body.h"
#include "route_scene.h"

namespace ts::test {
namespace {

using Writes = std::vector<std::string>;

// The service adds requests to two existing steps and must not shift the timing. Both variants
// share one timeline, and just the lists at 10.5 s and 16.5 s differ.
TEST(EndingEvents, CompletionTimingWithAndWithoutAdService) {
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds ? "with AdService" : "without AdService");
        RouteScene s(2, {.ads = withAds});
        // Applied before the mark, so this write stays out of the timeline. The last check can
        // then show that the finish leaves an applied brake alone.
        s.loco().setEmergencyBrake(true);
        s.mark();
        s.enter("complete");
        s.runSeconds(20);

        Writes celebration = {"listener=0", "+celebrpanel"};
        Writes result;
        // Position is part of the check: the banner change follows the celebration panel, while
        // the interstitial is requested before the result panel is shown.
        if (withAds) {
            celebration.insert(celebration.end(), {"ad showTopLeftBanner", "ad hideTopBanner"});
            result.push_back("ad showInterstitial");
        }
        result.push_back("+completepanel");
        // Level index 2 shows in train2 and droopansenger2. The run of 20 s goes 180 frames beyond
        // the last step at 17 s, frame 1020, so an additional late write would break the equality.
        EXPECT_EQ(s.writesByFrame(),
                  timeline({{0,
                             {"+crowedsound", "destroy vol complete", "-playerbtn",
                              "start completecal", "+crowedsound", "train2/drag=10", "+finshcam"}},
                            {4.5, {"+crowedsound", "-droopansenger2"}},
                            {10.5, celebration},
                            {16.5, result},
                            {17, {"-celebrpanel"}}}));
        EXPECT_TRUE(s.active("completepanel"));
        EXPECT_FALSE(s.obj("celebrpanel").activeSelf());
        EXPECT_EQ(s.f.engine.listenerVolume(), 0.0f);
        EXPECT_FLOAT_EQ(s.obj("train2").find<RigidBody>()->drag(), 10.0f);
        // The driving state is left as it was.
        EXPECT_TRUE(s.loco().engineOn());
        EXPECT_TRUE(s.loco().enabled());
        EXPECT_TRUE(s.loco().emergencyBrake());
    }
}

// The row acts at every index, but failcall has steps of its own only at 2 and 3. At 0, 1 and 4
// the sequence starts and writes nothing, so the train drives on.
TEST(EndingEvents, CrashPerLevelIndex) {
    // What the row itself writes. At 2 and 3 the first step of failcall comes between "start
    // failcall" and "+traincrash", because a started sequence runs up to its first wait before the
    // handler goes on.
    const Writes rowOnly = {"log fail", "start failcall", "+traincrash",
                            "disable vol floor/BoxCollider"};
    struct Case {
        int level;
        Timeline expected;
    };
    const std::vector<Case> cases = {
        {0, timeline({{0, rowOnly}})},
        {1, timeline({{0, rowOnly}})},
        {2, timeline(
                {{0,
                  {"log fail", "start failcall", "-playerbtn",
                   "disable traianim/AnimationController", "+effectfire", "+effectfire1",
                   "+faircame", "train2/engineOn=false", "disable train2/LocomotiveController",
                   "train2/emergencyBrake=false", "+traincrash", "disable vol floor/BoxCollider"}},
                 {2, {"listener=0"}},
                 {4.7, {"+failpanel"}}})},
        // Level index 3: no fire camera, the other train is not touched.
        {3, timeline(
                {{0,
                  {"log fail", "start failcall", "-playerbtn", "+effectfire", "+effectfire1",
                   "train3/engineOn=false", "disable train3/LocomotiveController",
                   "train3/emergencyBrake=false", "+traincrash", "disable vol floor/BoxCollider"}},
                 {2, {"listener=0"}},
                 {4.7, {"+failpanel"}}})},
        {4, timeline({{0, rowOnly}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        RouteScene s(c.level);
        // With the brake on beforehand, the final check tells the crash, which releases it, from
        // the indexes where it stays applied.
        s.loco().setEmergencyBrake(true);
        s.mark();
        s.enter("floor");
        s.runSeconds(10);
        EXPECT_EQ(s.writesByFrame(), c.expected);
        // Splits the five indexes for the state checks below: a crash silences the listener, shows
        // the panel and takes the controller away, and otherwise all of that stays as it was.
        const bool crashes = c.level == 2 || c.level == 3;
        EXPECT_EQ(s.active("failpanel"), crashes);
        EXPECT_EQ(s.f.engine.listenerVolume(), crashes ? 0.0f : 1.0f);
        EXPECT_EQ(s.loco().enabled(), !crashes);
        EXPECT_EQ(s.loco().emergencyBrake(), !crashes);
    }
}

// The times count from the entry: the button goes at 2 s, the panel at 4.5 s and the oncoming
// train at 14 s.
TEST(EndingEvents, OncomingTrainOffersTheStopButtonForTwoSeconds) {
    RouteScene s(0);
    s.enter("traincom");
    s.runSeconds(1);
    // This is the test's own write and appears in the timeline at 1 s as the disabled controller.
    // The later steps keep their times, so the sequence does not wait for the player.
    s.loco().setEnabled(false);  // the player stopped the train; the sequence goes on the same
    s.runSeconds(15);
    EXPECT_EQ(s.writesByFrame(),
              timeline({{0,
                         {"disable vol traincom/BoxCollider", "start traincomcall", "-brakesSFX",
                          "+brakpanel", "+stopbtn"}},
                        {1, {"disable train0/LocomotiveController"}},
                        {2, {"-stopbtn", "+traianim"}},
                        {4.5, {"-brakpanel"}},
                        {14, {"-traianim"}}}));
}

// The wait belongs to the sequence, while the engine is cut inside the handler. In between the
// train still has speed, and the step at 2.5 s sets it to zero.
TEST(EndingEvents, ReversingStopsTheTrainDeadWithTheControllerEnabled) {
    RouteScene s(1);
    s.enter("revers");
    EXPECT_FALSE(s.loco().engineOn());
    EXPECT_TRUE(s.loco().enabled());
    // Exactly the length of the wait, 150 frames, so the state is read on the frame where the step
    // has just run.
    s.runSeconds(2.5);
    EXPECT_EQ(
        s.writesByFrame(),
        timeline(
            {{0, {"disable vol revers/BoxCollider", "start reverscall", "train1/engineOn=false"}},
             {2.5,
              {"+drivbts", "+driveanimation", "-emptycube", "+cubefinsh", "-crossobject",
               "train1/speed=0"}}}));
    EXPECT_FALSE(s.loco().engineOn());
    EXPECT_TRUE(s.loco().enabled());
    EXPECT_FALSE(s.loco().emergencyBrake());
    EXPECT_EQ(s.loco().speed(), 0.0f);
}

}  // namespace
}  // namespace ts::test
