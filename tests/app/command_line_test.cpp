/*
 * Checks how argument words become a CommandLineResult, which holds either the command with its
 * run options or an error text. Each test line is written as one string, and split cuts it into
 * the words that parseCommandLine reads. Good lines are compared field by field, bad ones by their
 * exact error, and the help text is searched for option names.
 */
#include "app/lib/command_line.h"

#include <gtest/gtest.h>

namespace ts {
namespace {

// Cuts at single spaces with no quoting, so a test argument cannot contain a space itself. The
// views point into the caller's text, which must outlive them; the string literals used here do.
// An empty line gives no words, as for a start without arguments.
std::vector<std::string_view> split(std::string_view line) {
    std::vector<std::string_view> out;
    while (!line.empty()) {
        auto space = line.find(' ');
        out.push_back(line.substr(0, space));
        // The last word has no space after it, and substr has already taken the rest. Going on
        // would compute npos + 1, which wraps to 0, so nothing would be removed and the loop would
        // not end.
        if (space == std::string_view::npos) break;
        line.remove_prefix(space + 1);
    }
    return out;
}

TEST(CommandLine, ReadsEveryRunOption) {
    // Values come as the next word, except for --content, which joins its value with an equals
    // sign. The lone "-" after --trace must be read as a value, not as an option.
    CommandLineResult r = parseCommandLine(
        split("run --scene Menu --level 2 --seconds 12.5 --fps 30 --script s.txt --trace - "
              "--no-ads --store /tmp/st --content=c --verbose"));
    ASSERT_TRUE(r.ok()) << r.error;
    const CommandLine& c = r.commandLine;
    EXPECT_EQ(c.command, CommandKind::Run);
    EXPECT_TRUE(c.commandGiven);
    EXPECT_EQ(c.run.scene, "Menu");
    EXPECT_EQ(c.run.level, 2);
    EXPECT_EQ(c.run.seconds, 12.5);
    EXPECT_EQ(c.run.fps, 30);
    EXPECT_EQ(c.run.scriptFile, "s.txt");
    EXPECT_EQ(c.run.traceFile, "-");
    EXPECT_FALSE(c.run.ads);
    EXPECT_EQ(c.run.storeDir, "/tmp/st");
    EXPECT_EQ(c.run.contentDir, "c");
    EXPECT_TRUE(c.run.verbose);
    EXPECT_FALSE(c.run.quiet);
}

// The command is Run unless the words say otherwise, and commandGiven tells a typed run from that
// default. Help wins over a bad value: "run --fps nope -h" parses without error, and commandGiven
// is false although run was typed.
TEST(CommandLine, DefaultsAndCommands) {
    struct Case {
        const char* line;
        CommandKind command;
        bool commandGiven;
    };
    const Case cases[] = {
        {"", CommandKind::Run, false},
        {"--quiet", CommandKind::Run, false},
        {"run", CommandKind::Run, true},
        {"check-content", CommandKind::CheckContent, true},
        {"check-content --content x", CommandKind::CheckContent, true},
        {"--help", CommandKind::Help, false},
        {"run --fps nope -h", CommandKind::Help, false},
        {"--version", CommandKind::Version, false},
    };
    for (const Case& c : cases) {
        CommandLineResult r = parseCommandLine(split(c.line));
        ASSERT_TRUE(r.ok()) << c.line << ": " << r.error;
        EXPECT_EQ(r.commandLine.command, c.command) << c.line;
        EXPECT_EQ(r.commandLine.commandGiven, c.commandGiven) << c.line;
    }
    RunArguments defaults = parseCommandLine({}).commandLine.run;
    EXPECT_EQ(defaults.fps, 60);
    EXPECT_FALSE(defaults.seconds);
    EXPECT_FALSE(defaults.level);
    EXPECT_TRUE(defaults.ads);
    EXPECT_FALSE(defaults.stampFirstFrame);
    // The option is accepted without a command and with shot. With a typed run it is refused, as
    // the last bad case in the next test shows.
    for (const char* line : {"--stamp-first-frame", "shot --at 0 --out x.png --stamp-first-frame"})
        EXPECT_TRUE(parseCommandLine(split(line)).commandLine.run.stampFirstFrame) << line;
}

TEST(CommandLine, BadArgumentsNameWhatIsWrong) {
    struct Case {
        const char* line;
        const char* error;
    };
    // A word that begins with a dash is not always an option: "--scene --quiet" lacks a value,
    // while "--level -1" takes -1 as the value and then refuses it by range. A command is only
    // accepted as the first word, so "--quiet run" fails.
    const Case cases[] = {
        {"frob", "unknown command \"frob\""},
        {"run run", "unexpected argument \"run\""},
        {"--quiet run", "unexpected argument \"run\""},
        {"run extra", "unexpected argument \"extra\""},
        {"run --frob", "unknown option \"--frob\""},
        {"run -x", "unknown option \"-x\""},
        {"run --fps", "--fps needs a value"},
        {"run --scene --quiet", "--scene needs a value"},
        {"run --scene=", "--scene needs a value"},
        {"run --fps abc", "--fps: expected frames per second from 1 to 1000, found \"abc\""},
        {"run --fps 0", "--fps: expected frames per second from 1 to 1000, found \"0\""},
        {"run --fps 60x", "--fps: expected frames per second from 1 to 1000, found \"60x\""},
        {"run --seconds -1",
         "--seconds: expected seconds of game time above 0 and up to 86400, found \"-1\""},
        {"run --seconds nan",
         "--seconds: expected seconds of game time above 0 and up to 86400, found \"nan\""},
        // The content's level count bounds --level once it is read (program_test).
        {"run --level -1",
         "--level: expected a level index from 0 to the last level, found \"-1\""},
        {"run --level 1.5",
         "--level: expected a level index from 0 to the last level, found \"1.5\""},
        {"run --fps 30 --fps 60", "--fps given twice"},
        {"run --quiet=yes", "--quiet takes no value"},
        {"run --quiet --verbose", "--quiet and --verbose cannot be combined"},
        {"check-content --fps 30", "check-content does not take --fps"},
        {"run --stamp-first-frame", "--stamp-first-frame is an option of shot and of the window"},
    };
    for (const Case& c : cases) {
        CommandLineResult r = parseCommandLine(split(c.line));
        EXPECT_EQ(r.error, c.error) << c.line;
        // The program prints this text on a single line after its own name, so it must contain no
        // line break.
        EXPECT_EQ(r.error.find('\n'), std::string::npos) << c.line;
    }
}

TEST(CommandLine, HelpNamesEveryOption) {
    const std::string help = helpText();
    // The list is kept by hand, so a new option is covered here only once its name is added.
    for (const char* option :
         {"run", "check-content", "--scene", "--level", "--seconds", "--fps", "--script", "--trace",
          "--no-ads", "--store", "--content", "--quiet", "--verbose", "--help", "--version"})
        EXPECT_NE(help.find(option), std::string::npos) << option;
}

}  // namespace
}  // namespace ts
