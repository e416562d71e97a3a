// Turn and busy-track events: how the left and right turns differ per level
// index, the two busy-track warnings, and the doors-and-passengers routine.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/audio/sound_source.h"
#include "route_scene.h"

namespace ts::test {
namespace {

using Writes = std::vector<std::string>;

// Compares whole lines, so looking for "+hint1" is not satisfied by "+hintPanel" or by a line that
// merely starts the same way.
bool contains(const Writes& w, const std::string& line) {
    return std::find(w.begin(), w.end(), line) != w.end();
}

// Each row checks the writes made inside the handler call first, then what is left after one frame
// and after ten more seconds. That separates what a turn does at once from what its sequence does
// later.
TEST(TurnEvents, LeftAndRightTurnDifferences) {
    struct Case {
        const char* tag;
        int level;
        bool halts;
        bool brakeApplied;  // the emergency brake is written on
        bool brakeSoundStopped;
        int hintShown;  // -1: none
        Writes hintsHidden;
        const char* arrowShown;  // nullptr: no arrow changes
        bool departSound;
        bool endsOnLaterFrame;  // the run outlives the handler call
    };
    // The left turn halts at level indexes 0 and 1 with the same visible result, but only at index
    // 0 is its sequence still running when the handler returns.
    std::vector<Case> cases = {
        {"lefttrun", 0, true, true, false, 2, {"-hint0", "-hint4"}, "lefttrunarow", true, true},
        {"lefttrun", 1, true, true, false, 2, {"-hint0", "-hint4"}, "lefttrunarow", true, false},
    };
    // From level index 2 on, the left turn only has to switch on the depart sound: no halt, no
    // hint and no arrow change is expected.
    for (int level : {2, 3, 4})
        cases.push_back({"lefttrun", level, false, false, false, -1, {}, nullptr, true, false});
    // The right turn has one expectation for all five level indexes. Unlike the left turn it stops
    // the brake sound and does not write the emergency brake.
    for (int level = 0; level < 5; ++level)
        cases.push_back(
            {"Righttrun", level, true, false, true, 1, {"-hint4"}, "Righttrunarow", false, true});

    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at level index " + std::to_string(c.level));
        RouteScene s(c.level);
        // The brake sound has to be playing beforehand, or "not playing" would hold for turns that
        // never stop it. The mark comes after it so that starting the sound is not among the
        // writes examined.
        s.loco().brakeSound->play();
        s.mark();
        s.enter(c.tag);
        // Taken before any frame runs, so the list holds just what the handler call itself wrote.
        const Writes w = s.writes();
        const std::string train = "train" + std::to_string(c.level);

        // The halt happens inside the handler call, in the entry's frame.
        EXPECT_EQ(!s.loco().engineOn() && !s.loco().enabled(), c.halts);
        EXPECT_EQ(contains(w, train + "/emergencyBrake=true"), c.brakeApplied);
        EXPECT_FALSE(contains(w, train + "/emergencyBrake=false"));
        EXPECT_EQ(!s.loco().brakeSound->isPlaying(), c.brakeSoundStopped);
        // All seven hints are looked up, so a wrong extra hint fails too. With hintShown at -1 no
        // index matches and each lookup has to come back false.
        for (int hint = 0; hint < 7; ++hint)
            EXPECT_EQ(contains(w, "+hint" + std::to_string(hint)), hint == c.hintShown) << hint;
        Writes hidden;
        // The prefix also matches "-hintPanel", so comparing this list shows that the panel was
        // not hidden during the call either.
        std::copy_if(w.begin(), w.end(), std::back_inserter(hidden),
                     [](const std::string& l) { return l.rfind("-hint", 0) == 0; });
        EXPECT_EQ(hidden, c.hintsHidden);
        // The pointer is tested first because building a std::string from nullptr is undefined.
        // With no arrow both flags are false, and the checks below then require that neither arrow
        // is shown or hidden.
        const bool left = c.arrowShown && std::string(c.arrowShown) == "lefttrunarow";
        const bool right = c.arrowShown && std::string(c.arrowShown) == "Righttrunarow";
        EXPECT_EQ(s.active("lefttrunarow"), left);
        EXPECT_EQ(contains(w, "-lefttrunarow"), right);
        EXPECT_EQ(s.active("Righttrunarow"), right);
        EXPECT_EQ(contains(w, "-Righttrunarow"), left);
        EXPECT_EQ(s.active("departsound"), c.departSound);

        const std::string sequence = c.tag + std::string("call");
        // The sequence name is the tag plus "call", such as "lefttruncall". One run is expected
        // while it waits for a later frame and none if it ended inside the call; after one more
        // frame the count is 0 in both cases.
        EXPECT_EQ(s.scene->scheduler().runCount(s.gameplay, sequence),
                  c.endsOnLaterFrame ? 1u : 0u);
        s.runFrames(1);
        EXPECT_EQ(s.scene->scheduler().runCount(s.gameplay, sequence), 0u);
        // Neither turn resumes the train or takes its arrow and hint back.
        s.runSeconds(10);
        EXPECT_EQ(!s.loco().engineOn() && !s.loco().enabled(), c.halts);
        if (c.arrowShown) {
            EXPECT_TRUE(s.active(c.arrowShown));
        }
        if (c.hintShown >= 0) {
            EXPECT_TRUE(s.active("hint" + std::to_string(c.hintShown)));
        }
    }
}

// The brake is put on before the entry, so a right turn that released it would show here. The
// table above starts with the brake off and can only see the write itself.
TEST(TurnEvents, RightTurnKeepsAnAppliedBrake) {
    RouteScene s(2);
    s.loco().setEmergencyBrake(true);
    s.enter("Righttrun");
    s.runSeconds(1);
    EXPECT_TRUE(s.loco().emergencyBrake());
}

// The exact timeline has no line for train0, which rules out even a brief stop that a check of the
// final state would miss.
TEST(TurnEvents, BusyTrackWarnsWithoutSlowingTheTrain) {
    RouteScene s(0);
    s.enter("busytrack");
    s.runSeconds(5);
    EXPECT_EQ(s.writesByFrame(),
              timeline({{0,
                         {"disable vol busytrack/BoxCollider", "+hintPanel", "-hint1", "-hint2",
                          "-hint0", "-hint3", "-hint4", "+hint5", "start busytrackcall"}},
                        {3.5, {"-hintPanel", "-hint5"}}}));
    EXPECT_TRUE(s.loco().engineOn());
    EXPECT_TRUE(s.loco().enabled());
}

// The right turn comes 1 second into the warning and the run then goes on for 2.5, reaching the
// warning's end at 3.5 seconds. That end hides the shared panel and its own hint5, so the turn's
// hint1 keeps its active flag.
TEST(TurnEvents, BusyTrackHidesALaterTurnHintButNotItsArrow) {
    RouteScene s(0);
    s.enter("busytrack");
    s.runSeconds(1);
    s.enter("Righttrun");
    s.runSeconds(2.5);
    EXPECT_FALSE(s.active("hintPanel"));
    EXPECT_TRUE(s.active("hint1"));  // still on, inside the hidden panel
    EXPECT_TRUE(s.active("Righttrunarow"));
}

// Here the train is halted at once and released after 4.3 seconds. The ending hides only the panel
// around the hint: hint6 and trainlvl5 are still active afterwards, as the last two checks
// confirm.
TEST(TurnEvents, SecondBusyTrackStopsTheTrainForItsScene) {
    RouteScene s(4);
    s.enter("busytrack5");
    s.runSeconds(5);
    EXPECT_EQ(s.writesByFrame(),
              timeline({{0,
                         {"disable vol busytrack5/BoxCollider", "train4/engineOn=false",
                          "disable train4/LocomotiveController", "start busy5trackcall",
                          "+hintPanel", "-hint1", "-hint2", "-hint0", "-hint3", "-hint4", "-hint5",
                          "+hint6", "-playerbtn", "+trainlvl5"}},
                        // animationcame is deactivated though no one showed it.
                        {4.3,
                         {"-hintPanel", "-animationcame", "+playerbtn", "train4/engineOn=true",
                          "enable train4/LocomotiveController"}}}));
    EXPECT_TRUE(s.active("trainlvl5"));
    EXPECT_TRUE(s.active("hint6"));
}

// The sequence "lefttrun" is started by name without entering a volume, and is a different one
// from "lefttruncall". The object names carry the level index, here door2 and droopansenger2. The
// 0.01 second wait is shorter than a 60 fps frame (about 0.017), yet it still separates the writes
// from the start.
TEST(TurnEvents, DoorsAndPassengersOfTheCurrentLevel) {
    RouteScene s(2);
    s.gameplay->startSequence("lefttrun");
    s.runSeconds(1);
    EXPECT_EQ(s.writesByFrame(),
              timeline({{0, {"start lefttrun"}},
                        {0.01, {"enable door2/AnimationController", "+droopansenger2"}}}));
}

}  // namespace
}  // namespace ts::test
