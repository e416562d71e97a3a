// The route-event table: the start step, which tags act and in what order,
// which volumes fire once, the fly-over rows per level index, and scene
// references left unset.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/frontend/menu.h"
#include "route_scene.h"

namespace ts::test {
namespace {

using Writes = std::vector<std::string>;

// Reads the whole recording instead of going through writes(), because the RouteScene constructor
// sets its mark after the start frame and the banner requests made in that frame lie before it.
std::vector<std::string> adRequests(const RouteScene& s) {
    std::vector<std::string> out;
    for (const RecordedEvent& e : s.f.eventsOf(TraceKind::AdRequest)) out.push_back(e.object);
    return out;
}

// The listener check can only pass if the start step raised the volume, and the two banner
// requests must come in this order. Without the service the request list has to be empty.
TEST(RouteStartStep, SetsInstanceAndListenerAndBannersOnlyWithAdService) {
    for (bool withAds : {false, true}) {
        SCOPED_TRACE(withAds ? "with AdService" : "without AdService");
        RouteScene s(0, {.ads = withAds});
        EXPECT_EQ(Gameplay::instan.get(), s.gameplay);
        EXPECT_EQ(s.f.engine.listenerVolume(), 1.0f);  // the scene was loaded at 0
        const Writes banners = withAds ? Writes{"showTopBanner", "hideTopLeftBanner"} : Writes{};
        EXPECT_EQ(adRequests(s), banners);
    }
}

// Level index 3 is one where "flyover" acts, so the near miss "flyOver" is tried where the real
// tag would have an effect. On a lower index it would prove nothing.
TEST(RouteEventTable, TagOutsideTheTableDoesNothing) {
    // Case and spacing count: near misses of real tags must not act either.
    for (const char* tag : {"", "Player", "Complete", "righttrun", "stopanel ", "busytrack55",
                            "Speedslow", "flyOver"}) {
        SCOPED_TRACE(tag);
        RouteScene s(3);
        BoxCollider& v = s.enter(tag);
        // Forty seconds, or 2400 frames, give a sequence started by mistake time to reach writes
        // that come after a wait, not just those of the handler call.
        s.runSeconds(40);
        EXPECT_EQ(s.writes(), Writes{});
        EXPECT_TRUE(v.enabled());
        EXPECT_FALSE(v.object().destroyed());
    }
}

// The writes each row makes inside the handler call, first steps of the
// sequences it starts included.
struct RowCase {
    // The tag goes on a new trigger volume, whose object is named "vol " plus the tag. That is why
    // the expected lines read like "destroy vol complete".
    const char* tag;
    // The level index decides which train the lines name, train0 to train4, and for some tags
    // whether the row acts at all. "floor" uses 2 because its crash steps run there, and "flyover"
    // is listed for 3 and for 4 because each has its own camera.
    int level;
    // Order matters, since the whole vector is compared. A write that leaves the state as it was
    // is recorded too: "complete" lists +crowedsound twice, and "animdoor" lists -dooranim
    // although that object starts inactive.
    Writes writes;
};

// Shared by the row test, which checks the writes, and by the empty-scene test, which only borrows
// the tags. A new row added here is therefore also tried with every reference unset.
const std::vector<RowCase>& rowCases() {
    // Being static, the table is built on the first call and outlives every caller, so the
    // returned reference stays valid.
    static const std::vector<RowCase> cases = {
        // Row 1: playerbtn is hidden before the first step of completecal.
        {"complete",
         0,
         {"+crowedsound", "destroy vol complete", "-playerbtn", "start completecal", "+crowedsound",
          "train0/drag=10", "+finshcam"}},
        {"stopbrack",
         0,
         {"disable vol stopbrack/BoxCollider", "start stopbrackcall", "+hintPanel", "-hint1",
          "+hint0", "-playerbtn", "train0/engineOn=false", "disable train0/LocomotiveController",
          "-brakesSFX"}},
        {"stopanel", 0, {"disable vol stopanel/BoxCollider", "start stopanelcal"}},
        // Row 4: the left-turn halt runs before departsound is switched on.
        {"lefttrun",
         0,
         {"disable vol lefttrun/BoxCollider", "start lefttruncall", "+hintPanel", "-hint0",
          "+hint2", "-hint4", "+lefttrunarow", "-Righttrunarow", "train0/engineOn=false",
          "disable train0/LocomotiveController", "train0/emergencyBrake=true", "+departsound"}},
        {"Righttrun",
         0,
         {"disable vol Righttrun/BoxCollider", "start Righttruncall", "+hintPanel", "+hint1",
          "-hint4", "+Righttrunarow", "-lefttrunarow", "stop brakeSound0", "train0/engineOn=false",
          "disable train0/LocomotiveController"}},
        {"crowed", 0, {"disable vol crowed/BoxCollider", "start crowedcall", "+crowedsound"}},
        {"dooropen",
         0,
         {"destroy vol dooropen", "+crowedsound", "+opndoorbtn", "start dooropencall", "-playerbtn",
          "train0/engineOn=false", "disable train0/LocomotiveController", "+Camer", "-mainCame"}},
        {"traffic",
         0,
         {"disable vol traffic/BoxCollider", "train0/engineOn=false",
          "disable train0/LocomotiveController", "train0/emergencyBrake=false", "start trafficcall",
          "-playerbtn", "-brakesSFX", "+gateanimation", "-nogateanimation", "+traffipng"}},
        {"bridge",
         0,
         {"disable vol bridge/BoxCollider", "train0/engineOn=false",
          "disable train0/LocomotiveController", "train0/emergencyBrake=false", "start bridgecall",
          "-playerbtn", "+demobridge", "-lvl2assets"}},
        {"animdoor", 0, {"-dooranim", "+nodooranim"}},
        {"animdooroff", 0, {"-dooranim", "-nodooranim", "+enddooranim"}},
        {"lvltrain",
         1,
         {"disable vol lvltrain/BoxCollider", "start lvltraincall", "+trainduringlevel"}},
        {"speedslow",
         1,
         {"start speedslowcall", "train1/emergencyBrake=true", "-brakesSFX", "+hintPanel", "-hint1",
          "-hint2", "+hint3"}},
        {"traincom",
         0,
         {"disable vol traincom/BoxCollider", "start traincomcall", "-brakesSFX", "+brakpanel",
          "+stopbtn"}},
        // Row 15: "fail" first, then the first step of failcall, then the crash
        // object, then the disarm.
        {"floor",
         2,
         {"log fail", "start failcall", "-playerbtn", "disable traianim/AnimationController",
          "+effectfire", "+effectfire1", "+faircame", "train2/engineOn=false",
          "disable train2/LocomotiveController", "train2/emergencyBrake=false", "+traincrash",
          "disable vol floor/BoxCollider"}},
        {"wagon", 2, {"start callwagon", "+wagonfinish", "-wagonstart"}},
        {"lettext",
         0,
         {"start lettextcall", "+hintPanel", "+hint1", "-hint2", "-hint0", "-hint3", "-hint4"}},
        // Row 18: engineOn is cleared after reverscall has started (its first
        // step is a wait); the controller and the brake are not touched.
        {"revers",
         0,
         {"disable vol revers/BoxCollider", "start reverscall", "train0/engineOn=false"}},
        // Row 19: destroyed, and later in the same call disarmed.
        {"finshlv4",
         0,
         {"destroy vol finshlv4", "train0/engineOn=false", "disable train0/LocomotiveController",
          "train0/emergencyBrake=false", "disable vol finshlv4/BoxCollider", "+opendoorlv4"}},
        {"busytrack",
         0,
         {"disable vol busytrack/BoxCollider", "+hintPanel", "-hint1", "-hint2", "-hint0", "-hint3",
          "-hint4", "+hint5", "start busytrackcall"}},
        {"flyover",
         3,
         {"-playerbtn", "disable vol flyover/BoxCollider", "+flycame", "train3/engineOn=false",
          "disable train3/LocomotiveController", "start flyovercall"}},
        {"flyover",
         4,
         {"-playerbtn", "disable vol flyover/BoxCollider", "+flycame5", "train4/engineOn=false",
          "disable train4/LocomotiveController", "start flyovercall"}},
        {"armyscen",
         0,
         {"disable vol armyscen/BoxCollider", "train0/engineOn=false",
          "disable train0/LocomotiveController", "+cutscnarmy", "start armyscencall",
          "-playerbtn"}},
        {"busytrack5",
         0,
         {"disable vol busytrack5/BoxCollider", "train0/engineOn=false",
          "disable train0/LocomotiveController", "start busy5trackcall", "+hintPanel", "-hint1",
          "-hint2", "-hint0", "-hint3", "-hint4", "-hint5", "+hint6", "-playerbtn", "+trainlvl5"}},
        {"boat",
         0,
         {"disable vol boat/BoxCollider", "train0/engineOn=false",
          "disable train0/LocomotiveController", "start boatcall", "-playerbtn", "+boatanimation"}},
        {"vilagecam",
         0,
         {"disable vol vilagecam/BoxCollider", "train0/engineOn=false",
          "disable train0/LocomotiveController", "start vilagecamecall", "-playerbtn",
          "+villagecam"}},
        {"camview", 0, {"start camviewcall", "-playerbtn", "+viewcame"}},
        {"tunelsound",
         0,
         {"disable vol tunelsound/BoxCollider", "start tunelsoundcall", "+soundtunel"}},
        {"bridgmountian", 0, {"disable vol bridgmountian/BoxCollider", "+mountianbridg"}},
    };
    return cases;
}

// No frame runs between the entry and the comparison, so steps behind a wait cannot appear.
// "stopanel" shows this: its row has just the disarm and the sequence start, while the panel
// follows a moment later and is checked elsewhere.
TEST(RouteEventTable, EachRowActsInItsOrderInsideTheHandler) {
    for (const RowCase& c : rowCases()) {
        SCOPED_TRACE(std::string(c.tag) + " at level index " + std::to_string(c.level));
        RouteScene s(c.level);
        // The volume is made before the mark and entered after it, so the recorded lines hold what
        // the handler did and nothing from the setup.
        BoxCollider& v = s.volume(c.tag);
        s.mark();
        s.enter(v);
        EXPECT_EQ(s.writes(), c.writes);
    }
}

// What one entry leaves behind, as seen one frame later. Destroyed and disarmed are separate
// facts: "complete" destroys its volume but leaves the collider enabled, while "finshlv4" does
// both.
enum class Fate { FiresAgain, Disarmed, Destroyed, DestroyedAndDisarmed };

struct FateCase {
    const char* tag;
    // The index changes the outcome for "flyover": at 0 to 2 the volume stays armed, at 3 and 4
    // the entry disarms it. All five are listed for that reason.
    int level;
    Fate fate;
};

TEST(RouteEventTable, VolumesFireOnceOrAgainAsTheirRowSays) {
    const std::vector<FateCase> cases = {
        {"complete", 0, Fate::Destroyed},
        {"stopbrack", 0, Fate::Disarmed},
        {"stopanel", 0, Fate::Disarmed},
        {"lefttrun", 0, Fate::Disarmed},
        {"Righttrun", 0, Fate::Disarmed},
        {"crowed", 0, Fate::Disarmed},
        {"dooropen", 0, Fate::Destroyed},
        {"traffic", 0, Fate::Disarmed},
        {"bridge", 0, Fate::Disarmed},
        {"animdoor", 0, Fate::FiresAgain},
        {"animdooroff", 0, Fate::FiresAgain},
        {"lvltrain", 1, Fate::Disarmed},
        {"speedslow", 1, Fate::FiresAgain},
        {"traincom", 0, Fate::Disarmed},
        {"floor", 2, Fate::Disarmed},
        {"wagon", 2, Fate::FiresAgain},
        {"lettext", 0, Fate::FiresAgain},
        {"revers", 0, Fate::Disarmed},
        {"finshlv4", 0, Fate::DestroyedAndDisarmed},
        {"busytrack", 0, Fate::Disarmed},
        {"flyover", 0, Fate::FiresAgain},
        {"flyover", 1, Fate::FiresAgain},
        {"flyover", 2, Fate::FiresAgain},
        {"flyover", 3, Fate::Disarmed},
        {"flyover", 4, Fate::Disarmed},
        {"armyscen", 0, Fate::Disarmed},
        {"busytrack5", 0, Fate::Disarmed},
        {"boat", 0, Fate::Disarmed},
        {"vilagecam", 0, Fate::Disarmed},
        {"camview", 0, Fate::FiresAgain},
        {"tunelsound", 0, Fate::Disarmed},
        {"bridgmountian", 0, Fate::Disarmed},
    };
    for (const FateCase& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " at level index " + std::to_string(c.level));
        RouteScene s(c.level);
        BoxCollider& v = s.volume(c.tag);
        s.mark();
        s.enter(v);
        // Kept before the frame runs, so it holds the handler's own writes alone. The second entry
        // further down is compared with it under the same condition.
        const Writes first = s.writes();
        // Destruction is deferred: the object lives until the handler returns.
        EXPECT_FALSE(v.object().destroyed());
        // One frame is enough to carry out a pending destruction. The collider reference is still
        // read afterwards, so the destroyed object has to remain readable until the scene ends.
        s.runFrames(1);

        // The four fates are split into two flags so that both facts are checked for every row,
        // including the ones where a flag must stay false.
        const bool destroyed = c.fate == Fate::Destroyed || c.fate == Fate::DestroyedAndDisarmed;
        const bool disarmed = c.fate == Fate::Disarmed || c.fate == Fate::DestroyedAndDisarmed;
        EXPECT_EQ(v.object().destroyed(), destroyed);
        EXPECT_EQ(v.enabled(), !disarmed);
        // Every row finds its volume's box collider: no line but row 15's "fail".
        EXPECT_EQ(s.logs(), std::string(c.tag) == "floor" ? Writes{"fail"} : Writes{});

        // A new mark drops the first entry's lines. For "flyover" at indexes 0 to 2 both lists are
        // empty, which still shows that the volume was not used up.
        if (c.fate == Fate::FiresAgain) {
            s.mark();
            s.enter(v);
            EXPECT_EQ(s.writes(), first) << "a second entry acts as the first did";
        }
    }
}

// Each entry starts its own run with its own clock, and neither cancels or restarts the other.
// Code that kept one running sequence per tag would lose one of the two endings expected here.
TEST(RouteEventTable, RepeatedEntriesStartOverlappingRuns) {
    // The volume is entered again before the first run has ended; the first
    // run's last step undoes the shared state while the second still waits,
    // and the second repeats it.
    struct Case {
        const char* tag;
        int level;
        // Seconds between the two entries. It has to be shorter than the sequence, or the runs
        // would not overlap: "speedslow" lasts 1.8 s and is entered again after 1.0 s.
        double gap;
        // Covers both runs on one clock that starts at the first entry. The second ending is the
        // gap plus the length of the run, so "camview" ends at 5 s and again at 2 + 5 = 7 s.
        Timeline expected;
    };
    // The opening writes are named once because both entries must produce exactly the same list,
    // sequence start included.
    const Writes slow = {"start speedslowcall",
                         "train1/emergencyBrake=true",
                         "-brakesSFX",
                         "+hintPanel",
                         "-hint1",
                         "-hint2",
                         "+hint3"};
    const Writes text = {
        "start lettextcall", "+hintPanel", "+hint1", "-hint2", "-hint0", "-hint3", "-hint4"};
    const Writes view = {"start camviewcall", "-playerbtn", "+viewcame"};
    const std::vector<Case> cases = {
        {"speedslow", 1, 1.0,
         timeline({{0, slow},
                   {1.0, slow},
                   {1.8, {"-hint3", "-hintPanel"}},
                   {2.8, {"-hint3", "-hintPanel"}}})},
        {"lettext", 0, 1.0,
         timeline({{0, text},
                   {1.0, text},
                   {4, {"-hintPanel", "-hint2"}},
                   {5, {"-hintPanel", "-hint2"}}})},
        {"camview", 0, 2.0,
         timeline({{0, view},
                   {2.0, view},
                   {5, {"+playerbtn", "-viewcame"}},
                   {7, {"+playerbtn", "-viewcame"}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tag);
        RouteScene s(c.level);
        BoxCollider& v = s.volume(c.tag);
        s.mark();
        s.enter(v);
        // The entry that follows falls on the frame where this run stops. For a gap of 1.0 s that
        // is frame 60 after the mark, the key that timeline() gives to 1.0.
        s.runSeconds(c.gap);
        s.enter(v);
        // Ten more seconds go past the latest expected step, 7 s for "camview". The full
        // comparison would therefore also catch a late write that is not listed.
        s.runSeconds(10);
        EXPECT_EQ(s.writesByFrame(), c.expected);
    }
}

// The two acting indexes differ in camera and train but share the timing. The restore step must
// hand back what the first step took: the button, the camera, the engine and the controller.
TEST(RouteEventTable, FlyoverActsAtLevelIndexThreeAndFourOnly) {
    struct Case {
        int level;
        Timeline expected;
    };
    // An empty timeline means that no write may occur on any frame. For 3 and 4 the restore step
    // at 6.5 s falls on frame 390.
    const std::vector<Case> cases = {
        {0, {}},
        {1, {}},
        {2, {}},
        {3, timeline({{0,
                       {"-playerbtn", "disable vol flyover/BoxCollider", "+flycame",
                        "train3/engineOn=false", "disable train3/LocomotiveController",
                        "start flyovercall"}},
                      {6.5,
                       {"+playerbtn", "-flycame", "train3/engineOn=true",
                        "enable train3/LocomotiveController"}}})},
        {4, timeline({{0,
                       {"-playerbtn", "disable vol flyover/BoxCollider", "+flycame5",
                        "train4/engineOn=false", "disable train4/LocomotiveController",
                        "start flyovercall"}},
                      {6.5,
                       {"+playerbtn", "-flycame5", "train4/engineOn=true",
                        "enable train4/LocomotiveController"}}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level index " + std::to_string(c.level));
        RouteScene s(c.level);
        BoxCollider& v = s.volume("flyover");
        // Sets frame zero for the timeline. Without it the keys would count from the mark that the
        // constructor left.
        s.mark();
        s.enter(v);
        s.runSeconds(10);
        EXPECT_EQ(s.writesByFrame(), c.expected);
        if (c.level < 3) {
            s.enter(v);  // the volume stays armed and still does nothing
            s.runSeconds(10);
            // No new mark was set since the first entry, so this covers both entries and the
            // twenty seconds run in total.
            EXPECT_EQ(s.writes(), Writes{});
            EXPECT_TRUE(v.enabled());
        }
    }
}

// The row asks for the destruction first and disables the collider later in the same call. That
// works because the object lives until the handler returns, and the empty log shows that the
// disarm was not skipped as a missing target.
TEST(RouteEventTable, DestroyThenDisarmInOneCallLeavesTrainHaltedAtTheFinish) {
    RouteScene s(3);
    // The brake is applied beforehand so that its release by the row can be seen. A new train has
    // it off, and the check below would then pass without any write.
    s.loco().setEmergencyBrake(true);
    BoxCollider& v = s.enter("finshlv4");
    s.runFrames(1);
    EXPECT_TRUE(v.object().destroyed());
    EXPECT_FALSE(v.enabled());
    EXPECT_FALSE(s.loco().engineOn());
    EXPECT_FALSE(s.loco().enabled());
    EXPECT_FALSE(s.loco().emergencyBrake());
    EXPECT_TRUE(s.active("opendoorlv4"));
    EXPECT_EQ(s.logs(), Writes{});
}

TEST(RouteEventTable, ReversingCutsTractionOnlyAndHaltingRowsReleaseTheBrake) {
    struct Case {
        const char* tag;
        // Tells the two ways of stopping apart. A halting row disables the train's controller
        // together with the engine, while "revers" clears engineOn and leaves the controller
        // enabled.
        bool controllerEnabled;
    };
    for (const Case& c : {Case{"traffic", false}, Case{"bridge", false}, Case{"finshlv4", false},
                          Case{"revers", true}}) {
        SCOPED_TRACE(c.tag);
        RouteScene s(0);
        s.loco().setEmergencyBrake(std::string(c.tag) == "revers");
        s.enter(c.tag);
        EXPECT_FALSE(s.loco().engineOn());
        EXPECT_EQ(s.loco().enabled(), c.controllerEnabled);
        // "revers" leaves an applied brake applied; the others release it.
        EXPECT_EQ(s.loco().emergencyBrake(), std::string(c.tag) == "revers");
    }
}

// A scene that left references unset: each skipped write logs one line that
// names the field, and the row's other writes still happen.
TEST(RouteUnsetReferences, SkippedWriteLogsTheFieldAndTheRestGoesOn) {
    // Each case leaves a single field unset and names another write of the same row that must
    // still happen. The skipped write has to be local: it may not end the handler or the sequence.
    struct Case {
        const char* field;
        const char* tag;
        // Must reach the step that uses the field. "stopanel" writes its panel after a short wait,
        // hence 0.1 s or 6 frames. completepanel is due at 16.5 s, and 17 s also takes in the
        // write that follows it.
        double seconds;
        // For completepanel this is the hiding of celebrpanel half a second later, so the sequence
        // has to live on past the skipped step to its next wait.
        const char* stillWritten;
    };
    const std::vector<Case> cases = {
        {"panelstop", "stopanel", 0.1, "-playerbtn"},
        {"brackeslider", "stopanel", 0.1, "+panelstop"},
        {"crowedsound", "complete", 0, "+finshcam"},
        {"mountianbridg", "bridgmountian", 0, "disable vol bridgmountian/BoxCollider"},
        {"completepanel", "complete", 17, "-celebrpanel"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // The constructor makes neither the object nor the reference for a listed name, while the
        // other handled fields are set as usual.
        RouteScene s(0, {.unsetFields = {c.field}});
        s.enter(c.tag);
        s.runSeconds(c.seconds);
        // With crowedsound the run lasts 0 s, so just the two writes made inside the handler are
        // reached. The third comes at 4.5 s, frame 270, and is not part of this count.
        int lines = 0;
        for (const std::string& line : s.logs())
            if (line.find(std::string("Gameplay.") + c.field) != std::string::npos) ++lines;
        // "complete" writes crowedsound three times: one line per skipped write.
        EXPECT_EQ(lines, std::string(c.field) == "crowedsound" ? 2 : 1);
        // A plain search is used because the position among the other writes is not the point
        // here, only that the write took place.
        const Writes w = s.writes();
        EXPECT_NE(std::find(w.begin(), w.end(), c.stillWritten), w.end());
    }
}

TEST(RouteUnsetReferences, UnsetBrakeSoundIsLoggedAndTheStopGoesOn) {
    RouteScene s(0);
    // This reference belongs to the train's controller and not to Gameplay, so unsetFields cannot
    // leave it out. It is cleared by hand once the scene has loaded.
    s.loco().brakeSound = nullptr;
    s.enter("stopanel");
    s.runSeconds(0.1);
    // ASSERT and not EXPECT: the next line indexes the first entry, which would be undefined on an
    // empty vector, so a wrong count has to end the test here.
    ASSERT_EQ(s.logs().size(), 1u);
    EXPECT_NE(s.logs()[0].find("brakeSound"), std::string::npos);
    EXPECT_FALSE(s.loco().enabled());
    EXPECT_TRUE(s.active("panelstop"));
}

// With neither references nor a manager, every step of every row has to cope with null. The writes
// are not compared; what counts is that the run gets to its end and that the log holds nothing
// unexpected.
TEST(RouteUnsetReferences, EmptySceneWithoutControllerNeverCrashes) {
    // Every tag at every level index, with no Gameplay reference set and no
    // GameManager running: everything is skipped with log lines only.
    std::set<std::string> all;
    {
        RouteScene probe(0);
        // The names come from the field table of the kind, so a field added to Gameplay later is
        // left unset here without a change to this test. An instance is needed to reach that
        // table, and the inner block ends the probe scene before the loop builds others.
        for (const FieldInfo& f : probe.gameplay->kind().fields) all.insert(f.name);
    }
    for (int level = 0; level < 5; ++level) {
        SCOPED_TRACE("level index " + std::to_string(level));
        // manager = false keeps GameManager::instance null during the start step as well as for
        // the entries below.
        RouteScene s(level, {.manager = false, .unsetFields = all});
        // The level stored in a row is ignored, so each tag is also tried on indexes where it
        // normally does little. All entries fall on the same frame, and the sequences they start
        // then run side by side.
        for (const RowCase& c : rowCases()) s.enter(c.tag);
        // These two methods are called directly, not through a tag, so that they meet the unset
        // references as well.
        s.gameplay->lv4opendoor();
        s.gameplay->imagebrack();
        // Long enough to bring the waiting steps into play, where a null reference would otherwise
        // go unnoticed after the handler has returned.
        s.runSeconds(40);
        // "fail" is the row's own message for "floor". Any other line must say that something was
        // skipped, so an error of a different sort still fails the test.
        for (const std::string& line : s.logs())
            EXPECT_TRUE(line == "fail" || line.find("skipped") != std::string::npos) << line;
    }
}

}  // namespace
}  // namespace ts::test
