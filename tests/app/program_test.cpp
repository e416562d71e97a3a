/*
 * Runs the whole program inside the test process: runWith passes argument words to runProgram and
 * collects the exit status and both output streams. The tests check the status, the wording and
 * which stream a line goes to. The last test calls defaultContentLocation directly and checks
 * which directory it picks from the files on disk. Some tests use directories below the build
 * directory, and one changes the process environment for a while.
 */
#include "app/lib/trackside_main.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/lib/content_location.h"
#include "support/source_tree.h"

namespace ts {
namespace {

using test::kSourceDir;

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

Outcome runWith(const std::vector<std::string_view>& args) {
    std::ostringstream out, err;
    // The environment holds pointers to the two local streams, so their text is copied into the
    // Outcome before they go out of scope.
    ProgramEnvironment env{"", kSourceDir / "content", &out, &err};
    int status = runProgram(args, env);
    return {status, out.str(), err.str()};
}

std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    // getline drops the line breaks, so a break at the very end adds no empty line, while an empty
    // line in the middle is kept.
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

TEST(Program, BadArgumentIsOneLineAndStatusTwo) {
    // The argument parser alone lets 9 through, as it refuses only what is not an index from 0 up.
    // The upper limit of 4 comes from the content, so this error can arise only after that has
    // been read.
    Outcome o = runWith({"run", "--level", "9"});
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err,
              "trackside: --level: expected a level index from 0 to 4, found \"9\" (see trackside "
              "--help)\n");
    EXPECT_EQ(o.out, "");
}

TEST(Program, CheckContentNamesEveryBrokenFileAndLine) {
    const std::string dir = (kSourceDir / "tests/app/fixtures/broken").string();
    Outcome o = runWith({"check-content", "--content", dir});
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    std::vector<std::string> lines = linesOf(o.err);
    // One problem does not end the check: four lines for broken.json and one for build_list.json
    // come out of a single pass. The size is asserted because the indexes below would otherwise
    // read past the end.
    ASSERT_EQ(lines.size(), 5u) << o.err;
    EXPECT_EQ(lines[0],
              dir + "/broken.json:4:50: object \"lamp\": unknown component kind \"Lamp\"");
    // rfind from position 0 can match only at the very start, so this compares a prefix and leaves
    // the rest of the message free.
    EXPECT_EQ(lines[1].rfind(dir + "/broken.json:5:", 0), 0u) << lines[1];
    // A clip that no sound stands for would play silent.
    EXPECT_EQ(lines[2], dir +
                            "/broken.json:6:72: SoundSource clip \"mystery-hum\": no sound "
                            "plays for it");
    // An icon the HUD does not draw would leave its button bare.
    EXPECT_EQ(lines[3], dir +
                            "/broken.json:7:81: Button icon \"icon-nonesuch\": no such icon is "
                            "drawn");
    EXPECT_EQ(lines[4].rfind(dir + "/build_list.json:5:", 0), 0u) << lines[4];
    EXPECT_NE(lines[4].find("lost.json"), std::string::npos) << lines[4];
}

// With no display and nothing to drive the game, a start plays the boot to the
// menu, stops there and says how to go on.
TEST(Program, FirstStartWithoutADisplayStopsAtTheMenuAndSaysWhatToDo) {
    // getenv returns null for a variable that is not set, and a std::string must not be built from
    // null. The value is copied because the pointer may not stay valid after unsetenv.
    std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("DISPLAY");
    unsetenv("WAYLAND_DISPLAY");
    const std::string store = TRACKSIDE_BINARY_DIR "/program_test_first_start";
    // Removes what an earlier test run may have stored, so that this counts as a first start each
    // time.
    std::filesystem::remove_all(store);
    Outcome o = runWith({"--store", store});
    // The variables are put back before the checks, so that tests running later in this process
    // find the display settings again.
    if (!display.empty()) setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty()) setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_NE(o.out.find("Menu: scene-start = \"Menu\""), std::string::npos);
    // 10.833 s is 650 frames at 60 per second. A change to the length of the boot changes this
    // figure.
    EXPECT_NE(o.out.find("run ended after 10.833 s of game time"), std::string::npos)
        << "a second into the menu (it starts at 9.8 s)";
    for (const char* hint :
         {"where there is a display", "trackside run --autopilot", "trackside shot"})
        EXPECT_NE(o.out.find(hint), std::string::npos) << hint;
}

TEST(Program, CheckContentPassesTheDemo) {
    Outcome o = runWith({"check-content", "--content", (kSourceDir / "content/demo").string()});
    EXPECT_EQ(o.status, 0) << o.err;
    // The count is followed by a fixed word, so a single scene also reads "1 scenes".
    EXPECT_EQ(o.out, "content OK: 1 scenes\n");
}

TEST(Program, TraceOnStandardOutputIsOnlyJsonLines) {
    const std::string demo = (kSourceDir / "content/demo").string();
    const std::string script = (kSourceDir / "content/demo/demo.script").string();
    Outcome o = runWith({"run", "--content", demo, "--script", script, "--trace", "-", "--store",
                         TRACKSIDE_BINARY_DIR "/program_test_store"});
    EXPECT_EQ(o.status, 0) << o.err;
    std::vector<std::string> lines = linesOf(o.out);
    ASSERT_FALSE(lines.empty());
    for (const std::string& line : lines) EXPECT_EQ(line.front(), '{') << line;
    // Log lines still reach a person, on standard error.
    EXPECT_NE(o.err.find("press lockedbtn: not pressable\n"), std::string::npos) << o.err;
}

TEST(ContentLocation, FallsBackToTheDemoWhileTheGameContentIsMissing) {
    namespace fs = std::filesystem;
    const fs::path root = fs::path(TRACKSIDE_BINARY_DIR) / "content_location_test";
    // A leftover from an earlier run would spoil the steps below: installed content, for one,
    // would win from the first call on.
    fs::remove_all(root);
    fs::create_directories(root / "content/demo");
    // A build list with nothing but an empty object is enough for its directory to be chosen.
    std::ofstream(root / "content/demo/build_list.json") << "{}";

    // The executable does not exist and need not: its path only gives the place from which
    // share/trackside/content beside bin is worked out. The test adds one build list at a time,
    // and each step must change the choice, so the order of the steps matters.
    ContentLocation demo = defaultContentLocation(root / "bin/trackside", root / "content");
    EXPECT_EQ(demo.dir, root / "content/demo");
    EXPECT_NE(demo.note.find("using the demo content"), std::string::npos) << demo.note;

    std::ofstream(root / "content/build_list.json") << "{}";
    ContentLocation game = defaultContentLocation(root / "bin/trackside", root / "content");
    EXPECT_EQ(game.dir, root / "content");
    // The note speaks up for the demo fallback; with the game's own content found it stays empty.
    EXPECT_EQ(game.note, "");

    // Installed content next to the executable wins over the source tree's.
    fs::create_directories(root / "share/trackside/content");
    std::ofstream(root / "share/trackside/content/build_list.json") << "{}";
    ContentLocation installed = defaultContentLocation(root / "bin/trackside", root / "content");
    EXPECT_EQ(installed.dir, root / "share/trackside/content");

    // Nothing installed and no fallback: the installed place, for the error to name.
    ContentLocation none = defaultContentLocation(root / "other/bin/trackside", "");
    EXPECT_EQ(none.dir, root / "other/share/trackside/content");
}

}  // namespace
}  // namespace ts
