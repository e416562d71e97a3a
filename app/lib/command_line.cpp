/*
 * Parses the program's arguments into a CommandLine and holds the help and version texts. A table
 * of options pairs each name with a function that checks the value and writes it into
 * RunArguments; parseCommandLine finds the option, settles its value from either spelling and
 * calls that function. Rules that involve several options wait until the loop is done, so options
 * may come in any order, while a command must come first. Each failure is returned as a message in
 * the result, and the first one found is the one reported.
 */
#include "app/lib/command_line.h"

#include <functional>
#include <set>

#include "app/lib/number_text.h"
#include "app/lib/quoted_text.h"

#ifndef TRACKSIDE_VERSION
// Used only when the build does not define the version itself.
#define TRACKSIDE_VERSION "0.0"
#endif

namespace ts {

namespace {

std::string withQuotes(std::string_view text) {
    return quotedText(text);
}

// One option: its name, whether it takes a value, the commands that accept it,
// and what it sets. `apply` returns an error message or "".
struct OptionInfo {
    std::string_view name;
    bool takesValue;
    // Whether check-content accepts the option. Limits that concern the other commands are tested
    // at the end of parseCommandLine instead.
    bool forCheckContent;
    std::function<std::string(RunArguments&, std::string_view)> apply;
};

// Copies the text, so the field does not depend on the argument's lifetime. It returns "" so that
// a table entry can pass its result straight on as success.
std::string setText(std::string& field, std::string_view value) {
    field.assign(value);
    return "";
}

// Built on the first call and kept until the program ends, so the pointers findOption returns into
// it stay valid. An entry's second and third values are takesValue and forCheckContent.
const std::vector<OptionInfo>& optionSpecs() {
    static const std::vector<OptionInfo> options = {
        {"--scene", true, false,
         [](RunArguments& a, std::string_view v) { return setText(a.scene, v); }},
        {"--level", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto n = parseInteger(v);
             // The upper end is the content's level count, checked once it is read.
             if (!n || *n < 0 || *n > 999)
                 return "--level: expected a level index from 0 to the last level, found " +
                        withQuotes(v);
             // The cast to int cannot overflow, because the test above has limited the value to
             // 999.
             a.level = static_cast<int>(*n);
             return "";
         }},
        {"--seconds", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto s = parseNumber(v);
             // Zero is refused here, since a run needs some length, while --at accepts it as the
             // very start.
             if (!s || *s <= 0 || *s > 86400)
                 return "--seconds: expected seconds of game time above 0 and up to 86400, found " +
                        withQuotes(v);
             a.seconds = *s;
             return "";
         }},
        {"--fps", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto f = parseNumber(v);
             if (!f || *f < 1 || *f > 1000)
                 return "--fps: expected frames per second from 1 to 1000, found " + withQuotes(v);
             a.fps = *f;
             return "";
         }},
        {"--script", true, false,
         [](RunArguments& a, std::string_view v) { return setText(a.scriptFile, v); }},
        {"--autopilot", false, false,
         [](RunArguments& a, std::string_view) {
             a.autopilot = true;
             return std::string();
         }},
        {"--seed", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto n = parseInteger(v);
             // The sign must be tested before the cast to unsigned, where -1 would turn into
             // 18446744073709551615. The same holds for --monkey.
             if (!n || *n < 0)
                 return "--seed: expected a whole number from 0 up, found " + withQuotes(v);
             a.seed = static_cast<std::uint64_t>(*n);
             return "";
         }},
        {"--wrong-choices", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto p = parseNumber(v);
             // Both ends are allowed: 0 for no wrong choices and 1 for all of them.
             if (!p || *p < 0 || *p > 1)
                 return "--wrong-choices: expected a share from 0 to 1, found " + withQuotes(v);
             a.wrongChoices = *p;
             return "";
         }},
        {"--monkey", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto n = parseInteger(v);
             if (!n || *n < 0)
                 return "--monkey: expected a seed, a whole number from 0 up, found " +
                        withQuotes(v);
             a.monkey = static_cast<std::uint64_t>(*n);
             return "";
         }},
        {"--trace", true, false,
         [](RunArguments& a, std::string_view v) { return setText(a.traceFile, v); }},
        {"--no-ads", false, false,
         [](RunArguments& a, std::string_view) {
             a.ads = false;
             return std::string();
         }},
        {"--store", true, false,
         [](RunArguments& a, std::string_view v) { return setText(a.storeDir, v); }},
        {"--content", true, true,
         [](RunArguments& a, std::string_view v) { return setText(a.contentDir, v); }},
        {"--quiet", false, false,
         [](RunArguments& a, std::string_view) {
             a.quiet = true;
             return std::string();
         }},
        {"--verbose", false, false,
         [](RunArguments& a, std::string_view) {
             a.verbose = true;
             return std::string();
         }},
        {"--at", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto s = parseNumber(v);
             // Zero is a valid time. The field is an optional, so a given 0 can still be told from
             // a missing --at.
             if (!s || *s < 0 || *s > 86400)
                 return "--at: expected seconds of game time from 0 to 86400, found " +
                        withQuotes(v);
             a.at = *s;
             return "";
         }},
        {"--size", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             // Splits at the first x: "800x600" has it at index 3, giving "800" and "600". With no
             // x, npos + 1 would wrap to 0 and the whole text would be read as the height, so both
             // parts are left empty and the range test reports the error.
             auto x = v.find('x');
             auto w = x == std::string_view::npos ? std::nullopt : parseInteger(v.substr(0, x));
             auto h = x == std::string_view::npos ? std::nullopt : parseInteger(v.substr(x + 1));
             if (!w || !h || *w < 16 || *h < 16 || *w > 8192 || *h > 8192)
                 return "--size: expected WIDTHxHEIGHT in pixels, 16 to 8192 each, found " +
                        withQuotes(v);
             a.width = static_cast<int>(*w);
             a.height = static_cast<int>(*h);
             return "";
         }},
        {"--out", true, false,
         [](RunArguments& a, std::string_view v) { return setText(a.outFile, v); }},
        {"--measure", true, false,
         [](RunArguments& a, std::string_view v) -> std::string {
             auto n = parseInteger(v);
             // The lower limit of 1 leaves 0 free to mean that --measure was not given, which the
             // --split check relies on.
             if (!n || *n < 1 || *n > 100000)
                 return "--measure: expected a number of frames from 1 to 100000, found " +
                        withQuotes(v);
             a.measureFrames = static_cast<int>(*n);
             return "";
         }},
        {"--split", false, false,
         [](RunArguments& a, std::string_view) {
             a.measureSplit = true;
             return std::string();
         }},
        {"--stamp-first-frame", false, false,
         [](RunArguments& a, std::string_view) {
             a.stampFirstFrame = true;
             return std::string();
         }},
    };
    return options;
}

// Matches the whole name with its dashes, so abbreviations are not accepted. Null means there is
// no such option.
const OptionInfo* findOption(std::string_view name) {
    for (const OptionInfo& option : optionSpecs())
        if (option.name == name) return &option;
    return nullptr;
}

}  // namespace

// Stops at the first error. Whatever earlier arguments set stays in the result, so a caller must
// look at the error before using the command line.
CommandLineResult parseCommandLine(const std::vector<std::string_view>& args) {
    CommandLineResult result;
    CommandLine& line = result.commandLine;
    // --help and --version win over everything else on the line.
    for (std::string_view arg : args) {
        // This pass looks at raw arguments, before anything is checked or paired with a value. So
        // "run --bogus --help" shows the help instead of an error, and "--out -h" asks for help
        // too.
        if (arg == "--help" || arg == "-h") {
            line.command = CommandKind::Help;
            return result;
        }
        if (arg == "--version") {
            line.command = CommandKind::Version;
            return result;
        }
    }
    // Names already used, taken from the option table, so both spellings of an option count as the
    // same one.
    std::set<std::string_view> seen;
    for (std::size_t i = 0; i < args.size(); ++i) {
        std::string_view arg = args[i];
        // Has to come before the reading of arg[0] below, which needs at least one character.
        if (arg.empty()) {
            result.error = "empty argument";
            return result;
        }
        // Anything without two leading dashes is a command or a mistake. A value given as a
        // separate argument does not get here, because its option has already stepped over it.
        if (arg.size() < 2 || arg.substr(0, 2) != "--") {
            // Single-dash arguments such as "-x" or a lone "-" are refused here; "-h" was handled
            // in the first pass.
            if (arg[0] == '-') {
                result.error = "unknown option " + withQuotes(arg);
            } else if (line.commandGiven || i > 0) {
                // A command counts only at index 0: in "--quiet run" the word run is at index 1
                // and is refused. The command is therefore settled before the first option is
                // tested against it.
                result.error = "unexpected argument " + withQuotes(arg);
            } else if (arg == "run") {
                line.command = CommandKind::Run;
                line.commandGiven = true;
                continue;
            } else if (arg == "check-content") {
                line.command = CommandKind::CheckContent;
                line.commandGiven = true;
                continue;
            } else if (arg == "shot") {
                line.command = CommandKind::Shot;
                line.commandGiven = true;
                continue;
            } else {
                result.error = "unknown command " + withQuotes(arg);
            }
            // The recognised commands have left through continue, so an error has been set on each
            // path that gets here.
            return result;
        }
        std::string_view name = arg;
        // Kept optional to tell "--quiet", which has no value, from "--quiet=", which has an empty
        // one and is refused.
        std::optional<std::string_view> value;
        // Only the first equals sign splits, so a value may contain more: "--out=a=b.png" gives
        // the value "a=b.png".
        if (auto eq = arg.find('='); eq != std::string_view::npos) {
            name = arg.substr(0, eq);
            value = arg.substr(eq + 1);
        }
        const OptionInfo* option = findOption(name);
        if (!option) {
            result.error = "unknown option " + withQuotes(name);
            return result;
        }
        if (line.command == CommandKind::CheckContent && !option->forCheckContent) {
            result.error = "check-content does not take " + std::string(name);
            return result;
        }
        // insert reports false for a name already present, so "--fps 30 --fps=60" is an error and
        // not a silent override.
        if (!seen.insert(option->name).second) {
            result.error = std::string(name) + " given twice";
            return result;
        }
        // A value that starts with two dashes can only be given as --name=value, since as a
        // separate argument it is taken for an option. One dash passes, so "--seed -5" gets as far
        // as the range test and its clearer message.
        if (!option->takesValue) {
            if (value) {
                result.error = std::string(name) + " takes no value";
                return result;
            }
        } else if (!value) {
            // The value is the next argument, unless that is another option
            // ("-" alone is a value: standard output).
            if (i + 1 < args.size() && args[i + 1].substr(0, 2) != "--") value = args[++i];
        }
        // Catches the ways a value can be missing: the option comes last, another option follows
        // it, "--fps=" has nothing after the sign, or the next argument is empty. The apply
        // functions of such options therefore get at least one character.
        if (option->takesValue && (!value || value->empty())) {
            result.error = std::string(name) + " needs a value";
            return result;
        }
        // A flag gets an empty text here and ignores it.
        std::string error = option->apply(line.run, value.value_or(""));
        if (!error.empty()) {
            result.error = std::move(error);
            return result;
        }
    }
    // These tests need the whole line, which is why "--seed 3 --autopilot" works as well as the
    // reverse. The chain reports one conflict at most. --monkey wants the word run itself:
    // "--monkey 7" without a command is refused.
    if (line.run.quiet && line.run.verbose)
        result.error = "--quiet and --verbose cannot be combined";
    else if (line.run.seed && !line.run.autopilot)
        result.error = "--seed is an option of --autopilot";
    else if (line.run.wrongChoices && !line.run.autopilot)
        result.error = "--wrong-choices is an option of --autopilot";
    else if (line.run.autopilot && !line.run.scriptFile.empty())
        result.error = "--autopilot and --script cannot be combined";
    else if (line.run.monkey && (line.command != CommandKind::Run || !line.commandGiven))
        result.error = "--monkey is an option of run (trackside run --monkey SEED)";
    else if (line.run.monkey && (line.run.autopilot || !line.run.scriptFile.empty()))
        result.error = "--monkey cannot be combined with --autopilot or --script";
    // The ok() test here and below keeps an earlier message from being overwritten. If both --at
    // and --out are missing, only --at is named.
    if (result.ok() && line.command == CommandKind::Shot) {
        if (!line.run.at)
            result.error = "shot needs --at SECONDS";
        else if (line.run.outFile.empty())
            result.error = "shot needs --out FILE.png";
    }
    // Applies to a line without a command as well, as long as no earlier error was found.
    if (result.ok() && line.run.measureSplit && line.run.measureFrames == 0)
        result.error = "--split is an option of --measure";
    // commandGiven separates a typed run, which is refused, from a line with no command, which
    // plays in a window and may use the option. check-content has already turned it down in the
    // loop.
    if (result.ok() && line.run.stampFirstFrame && line.command == CommandKind::Run &&
        line.commandGiven)
        result.error = "--stamp-first-frame is an option of shot and of the window";
    return result;
}

// The text is printed as it stands, line breaks and indentation included, and ends with a newline.
// It is not built from the option table, so a new or changed option has to be entered in both. A
// closing parenthesis directly followed by a double quote would end the raw string early.
std::string helpText() {
    return R"(Usage: trackside [COMMAND] [OPTIONS]

Commands:
  (none)          Play in a window from the first scene of the build list; on
                  a machine without a display, say so and play headless. Takes
                  the options of run (--fps and --trace apply headless only).
  run             Play the game headless: from the first scene of the build
                  list at a fixed frame rate, as fast as the machine allows.
  shot            Render one picture of the game to a PNG without a window or
                  X server: play headless (with a script, if given) until the
                  run time --at, then draw that frame.
  check-content   Validate every scene of the build list; prints each error as
                  file:line: message and exits 1 on any, else "content OK: N scenes".

Options of run:
  --scene NAME    Start from the named scene instead of the first one.
  --level N       Level index 0..4 to play, set before the first scene loads.
  --seconds S     Stop after S seconds of run time, a pause included (default:
                  at quit, or 600 s).
  --fps F         Frames per second of game time, 1..1000 (default 60).
  --script FILE   Play a scenario script (see docs/scenarios.md).
  --autopilot     Let the autopilot play as a person would: from the menu it
                  picks the next unlocked level (or the --level one), drives
                  it by what the screen shows and goes on with Next to the last
                  level, then stops (default time limit 7200 s).
  --seed N        The autopilot's seed for its reaction times and choices
                  (default 1).
  --wrong-choices P
                  Share 0..1 of the autopilot's choices taken wrong on purpose
                  (the other branch, an ignored stop warning), to play the
                  crash paths (default 0).
  --monkey SEED   Let the monkey play: it taps random visible controls and
                  drags random sliders at random times, checks the game's
                  invariants after every frame and starts the game again when
                  it quits; a broken one ends the run with its seed and frame
                  and exit status 1 (default time limit 3600 s; without
                  --store, a fresh store that is removed afterwards; see
                  docs/reliability.md).
  --trace FILE    Write every trace event as JSON Lines to FILE ("-": standard
                  output, which then carries no readable log; see docs/trace.md).
  --no-ads        Run without the advertising service.
  --store DIR     Directory of the key-value store (default: the user's data
                  directory, trackside/ under $XDG_DATA_HOME or ~/.local/share).
  --content DIR   Content directory holding build_list.json (default: the
                  installed one, ../share/trackside/content beside the
                  executable; a build tree links its own there).
  --quiet         No readable log on standard output (diagnostics still go to
                  standard error).
  --verbose       Readable log of every trace event, per-frame writes included.

Options of shot (also --scene, --level, --script, --fps, --no-ads, --store,
--content as for run):
  --at SECONDS    Run time at which the picture is taken (required).
  --size WxH      Picture size in pixels (default 1280x720).
  --out FILE      The PNG to write (required).
  --measure N     Then play and draw N more frames and print their timings
                  (see docs/performance-window.md).
  --split         With --measure: finish the GL work after the world and
                  after the HUD of each frame and time them apart.
  --stamp-first-frame
                  Say on standard error when the first frame was drawn, in
                  wall-clock time and in milliseconds since the process
                  started (also without a command, in a window).

Options of check-content:
  --content DIR   Content directory holding build_list.json.

Other:
  -h, --help      Show this help.
  --version       Show the version.

Options also take the form --name=value.
Exit status: 0 success, 1 a run or content failure, 2 a bad argument or script.
)";
}

// TRACKSIDE_VERSION must expand to a quoted string. Beginning with a std::string makes + join the
// parts; with the fallback version the result is "trackside 0.0" and a newline.
std::string versionText() {
    return std::string("trackside ") + TRACKSIDE_VERSION + "\n";
}

}  // namespace ts
