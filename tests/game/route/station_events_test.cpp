// Station and passenger events: the station stop per level index, the crowd,
// the wagons, the passing trains, the right-turn text, and the station finish
// with and without an advertising service.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "route_scene.h"

namespace ts::test {
namespace {

using Writes = std::vector<std::string>;

// Each row gets a fresh scene, enters one volume and compares the whole timeline, so an extra
// write, another order within a frame or a step on another frame fails that row. The 15 seconds
// outlast the longest wait in the table, 13.2 seconds for "lvltrain" at level index 1.
TEST(StationEvents, StepsAndWaitsPerLevelIndex) {
    struct Case {
        const char* tag;
        int level;
        Timeline expected;
    };
    // These writes open the door stop at the three level indexes tested here. The train and camera
    // lines are appended after them, and the order counts because the lists are compared element
    // by element.
    const Writes doorRow = {"destroy vol dooropen", "+crowedsound", "+opndoorbtn",
                            "start dooropencall", "-playerbtn"};
    // Only the train name and the trailing camera lines differ per level index: doorStop(2,
    // {"-mainCame"}) gives the shared row, "train2/engineOn=false", "disable
    // train2/LocomotiveController", "+Camer" and "-mainCame", all at second 0.
    auto doorStop = [&](int level, Writes cameras) {
        const std::string train = "train" + std::to_string(level);
        Writes w = doorRow;
        w.insert(w.end(), {train + "/engineOn=false", "disable " + train + "/LocomotiveController",
                           "+Camer"});
        w.insert(w.end(), cameras.begin(), cameras.end());
        return timeline({{0, w}});
    };
    const Writes wagonRow = {"start callwagon"};
    const Writes trainRow = {"disable vol lvltrain/BoxCollider", "start lvltraincall"};
    const std::vector<Case> cases = {
        {"dooropen", 0, doorStop(0, {"-mainCame"})},
        {"dooropen", 2, doorStop(2, {"-mainCame"})},
        // At level index 3 the main camera comes back at once, beside Camer.
        {"dooropen", 3, doorStop(3, {"-mainCame", "+mainCame"})},
        {"crowed", 0,
         timeline({{0, {"disable vol crowed/BoxCollider", "start crowedcall", "+crowedsound"}},
                   {5, {"-crowedsound"}}})},
        {"wagon", 0, timeline({{0, wagonRow}})},
        {"wagon", 1, timeline({{0, wagonRow}})},
        {"wagon", 2, timeline({{0, {"start callwagon", "+wagonfinish", "-wagonstart"}}})},
        {"wagon", 3, timeline({{0, {"start callwagon", "+wagonfinish4", "-wagonstart4"}}})},
        {"wagon", 4, timeline({{0, wagonRow}})},
        {"lettext", 0,
         timeline({{0,
                    {"start lettextcall", "+hintPanel", "+hint1", "-hint2", "-hint0", "-hint3",
                     "-hint4"}},
                   {4, {"-hintPanel", "-hint2"}}})},
        {"lvltrain", 0, timeline({{0, trainRow}})},
        {"lvltrain", 1,
         timeline(
             {{0, {"disable vol lvltrain/BoxCollider", "start lvltraincall", "+trainduringlevel"}},
              {1.5, {"+hornsound"}},
              {3.2, {"-hornsound"}},
              {13.2, {"-trainduringlevel"}}})},
        {"lvltrain", 2,
         timeline({{0, {"disable vol lvltrain/BoxCollider", "start lvltraincall", "+trainroad"}},
                   {1.5, {"+hornsound"}},
                   {3.2, {"-hornsound"}}})},
        {"lvltrain", 3, timeline({{0, trainRow}})},
        {"lvltrain", 4, timeline({{0, trainRow}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at level index " + std::to_string(c.level));
        RouteScene s(c.level);
        s.enter(c.tag);
        s.runSeconds(15);
        EXPECT_EQ(s.writesByFrame(), c.expected);
    }
}

// The finish routine is called directly after the train was halted by entering "finshlv4". Marking
// between the two keeps the halt out of the timeline, so second 0 is the call to lv4opendoor.
// Running 25 seconds leaves room for writes after the last expected one at 22.
TEST(StationEvents, StationFinishTimingWithAndWithoutAdService) {
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds ? "with AdService" : "without AdService");
        RouteScene s(3, {.ads = withAds});
        s.enter("finshlv4");
        s.mark();
        s.gameplay->lv4opendoor();
        s.runSeconds(25);

        // Advertising adds requests to existing steps and must not move them: the banner lines
        // follow "+celebrpanel" at 15.5 seconds, and the interstitial comes just before
        // "+completepanel" at 21.5. The times are shared by both runs.
        Writes celebration = {"+celebrpanel"};
        Writes result;
        if (withAds) {
            celebration.insert(celebration.end(), {"ad showTopLeftBanner", "ad hideTopBanner"});
            result.push_back("ad showInterstitial");
        }
        result.push_back("+completepanel");
        // The listener volume is not touched and the controls are left as they are.
        EXPECT_EQ(s.writesByFrame(),
                  timeline({{0,
                             {"+passengercam4", "start lv4opendoorcall",
                              "enable doorfinish4/AnimationController", "+lv4droppassenger"}},
                            {3.5, {"-passengercam4", "+lv4finshcame"}},
                            {15.5, celebration},
                            {21.5, result},
                            {22, {"-celebrpanel"}}}));
        // The result panel stays up after the celebration panel is hidden half a second later.
        EXPECT_TRUE(s.active("completepanel"));
        EXPECT_FALSE(s.loco().enabled());  // still halted from "finshlv4"
    }
}

}  // namespace
}  // namespace ts::test
