#pragma once
// The `trackside` command line: which command to run and its options, parsed
// without side effects so that every bad argument becomes one error line.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

enum class CommandKind { Run, CheckContent, Help, Version, Shot };

// The options of `run` (check-content takes `contentDir` only).
struct RunArguments {
    std::string scene;              // empty: the first scene of the build list
    std::optional<int> level;       // level index 0..4
    std::optional<double> seconds;  // seconds of game time; none: until quit or 600 s
    double fps = 60;
    std::string scriptFile;               // empty: no scenario script
    bool autopilot = false;               // the autopilot plays
    std::optional<std::uint64_t> seed;    // the autopilot's seed
    std::optional<double> wrongChoices;   // the autopilot's share of wrong choices, 0..1
    std::optional<std::uint64_t> monkey;  // the monkey plays, with this seed
    std::string traceFile;                // empty: no trace; "-": standard output
    bool ads = true;
    std::string storeDir;    // empty: the store's default directory
    std::string contentDir;  // empty: the default content directory
    bool quiet = false;
    bool verbose = false;
    // shot only
    std::optional<double> at;        // seconds of game time at which the picture is taken
    int width = 1280, height = 720;  // --size WxH
    std::string outFile;             // --out FILE.png
    int measureFrames = 0;           // --measure N: frame timings after the picture
    bool measureSplit = false;       // --split: world and HUD timed apart
    // shot and window: say on standard error when the first frame was drawn
    bool stampFirstFrame = false;
};

struct CommandLine {
    CommandKind command = CommandKind::Run;
    bool commandGiven = false;  // false when the arguments name no command (play in a window)
    RunArguments run;
};

struct CommandLineResult {
    CommandLine commandLine;
    std::string error;  // one line naming the bad argument; empty on success
    bool ok() const { return error.empty(); }
};

// Parses the arguments after the program name.
CommandLineResult parseCommandLine(const std::vector<std::string_view>& args);

// The text of `trackside --help`.
std::string helpText();
// The text of `trackside --version`.
std::string versionText();

}  // namespace ts
