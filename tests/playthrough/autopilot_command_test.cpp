// `trackside run --autopilot` on the command line: its options, their errors,
// the help text, and a run through the program as the README starts it.
#include <gtest/gtest.h>

#include <sstream>

#include "app/lib/command_line.h"
#include "app/lib/trackside_main.h"
#include "playthrough.h"

namespace ts::test {
namespace {

// Cuts a line at single spaces into views of the caller's text, which must outlive the result; the
// string literals used here do. An empty line gives an empty list, a trailing space adds nothing,
// and two spaces in a row give an empty word between them.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        auto space = line.find(' ');
        out.push_back(line.substr(0, space));
        // The last word has no space after it. Without this exit, npos + 1 would wrap to 0,
        // nothing would be removed and the loop would not end.
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return out;
}

TEST(AutopilotCommandLine, ReadsTheAutopilotOptions) {
    // Covers both ways to give a value: as the next word (--seed 7) and after an equals sign
    // (--wrong-choices=0.25).
    CommandLineResult r = parseCommandLine(split("run --autopilot --seed 7 --wrong-choices=0.25"));
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_TRUE(r.commandLine.run.autopilot);
    EXPECT_EQ(r.commandLine.run.seed, 7u);
    // Exact comparison works because 0.25 has an exact binary form.
    EXPECT_EQ(r.commandLine.run.wrongChoices, 0.25);

    // Options without the word "run" are accepted too, and the two values stay unset instead of
    // taking a default, so a caller can tell "not given" from 0.
    CommandLineResult plain = parseCommandLine(split("--autopilot"));
    ASSERT_TRUE(plain.ok()) << plain.error;
    EXPECT_TRUE(plain.commandLine.run.autopilot);
    EXPECT_FALSE(plain.commandLine.run.seed);
    EXPECT_FALSE(plain.commandLine.run.wrongChoices);
}

TEST(AutopilotCommandLine, BadOptionsAreOneLineErrors) {
    struct Case {
        const char* line;
        const char* error;
    };
    // The cases cover an option without the one it depends on, values out of range or of the wrong
    // form, a missing or unwanted value, a repeat, a conflict and the wrong command. In "--seed
    // -1" the -1 counts as the value despite its dash, so the error quotes it.
    const Case cases[] = {
        {"run --seed 3", "--seed is an option of --autopilot"},
        {"run --wrong-choices 0.5", "--wrong-choices is an option of --autopilot"},
        {"run --autopilot --seed -1", "--seed: expected a whole number from 0 up, found \"-1\""},
        {"run --autopilot --seed 1.5", "--seed: expected a whole number from 0 up, found \"1.5\""},
        {"run --autopilot --wrong-choices 1.5",
         "--wrong-choices: expected a share from 0 to 1, found \"1.5\""},
        {"run --autopilot --wrong-choices half",
         "--wrong-choices: expected a share from 0 to 1, found \"half\""},
        {"run --autopilot --wrong-choices", "--wrong-choices needs a value"},
        {"run --autopilot=yes", "--autopilot takes no value"},
        {"run --autopilot --autopilot", "--autopilot given twice"},
        {"run --autopilot --script s.txt", "--autopilot and --script cannot be combined"},
        {"check-content --autopilot", "check-content does not take --autopilot"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = parseCommandLine(split(c.line));
        // The whole message must match, so rewording an error in the parser means changing it here
        // as well.
        EXPECT_EQ(r.error, c.error) << c.line;
    }
}

TEST(AutopilotCommandLine, HelpNamesTheOptions) {
    std::string help = helpText();
    // The letters N and P are the value placeholders as the help prints them, so the option and
    // its placeholder must stand together, one space apart.
    for (const char* option : {"--autopilot", "--seed N", "--wrong-choices P"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

// The program as `trackside run --autopilot` runs it: from the menu the
// autopilot picks the first level and its lines make the readable log.
TEST(AutopilotProgram, PlaysFromTheMenuWithAReadableLog) {
    // A temporary folder as the store keeps this run's saved progress apart from that of other
    // runs.
    TempFolder store;
    std::ostringstream out, err;
    // The program writes to these string streams, so the test can search its output; the content
    // folder comes from the source tree.
    ProgramEnvironment env{"", std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content", &out, &err};
    std::string storeDir = store.path.string();
    int code = runProgram({"run", "--autopilot", "--scene", "Menu", "--fps", "30", "--seconds",
                           "40", "--store", storeDir},
                          env);
    EXPECT_EQ(code, 0) << err.str();
    std::string log = out.str();
    // The log numbers levels from 1. The full log is printed on failure, since the later checks
    // search the same text.
    EXPECT_NE(log.find("autopilot: picks level 1: presses"), std::string::npos) << log;
    EXPECT_NE(log.find("autopilot: [level 1] the intro offers a skip: presses"), std::string::npos);
    // Matches the --seconds 40 given above, so this run stops at its time limit.
    EXPECT_NE(log.find("run ended after 40.000 s of game time"), std::string::npos);
}

// The README's command plays the whole game from the boot scene and stops
// once the autopilot is done.
TEST(AutopilotProgram, PlaysTheWholeGame) {
    TempFolder store;
    std::ostringstream out, err;
    ProgramEnvironment env{"", std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content", &out, &err};
    std::string storeDir = store.path.string();
    int code = runProgram({"run", "--autopilot", "--quiet", "--store", storeDir}, env);
    EXPECT_EQ(code, 0);
    std::string log = err.str();  // with --quiet the log lines go to standard error
    // Looks for one line per level, such as level 1 completed: presses "Next", anywhere in the
    // log; the order of the levels is not checked.
    for (int level = 1; level <= 5; ++level) {
        std::string done = "level " + std::to_string(level) + " completed: presses \"Next\"";
        EXPECT_NE(log.find(done), std::string::npos) << done;
    }
    EXPECT_NE(log.find("autopilot: done playing"), std::string::npos);
}

}  // namespace
}  // namespace ts::test
