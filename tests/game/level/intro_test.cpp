// The intro cutscene of each level index, and the skip that replaces its rest
// by the short intro.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "level_scene.h"

namespace ts::test {
namespace {

using Lines = std::vector<std::string>;

// The intro's hand-over at `t` for level `n`.
Lines handOver(const std::string& t, const std::string& n) {
    return {t + " +trains" + n, t + " +tocam", t + " -cutscen" + n, t + " -skipbtn",
            t + " +trainchar" + n};
}

Lines join(std::initializer_list<Lines> parts) {
    Lines out;
    for (const Lines& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

struct IntroCase {
    int level;
    Lines timeline;  // seconds from the intro's first step
};

class IntroPerLevel : public ::testing::TestWithParam<IntroCase> {};

TEST_P(IntroPerLevel, RunsItsScriptWithItsWaits) {
    const IntroCase& c = GetParam();
    LevelScene ls({.level = c.level});
    ls.mark();
    ls.runFrames(1);
    ls.rebase();
    ls.runSeconds(35);
    EXPECT_EQ(from(ls.timeline(), "0.00 +cutscen" + std::to_string(c.level)), c.timeline);
}

const std::string kCopy = "0.00 copy tarrain0=tarrain0(copy)";

INSTANTIATE_TEST_SUITE_P(
    Levels, IntroPerLevel,
    ::testing::Values(
        IntroCase{0, join({{"0.00 +cutscen0", kCopy, "3.30 -splitscren0", "18.30 +skipbtn"},
                           handOver("24.80", "0"),
                           {"26.30 -trainchar0", "26.30 +playerbtn", "27.90 +swipbtn"}})},
        // Level index 1 hands over to the doors, with the driving controls hidden.
        IntroCase{1, join({{"0.00 +cutscen1", kCopy, "3.30 -splitscren1", "6.50 +skipbtn"},
                           handOver("8.50", "1"),
                           {"10.00 -trainchar1", "10.00 +startdooropn", "10.00 -playerbtn"}})},
        // Level index 2 brings in its route scenery and environment at the hand-over.
        IntroCase{2,
                  {"0.00 +cutscen2", kCopy, "3.30 -splitscren2", "18.30 +skipbtn", "22.30 +trains2",
                   "22.30 +tocam", "22.30 -cutscen2", "22.30 +Levels2", "22.30 +lvlenvmnt2",
                   "22.30 -skipbtn", "22.30 +trainchar2", "23.80 +playerbtn", "23.80 -trainchar2",
                   "23.80 -Camer2", "23.80 -passengerdemo2", "25.40 +swipbtn"}},
        IntroCase{3, join({{"0.00 +cutscen3", kCopy, "3.30 -splitscren3", "3.30 +Levels3",
                            "9.30 +skipbtn"},
                           handOver("10.50", "3"),
                           {"12.00 +playerbtn", "12.00 -trainchar3", "13.60 +swipbtn"}})},
        IntroCase{4, join({{"0.00 +cutscen4", kCopy, "3.30 -splitscren4", "7.30 -fisrstscen",
                            "7.30 +lastscen", "7.30 +Levels4", "22.30 +skipbtn"},
                           handOver("24.30", "4"),
                           {"25.80 +playerbtn", "25.80 -trainchar4", "27.40 +swipbtn"}})}));

TEST(Intro, LevelIndexWithoutARowEndsAtOnceAndOnlyLogsWhatIsMissing) {
    LevelScene ls({.level = 5});
    ls.mark();
    ls.runFrames(1);
    ls.rebase();
    ls.runSeconds(35);
    Lines t = ls.timeline();
    EXPECT_EQ(t.back(), kCopy);
    int noRow = 0;
    for (const std::string& line : ls.logs()) {
        if (line.find("declares no level index 5; its level steps skipped") != std::string::npos) {
            ++noRow;
            continue;
        }
        EXPECT_NE(line.find("[5]: no entry"), std::string::npos) << line;
    }
    EXPECT_EQ(noRow, 1) << "the intro logs the missing row once";
}

// skip, pressed while the skip button shows, then the short intro.
struct SkipCase {
    int level;
    double pressAt;  // seconds after the intro's first step
    Lines timeline;  // from the press
};

class SkipPerLevel : public ::testing::TestWithParam<SkipCase> {};

Lines departure(const std::string& n, Lines scenery = {}) {
    Lines out = {"0.00 sound-play BtnSound=BtnSound.wav", "0.00 time-scale=1", "0.00 -cutscen" + n};
    out.insert(out.end(), scenery.begin(), scenery.end());
    Lines rest = {"0.00 -skipbtn", "0.00 +flagsound", "0.00 +trainchar" + n};
    out.insert(out.end(), rest.begin(), rest.end());
    return out;
}

Lines trainIn(const std::string& n) {
    return {"1.50 +tocam", "1.50 -flagsound", "1.50 +trains" + n, "1.50 -trainchar" + n};
}

TEST_P(SkipPerLevel, ShortIntroReplacesTheRestOfTheIntro) {
    const SkipCase& c = GetParam();
    LevelScene ls({.level = c.level});
    ls.runFrames(1);
    ls.runSeconds(c.pressAt);
    ls.mark();
    ls.gm->skip();
    ls.runSeconds(30);
    EXPECT_EQ(ls.timeline(), c.timeline);
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SkipPerLevel,
    ::testing::Values(
        SkipCase{0, 19, join({departure("0"), trainIn("0"), {"1.50 +playerbtn", "3.10 +swipbtn"}})},
        // Level index 1 shows the doors button and leaves the driving controls alone.
        SkipCase{1, 7, join({departure("1"), trainIn("1"), {"1.50 +startdooropn"}})},
        SkipCase{2, 19,
                 join({departure("2", {"0.00 +Levels2", "0.00 +lvlenvmnt2"}),
                       trainIn("2"),
                       {"1.50 +playerbtn", "2.60 +swipbtn"}})},
        SkipCase{3, 10,
                 join({departure("3", {"0.00 +Levels3"}),
                       trainIn("3"),
                       {"1.50 +playerbtn", "3.10 +swipbtn"}})},
        SkipCase{4, 23,
                 join({departure("4", {"0.00 +Levels4"}),
                       trainIn("4"),
                       {"1.50 +playerbtn", "3.10 +swipbtn"}})}));

// Presses skip from a frame step of the frame in which the intro's next wait
// elapses: frame steps run before the timed sequences of that frame.
class SkipPresser : public Component {
  public:
    static constexpr const char* kindName = "SkipPresser";
    std::int64_t frame = 0;
    GameManager* gm = nullptr;
    void frameStep() override {
        if (engine().frame() == frame) gm->skip();
    }
};

TEST(Intro, SkipInTheFrameOfTheNextIntroStepStopsThatStep) {
    LevelScene ls({.level = 0});
    ls.runFrames(1);
    const std::int64_t introStart = ls.f.engine.frame();
    auto& presser = ls.scene->createObject("presser").add<SkipPresser>();
    presser.gm = ls.gm;
    presser.frame = introStart + 2480;  // the hand-over, 24.8 s after the first step
    ls.runSeconds(24);
    ls.mark();
    ls.runSeconds(6);
    Lines t = ls.timeline();
    // The short intro's departure at the press; the intro's hand-over never comes.
    EXPECT_EQ(t, join({Lines{"0.80 sound-play BtnSound=BtnSound.wav", "0.80 time-scale=1",
                             "0.80 -cutscen0", "0.80 -skipbtn", "0.80 +flagsound",
                             "0.80 +trainchar0", "2.30 +tocam", "2.30 -flagsound", "2.30 +trains0",
                             "2.30 -trainchar0", "2.30 +playerbtn", "3.90 +swipbtn"}}));
}

TEST(Intro, SkipStopsEveryRunOfTheIntroButKeepsWhatItDid) {
    LevelScene ls({.level = 3});
    ls.runFrames(1);
    ls.gm->startSequence("startscencall");  // a second run, 0 s behind the first
    ls.runSeconds(4);
    EXPECT_FALSE(ls.active("splitscren3"));
    EXPECT_TRUE(ls.active("Levels3"));
    ls.mark();
    ls.gm->skip();
    ls.runSeconds(10);
    for (const std::string& line : ls.timeline())
        EXPECT_EQ(line.find("+skipbtn"), std::string::npos) << line;
    EXPECT_FALSE(ls.active("splitscren3"));
}

}  // namespace
}  // namespace ts::test
