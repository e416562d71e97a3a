// A sixth level from content alone: the fixture folder six-levels (written by
// fixtures/make_six_levels.py) adds a short route with a hint, a junction and
// a halt, and registers it in the level scene's lists and the menu. Nothing
// else knows of it.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/trackside_main.h"
#include "game/frontend/completion_keys.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

const std::filesystem::path kSource = TRACKSIDE_SOURCE_DIR;
const std::string kSixLevels = (kSource / "tests/content/fixtures/six-levels").string();

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

// The readable log quotes a log line's text, so quotes inside it read \".
class SixLevels : public ::testing::Test {
  protected:
    // The count is the program's; later tests in this process see the shipped one.
    ~SixLevels() override { setLevelCount(5); }

    Outcome runWith(std::vector<std::string_view> args) {
        std::ostringstream out, err;
        ProgramEnvironment env{"", kSource / "content", &out, &err};
        args.insert(args.end(), {"--content", kSixLevels});
        const int status = runProgram(args, env);
        return {status, out.str(), err.str()};
    }
    std::string stored() const { return test::readBytes(store.path() / "store.txt"); }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }

    test::TempDir store{"trackside-six"};
};

TEST_F(SixLevels, PassTheContentCheck) {
    Outcome o = runWith({"check-content"});
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
}

TEST_F(SixLevels, TheAutopilotCompletesAllSixFromTheMenu) {
    const std::string dir = store.path().string();
    Outcome o = runWith({"run", "--autopilot", "--store", dir});
    ASSERT_EQ(o.status, 0) << o.err;
    // At first the menu offers the first level only, the other five behind locks.
    EXPECT_TRUE(has(o.out, "autopilot: the level panel offers level 1\"")) << o.out.substr(0, 4000);
    for (int level = 1; level <= 6; ++level)
        EXPECT_TRUE(has(o.out, "level " + std::to_string(level) + " completed: presses"))
            << "level " << level;
    EXPECT_TRUE(has(o.out, "autopilot: the level panel offers levels 1, 2, 3, 4, 5, 6\""));
    // Back at the menu, the sixth card shows its best stars too.
    EXPECT_TRUE(has(o.out, "Menu: activate beststar6_1\n"));
    const std::string keys = stored();
    for (int level = 1; level <= 6; ++level)
        EXPECT_TRUE(has(keys, "l" + std::to_string(level) + " 1\n")) << keys;
}

TEST_F(SixLevels, TheSixthCardIsLockedUntilTheFifthIsCompleted) {
    const std::string dir = store.path().string();
    Outcome o = runWith({"run", "--autopilot", "--level", "5", "--seconds", "30", "--store", dir});
    ASSERT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(has(o.out, "autopilot: level 6 is locked; plays the next unlocked level instead"))
        << o.out.substr(0, 4000);
}

TEST_F(SixLevels, LevelIndexFivePlaysAndSixIsOutOfRange) {
    const std::string dir = store.path().string();
    Outcome o =
        runWith({"run", "--scene", "Gameplay 12", "--level", "5", "--autopilot", "--store", dir});
    ASSERT_EQ(o.status, 0) << o.err;
    for (const char* seen :
         {"[level 6] the train stands: presses", "[level 6] the screen asks for the right",
          "[level 6] passengers wait at the platform: presses",
          "autopilot: sees the result panel of level 6"})
        EXPECT_TRUE(has(o.out, seen)) << seen;
    EXPECT_TRUE(has(stored(), "l6 1\n"));

    Outcome beyond = runWith({"run", "--level", "6", "--seconds", "1"});
    EXPECT_EQ(beyond.status, 2);
    EXPECT_EQ(beyond.err,
              "trackside: --level: expected a level index from 0 to 5, found \"6\" (see trackside "
              "--help)\n");
}

}  // namespace
}  // namespace ts
