// Bad command lines and bad scenario scripts: every one ends the program with a non-zero status
// and one line on standard error that names what is wrong, never a crash or a hang. Each case
// runs in a child process with a time bound, so a crash or a hang fails that case alone.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <chrono>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/game_kinds.h"
#include "app/lib/trackside_main.h"
#include "platform/scene/kind_registry.h"
#include "reliability/child_process.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

const std::string kSource = TRACKSIDE_SOURCE_DIR;
// Built from kSource, so it must stay below it: constants at namespace scope in one file are
// initialised in the order they are written.
const std::string kDemo = kSource + "/content/demo";
// Generous, for sanitizer builds on a busy machine; a good run of these takes milliseconds.
constexpr std::chrono::seconds kRunLimit{60};

// A final newline adds no empty line: "a" and "a\n" both give one line, an empty text gives none,
// and "a\n\n" gives two. A stray blank line after an error therefore counts as a second line.
std::vector<std::string> linesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The search goes on behind the inserted text, so a `to` that itself contains `from` is not
// replaced again. `from` must not be empty: an empty text is found at every position and the loop
// would not end.
std::string replaceAll(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Holds the files and folders that the cases name through {tmp}. GoogleTest builds a new fixture
// for each test, so tests do not share a folder, but the cases looped over inside one test do, and
// a file written by one case is still there for the next.
class BadInputTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directory(tmp_.path() / "data");
        // A regular file given where a folder is needed, both as the content folder and as the
        // store, and as the parent of a store path.
        test::writeBytes(tmp_.path() / "file.txt", "not a directory\n");
        // A folder that exists but has no build_list.json, unlike {tmp}/missing, which does not
        // exist at all.
        fs::create_directory(tmp_.path() / "nolist");
        // The first argument is the text of the link, not a path that must exist, so loop-a can be
        // made before loop-b. Relative targets are resolved from the folder the link is in, so the
        // two links lead to each other.
        fs::create_symlink("loop-b", tmp_.path() / "loop-a");
        fs::create_symlink("loop-a", tmp_.path() / "loop-b");
        fs::create_symlink("nowhere", tmp_.path() / "dangling");
        ::mkfifo((tmp_.path() / "fifo.script").c_str(), 0644);
        // Opening a FIFO to read normally blocks until something opens it to write, and nothing
        // here does. A program that simply opened this list would hang until kRunLimit.
        fs::create_directory(tmp_.path() / "fifolist");
        ::mkfifo((tmp_.path() / "fifolist/build_list.json").c_str(), 0644);
        fs::create_directory(tmp_.path() / "biglist");
        // 5 MiB is 5242880 bytes, above the 4194304 the error names. Spaces before {} are still
        // well-formed JSON, so the size is what has to be refused, not the syntax.
        test::writeBytes(tmp_.path() / "biglist/build_list.json",
                         std::string(5 * 1024 * 1024, ' ') + "{}");
        fs::create_directory(tmp_.path() / "fifoscene");
        // The list itself is sound here, so the run gets past it and meets the FIFO only when it
        // opens the scene file.
        test::writeBytes(tmp_.path() / "fifoscene/build_list.json",
                         R"({"scenes": [{"name": "Demo", "file": "demo.json"}]})");
        ::mkfifo((tmp_.path() / "fifoscene/demo.json").c_str(), 0644);
        fs::create_directory(tmp_.path() / "lostscene");
        // Names a scene file that is not created, so the error has to name gone.json and not the
        // list.
        test::writeBytes(tmp_.path() / "lostscene/build_list.json",
                         R"({"scenes": [{"name": "Demo", "file": "gone.json"}]})");
        test::writeBytes(tmp_.path() / "nul.script", std::string("at 1 quit\n\0\0\0", 13));
    }

    // Runs the program on `args` ({demo} and {tmp} replaced) in a bounded child process whose
    // default store lies in the temporary folder.
    test::BoundedRun run(std::vector<std::string> args) {
        // args is the function's own copy, so the tables of cases keep their placeholders and
        // SCOPED_TRACE can show them.
        for (std::string& a : args) {
            a = replaceAll(replaceAll(a, "{demo}", kDemo), "{tmp}", tmp_.path().string());
        }
        const std::string data = (tmp_.path() / "data").string();
        // The lambda runs in the forked child, so the variable it sets does not reach the test
        // process. Capturing by reference is fine because the child has a copy of this stack
        // frame.
        return test::runBounded(
            [&](std::ostream& out, std::ostream& err) {
                ::setenv("XDG_DATA_HOME", data.c_str(), 1);
                // The views point into args, which must stay unchanged until runProgram returns.
                std::vector<std::string_view> views(args.begin(), args.end());
                // Sends the program's output to the streams runBounded collects, and gives it the
                // content folder for the command lines that name none.
                ProgramEnvironment env{"", kSource + "/content", &out, &err};
                return runProgram(views, env);
            },
            kRunLimit);
    }

    // Expects a non-zero exit and exactly one error line that holds every one of `parts`.
    void expectOneErrorLine(const test::BoundedRun& r, const std::vector<std::string>& parts) {
        // The time-out is checked first because a hung child is killed by a signal and would
        // otherwise be reported as a crash. A failed ASSERT leaves only this function, so the
        // caller's loop goes on with its next case.
        ASSERT_FALSE(r.timedOut) << "hung";
        ASSERT_TRUE(r.exited) << "crashed: " << r.describe() << "\n" << r.err;
        EXPECT_NE(r.status, 0) << r.out;
        std::vector<std::string> lines = linesOf(r.err);
        // Must stop here on failure, since lines[0] below needs at least one line.
        ASSERT_EQ(lines.size(), 1u) << r.err;
        for (const std::string& part : parts) {
            // The parts may stand in any order in the line. Only {tmp} is replaced here, so a part
            // holding {demo} would be looked for as written.
            EXPECT_NE(lines[0].find(replaceAll(part, "{tmp}", tmp_.path().string())),
                      std::string::npos)
                << "no " << part << " in: " << lines[0];
        }
    }

    // Made with the fixture object, before SetUp runs and fills it.
    test::TempDir tmp_{"trackside-bad-input"};
};

// One command line without the program name, so args starts with the command. The error line must
// hold each of the mentions.
struct BadCommandLine {
    std::vector<std::string> args;
    std::vector<std::string> mentions;  // parts of the error line
};

TEST_F(BadInputTest, EveryBadCommandLineIsOneLineAndANonZeroExit) {
    // Values are expected with their quotes, so "5" is not satisfied by a 5 inside another number.
    // In the newline cases the argument holds a real newline while the mention holds a backslash
    // and an n: printed raw, --bogus\nx would make linesOf return two lines and fail the count.
    const std::vector<BadCommandLine> cases = {
        // Options without their value, at the end or before another option.
        {{"run", "--scene"}, {"--scene needs a value"}},
        {{"run", "--level"}, {"--level needs a value"}},
        {{"run", "--seconds"}, {"--seconds needs a value"}},
        {{"run", "--fps"}, {"--fps needs a value"}},
        {{"run", "--script"}, {"--script needs a value"}},
        {{"run", "--trace"}, {"--trace needs a value"}},
        {{"run", "--store"}, {"--store needs a value"}},
        {{"run", "--content"}, {"--content needs a value"}},
        {{"check-content", "--content"}, {"--content needs a value"}},
        {{"run", "--level", "--fps", "30"}, {"--level needs a value"}},
        {{"run", "--scene="}, {"--scene needs a value"}},
        // Switches with a value, unknown words, repeats and clashes.
        {{"run", "--no-ads=1"}, {"--no-ads takes no value"}},
        {{"run", "--quiet=yes"}, {"--quiet takes no value"}},
        {{"run", "--verbose=1"}, {"--verbose takes no value"}},
        {{"run", "--bogus"}, {"unknown option \"--bogus\""}},
        {{"run", "-x"}, {"unknown option \"-x\""}},
        {{"run", "--"}, {"unknown option \"--\""}},
        {{"fly"}, {"unknown command \"fly\""}},
        {{"run", "extra"}, {"unexpected argument \"extra\""}},
        {{"run", "run"}, {"unexpected argument \"run\""}},
        {{"run", ""}, {"empty argument"}},
        {{"run", "--fps", "30", "--fps", "40"}, {"--fps given twice"}},
        {{"run", "--quiet", "--verbose"}, {"--quiet and --verbose"}},
        {{"check-content", "--scene", "Demo"}, {"check-content does not take --scene"}},
        // Values that would break the error line in two.
        {{"run", "--bogus\nx"}, {"unknown option \"--bogus\\nx\""}},
        {{"run", "--level", "1\n"}, {"--level", "\"1\\n\""}},
        {{"run", "--content", "{demo}", "--scene", "a\nb"}, {"--scene", "\"a\\nb\""}},
        // Level indices.
        {{"run", "--level", "-1"}, {"--level", "\"-1\""}},
        {{"run", "--level", "5"}, {"--level", "\"5\""}},
        {{"run", "--level", "x"}, {"--level", "\"x\""}},
        {{"run", "--level", "1.5"}, {"--level", "\"1.5\""}},
        {{"run", "--level", " 1"}, {"--level", "\" 1\""}},
        {{"run", "--level", "99999999999999999999"}, {"--level", "\"99999999999999999999\""}},
        // Frame rates.
        {{"run", "--fps", "0"}, {"--fps", "\"0\""}},
        {{"run", "--fps", "-1"}, {"--fps", "\"-1\""}},
        {{"run", "--fps", "inf"}, {"--fps", "\"inf\""}},
        {{"run", "--fps", "nan"}, {"--fps", "\"nan\""}},
        {{"run", "--fps", "1e308"}, {"--fps", "\"1e308\""}},
        {{"run", "--fps", "1e999"}, {"--fps", "\"1e999\""}},
        {{"run", "--fps", "1001"}, {"--fps", "\"1001\""}},
        {{"run", "--fps", "0.5"}, {"--fps", "\"0.5\""}},
        {{"run", "--fps", "60fps"}, {"--fps", "\"60fps\""}},
        // Game time.
        {{"run", "--seconds", "0"}, {"--seconds", "\"0\""}},
        {{"run", "--seconds", "-1"}, {"--seconds", "\"-1\""}},
        {{"run", "--seconds", "-0"}, {"--seconds", "\"-0\""}},
        {{"run", "--seconds", "inf"}, {"--seconds", "\"inf\""}},
        {{"run", "--seconds", "nan"}, {"--seconds", "\"nan\""}},
        {{"run", "--seconds", "86401"}, {"--seconds", "\"86401\""}},
        {{"run", "--seconds", "soon"}, {"--seconds", "\"soon\""}},
        // Scenes, content, scripts, trace and store that are not there.
        {{"run", "--content", "{demo}", "--scene", "Nope"}, {"--scene", "\"Nope\""}},
        {{"run", "--content", "{tmp}/missing"}, {"{tmp}/missing/build_list.json"}},
        {{"run", "--content", "{tmp}/nolist"}, {"{tmp}/nolist/build_list.json"}},
        {{"run", "--content", "{tmp}/file.txt"}, {"{tmp}/file.txt"}},
        {{"run", "--content", "{tmp}/lostscene"}, {"gone.json"}},
        {{"check-content", "--content", "{tmp}/missing"}, {"{tmp}/missing/build_list.json"}},
        {{"run", "--content", "{demo}", "--script", "{tmp}/missing.script"},
         {"{tmp}/missing.script", "cannot open"}},
        {{"run", "--content", "{demo}", "--script", "{tmp}"}, {"{tmp}", "directory"}},
        {{"run", "--content", "{demo}", "--script", "{tmp}/nul.script"}, {"{tmp}/nul.script:2:"}},
        // Files that are not regular files or too large: refused, never read until they end.
        {{"run", "--content", "{demo}", "--script", "{tmp}/fifo.script"},
         {"{tmp}/fifo.script: not a regular file (a FIFO)"}},
        {{"run", "--content", "{demo}", "--script", "/dev/zero"},
         {"/dev/zero: not a regular file (a character device)"}},
        {{"run", "--content", "{tmp}/fifolist"},
         {"{tmp}/fifolist/build_list.json: not a regular file (a FIFO)"}},
        {{"check-content", "--content", "{tmp}/fifolist"},
         {"{tmp}/fifolist/build_list.json: not a regular file (a FIFO)"}},
        {{"run", "--content", "{tmp}/biglist"},
         {"{tmp}/biglist/build_list.json: larger than 4194304 bytes"}},
        {{"run", "--content", "{tmp}/fifoscene"},
         {"{tmp}/fifoscene/demo.json: not a regular file (a FIFO)"}},
        {{"check-content", "--content", "{tmp}/fifoscene"},
         {"{tmp}/fifoscene/demo.json: not a regular file (a FIFO)"}},
        {{"run", "--content", "{demo}", "--trace", "{tmp}/no/such/trace.jsonl"},
         {"--trace", "{tmp}/no/such/trace.jsonl"}},
        {{"run", "--content", "{demo}", "--trace", "{tmp}"}, {"--trace", "{tmp}"}},
        {{"run", "--content", "{demo}", "--store", "{tmp}/file.txt"},
         {"--store", "{tmp}/file.txt"}},
        {{"run", "--content", "{demo}", "--store", "{tmp}/file.txt/sub"},
         {"--store", "{tmp}/file.txt/sub lies under {tmp}/file.txt"}},
        {{"run", "--content", "{demo}", "--store", "{tmp}/loop-a"},
         {"--store", "{tmp}/loop-a is a symbolic-link loop"}},
        {{"run", "--content", "{demo}", "--store", "{tmp}/dangling"},
         {"--store", "{tmp}/dangling is a symbolic link to nothing"}},
        {{"shot", "--content", "{demo}", "--store", "{tmp}/dangling", "--at", "1", "--out",
          "{tmp}/x.png"},
         {"--store", "{tmp}/dangling is a symbolic link to nothing"}},
    };
    for (const BadCommandLine& c : cases) {
        std::string shown;
        // Brackets make empty arguments and blanks visible: {"run", ""} is shown as [run] [].
        for (const std::string& a : c.args) shown += " [" + a + "]";
        SCOPED_TRACE("trackside" + shown);
        expectOneErrorLine(run(c.args), c.mentions);
    }
}

// The GL driver starts on a thread of its own while the shot plays up to its
// time: a driver that cannot start still ends the shot with one line, and a
// bad scene found meanwhile is the error, with no wait for the driver.
TEST_F(BadInputTest, AShotWhoseDriverFailsIsOneLineAndANonZeroExit) {
    // videoDriver is the value SDL_VIDEODRIVER has during the run.
    struct Case {
        const char* videoDriver;
        std::vector<std::string> args;
        std::vector<std::string> mentions;
    };
    // The two driver failures come at different steps: with "dummy" SDL video starts and the
    // window is what fails, with an unknown name video itself does not start. The third case has
    // both a failing driver and a bad scene, and the one line must be about the scene.
    const std::vector<Case> cases = {
        {"dummy",
         {"shot", "--scene", "Menu", "--at", "0", "--out", "{tmp}/x.png"},
         {"cannot open a window"}},
        {"nonexistent",
         {"shot", "--scene", "Menu", "--at", "1", "--out", "{tmp}/x.png"},
         {"cannot start SDL video"}},
        {"dummy",
         {"shot", "--scene", "Nope", "--at", "0", "--out", "{tmp}/x.png"},
         {"--scene", "\"Nope\""}},
    };
    for (const Case& c : cases) {
        // Uses args[2] as the scene name, so each case must keep --scene and its value right after
        // the command.
        SCOPED_TRACE(std::string("SDL_VIDEODRIVER=") + c.videoDriver + " " + c.args[2]);
        ::setenv("SDL_VIDEODRIVER", c.videoDriver, 1);
        // Has to run between setenv and unsetenv: the child takes its environment from this
        // process when it is forked. Unsetting it afterwards keeps the value from later cases and
        // tests.
        test::BoundedRun r = run(c.args);
        ::unsetenv("SDL_VIDEODRIVER");
        expectOneErrorLine(r, c.mentions);
        // A failed shot must leave no picture behind. The cases share this path, so a file left by
        // one would fail the following ones too.
        EXPECT_FALSE(fs::exists(tmp_.path() / "x.png"));
    }
}

// A kind and operation of the game that takes `type`, as "Kind.operation"; empty if none does.
std::string operationTaking(ArgType type) {
    // Looks the name up among the game's registered kinds, so the script cases need no fixed
    // operation name. The first match wins, and the result is a new string that outlives this
    // local registry.
    KindRegistry kinds;
    registerGameKinds(kinds);
    for (const KindInfo* kind : kinds.all())
        for (const OperationInfo& op : kind->operations)
            if (op.arg == type) return kind->name + "." + op.name;
    return "";
}

struct BadScript {
    std::string text;     // after a first line that is fine
    int line;             // the line the error names
    std::string mention;  // part of the message
};

TEST_F(BadInputTest, EveryBadScriptLineIsNamedWithItsLine) {
    // Not const, because cases for the game's own operations are added below. 1e300 is a finite
    // double but far above the largest float, about 3.4e38, so it has to be refused like a word
    // would be.
    std::vector<BadScript> cases = {
        {"at 1 press \"startbtn", 2, "unterminated quoted text"},
        {"press startbtn", 2, "expected \"at TIME COMMAND\""},
        {"at", 2, "needs a time"},
        {"at soon quit", 2, "bad time \"soon\""},
        {"at -1 quit", 2, "bad time \"-1\""},
        {"at inf quit", 2, "bad time \"inf\""},
        {"at nan quit", 2, "bad time \"nan\""},
        {"at 2 press startbtn\nat 1 quit", 3, "before the time of the command above"},
        {"at 1", 2, "missing command"},
        {"at 1 jump", 2, "unknown command \"jump\""},
        {"at 1 press", 2, "press needs an object name"},
        {"at 1 enter", 2, "enter needs an object name"},
        {"at 1 press startbtn closebtn", 2, "unexpected \"closebtn\" after press"},
        {"at 1 call", 2, "call needs Kind.operation"},
        {"at 1 call Menu", 2, "Kind.operation"},
        {"at 1 call .open", 2, "Kind.operation"},
        {"at 1 call Menu.", 2, "Kind.operation"},
        {"at 1 call NoSuchKind.open", 2, "no component kind \"NoSuchKind\""},
        {"at 1 call Button.noSuchOperation", 2, "no operation \"noSuchOperation\""},
        {"at 1 slider speedSlider", 2, "slider needs an object name and a value"},
        {"at 1 slider speedSlider fast", 2, "bad value \"fast\""},
        {"at 1 slider speedSlider 1e300", 2, "bad value \"1e300\""},
        {"at 1 slider speedSlider nan", 2, "bad value \"nan\""},
        {"at 1 toggle brakesToggle", 2, "toggle needs an object name and on or off"},
        {"at 1 toggle brakesToggle maybe", 2, "expected on or off, found \"maybe\""},
        {"at 1 wait-until", 2, "wait-until needs \"scene NAME\""},
        {"at 1 wait-until level Demo", 2, "wait-until needs \"scene NAME\""},
        {"at 1 quit now", 2, "unexpected \"now\" after quit"},
    };
    // Arguments that do not fit an operation, with the game's own operations.
    if (std::string op = operationTaking(ArgType::None); !op.empty())
        cases.push_back({"at 1 call " + op + " 3", 2, "takes no argument"});
    // An operation type the game does not have gives an empty name, and its cases are left out
    // instead of failing.
    if (std::string op = operationTaking(ArgType::Int); !op.empty()) {
        cases.push_back({"at 1 call " + op, 2, "needs an integer argument"});
        cases.push_back(
            {"at 1 call " + op + " two", 2, "takes an integer argument, found \"two\""});
        // 4294967297 is 2^32 + 1: cut down to 32 bits it would become 1 and pass as a good
        // argument.
        cases.push_back({"at 1 call " + op + " 4294967297", 2, "found \"4294967297\""});
    }
    if (std::string op = operationTaking(ArgType::Float); !op.empty())
        cases.push_back({"at 1 call " + op + " 1e300", 2, "found \"1e300\""});
    if (std::string op = operationTaking(ArgType::Bool); !op.empty())
        cases.push_back({"at 1 call " + op + " maybe", 2, "found \"maybe\""});

    // One path serves all the cases. That works because run returns only after the child has
    // ended, so no child still reads the script when the next one is written.
    const fs::path script = tmp_.path() / "bad.script";
    for (const BadScript& c : cases) {
        SCOPED_TRACE(c.text);
        test::writeBytes(script, "# the first line is fine\n" + c.text + "\n");
        // The limit of five seconds of game time is beyond the latest command in the table, at 2.
        // The script path is already complete and needs no placeholder.
        test::BoundedRun r = run({"run", "--content", "{demo}", "--script", script.string(),
                                  "--seconds", "5", "--no-ads"});
        expectOneErrorLine(r, {script.string() + ":" + std::to_string(c.line) + ": ", c.mention});
        // Stricter than the helper, which accepts any status but zero.
        EXPECT_EQ(r.status, 2);
    }
}

}  // namespace
}  // namespace ts
