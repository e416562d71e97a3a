/*
 * Carries a command line from parsing to an exit status. runProgram answers help and version
 * itself and hands the other commands to helpers, which copy the parsed arguments into the options
 * of the headless, picture or window runner. Playing and taking pictures both need the content
 * folder's level count to be read without an error and a store folder that can be used, and a
 * failure of either gives status 2. Without a display the window command falls back to the
 * headless path, so both end in the same reporting code.
 */
#include "app/lib/trackside_main.h"

#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "app/lib/command_line.h"
#include "app/lib/content_location.h"
#include "app/lib/game_kinds.h"
#include "app/lib/headless_runner.h"
#include "app/lib/level_count.h"
#include "app/lib/monkey_run.h"
#include "app/lib/shot_command.h"
#include "app/lib/window_runner.h"
#include "packages/render/hud/icons.h"
#include "platform/backend/headless_backend.h"
#include "platform/backend/sdl/gl_window.h"
#include "platform/backend/sound/sound_synth.h"
#include "platform/content/content_catalog.h"
#include "platform/content/scene_loader.h"
#include "platform/store/key_value_store.h"
#include "platform/store/save_folder.h"

namespace ts {

namespace {

// A folder given on the command line wins and brings no note with it. Otherwise
// defaultContentLocation chooses from the executable's path and the environment's default, and its
// note tells the user about that choice.
ContentLocation contentLocation(const RunArguments& args, const ProgramEnvironment& env) {
    if (!args.contentDir.empty()) return {args.contentDir, ""};
    return defaultContentLocation(env.executable, env.defaultContent);
}

// Collects the errors of the whole content folder before deciding, so one call lists them
// together, one a line on standard error, and returns 1. The scene count is printed only when the
// list is empty.
int checkContent(const RunArguments& args, const ProgramEnvironment& env) {
    ContentLocation where = contentLocation(args, env);
    if (!where.note.empty()) *env.out << where.note << '\n';
    KindRegistry kinds;
    registerGameKinds(kinds);
    // A clip without a sound would play silent and an unknown icon would leave its button bare:
    // every clip and icon content names must be one the game has.
    NameChecks names;
    // The two checks are passed in as functions: a clip passes when soundKindFor gives it a
    // non-empty kind, an icon when the HUD's icon set knows its name.
    names.clipHasSound = [](std::string_view clip) { return !soundKindFor(clip).empty(); };
    names.iconIsDrawn = [](std::string_view icon) { return isIconName(icon); };
    std::vector<std::string> errors = checkAllContent(kinds, where.dir, names);
    for (const std::string& line : errors) *env.err << line << '\n';
    if (!errors.empty()) return 1;
    // This load serves only the scene count in the message below; the checks have passed by now.
    HeadlessBackend files;
    ContentCatalog catalog;
    catalog.load(files, where.dir, errors);
    *env.out << "content OK: " << catalog.scenes().size() << " scenes\n";
    return 0;
}

// A named store folder where nothing can be saved is refused at start: otherwise every save of
// the run would fail and the player's progress would be lost. Returns the exit status, or 0.
int refuseUnusableStore(const RunArguments& args, const ProgramEnvironment& env) {
    // With no folder named there is nothing to refuse. The 0 lets callers write `if (int refused =
    // ...) return refused;`.
    if (args.storeDir.empty()) return 0;
    std::string problem = saveFolderProblem(args.storeDir);
    if (problem.empty()) return 0;
    *env.err << "trackside: --store: " << problem << '\n';
    return 2;
}

// Plays one headless or monkey run and reports how it ended. The trace targets are settled before
// the run starts, and their streams are checked after it, so a run that played well still returns
// 1 when its trace could not be written. `endInScene` is handed to the runner as it is; window()
// uses it to stop at the menu.
int run(const RunArguments& args, const ProgramEnvironment& env,
        const std::string& endInScene = "") {
    if (int refused = refuseUnusableStore(args, env)) return refused;
    ContentLocation where = contentLocation(args, env);
    RunOptions options;
    options.contentDir = where.dir;
    options.startNote = where.note;
    options.scene = args.scene;
    options.level = args.level;
    options.seconds = args.seconds;
    options.fps = args.fps;
    options.scriptFile = args.scriptFile;
    if (args.autopilot) {
        AutopilotOptions autopilot;
        // Without a seed on the command line the autopilot keeps the one its options struct starts
        // with, while the wrong choices fall back to 0.
        autopilot.seed = args.seed.value_or(autopilot.seed);
        autopilot.wrongChoices = args.wrongChoices.value_or(0);
        autopilot.level = args.level;
        options.autopilot = autopilot;
    }
    options.ads = args.ads;
    // The level goes into Menu's static number, the same one the window's key map reads to find
    // the train being driven.
    options.setLevelIndex = [](int level) { Menu::levelNo = level; };
    options.storeDir = args.storeDir.empty() ? KeyValueStore::defaultDirectory()
                                             : std::filesystem::path(args.storeDir);
    options.diagnostics = env.err;
    options.endInScene = endInScene;

    std::ofstream traceFile;
    bool traceToStdout = args.traceFile == "-";
    if (traceToStdout) {
        options.trace.json = env.out;
    } else if (!args.traceFile.empty()) {
        traceFile.open(args.traceFile, std::ios::binary | std::ios::trunc);
        if (!traceFile) {
            *env.err << "trackside: --trace: cannot write " << args.traceFile << ": "
                     << std::strerror(errno) << '\n';
            return 2;
        }
        // The stream is a local of this function, so the pointer stays good through the run and up
        // to the flush check at the end.
        options.trace.json = &traceFile;
    }
    // Standard output carries either the JSON Lines trace or the readable log.
    if (!args.quiet && !traceToStdout) options.trace.readable = env.out;
    options.trace.verbose = args.verbose;

    // Takes back the default folder set above, so that a monkey run is not pointed at the player's
    // own saves. A store named on the command line is kept.
    if (args.monkey && args.storeDir.empty()) options.storeDir.clear();
    RunResult result = args.monkey ? runMonkey(options, *args.monkey) : runHeadless(options);
    if (result.exitCode != 0) {
        // A reason can span several lines; they are split as in printError, so each one carries
        // the program's prefix.
        std::size_t start = 0;
        while (start < result.error.size()) {
            std::size_t end = result.error.find('\n', start);
            if (end == std::string::npos) end = result.error.size();
            *env.err << "trackside: " << result.error.substr(start, end - start) << '\n';
            start = end + 1;
        }
        return result.exitCode;
    }
    if (options.trace.readable) *options.trace.readable << describeRunEnd(result) << '\n';
    // Output is buffered, so a full disk or a closed stream may show only once the buffer is
    // pushed out. The flush therefore has to come before the stream's state is tested. The failure
    // counts only when the trace went to this stream.
    env.out->flush();
    if (traceToStdout && !*env.out) {
        *env.err << "trackside: --trace: writing the trace to standard output failed\n";
        return 1;
    }
    // The same holds for the file: without this flush the last buffered events would be written by
    // the destructor, after the status had been chosen.
    if (traceFile.is_open()) {
        traceFile.flush();
        if (!traceFile) {
            *env.err << "trackside: --trace: writing " << args.traceFile << " failed\n";
            return 1;
        }
    }
    return 0;
}

// Fills the options that a picture and a window have in common. The store folder is left to the
// callers because they differ: shot sets it only when one is named, window falls back to the
// player's default folder.
SessionOptions sessionOptions(const RunArguments& args, const ProgramEnvironment& env) {
    ContentLocation where = contentLocation(args, env);
    SessionOptions s;
    s.contentDir = where.dir;
    s.startNote = where.note;
    s.scene = args.scene;
    s.level = args.level;
    s.setLevelIndex = [](int level) { Menu::levelNo = level; };
    s.scriptFile = args.scriptFile;
    s.ads = args.ads;
    return s;
}

// Writes each line of `error` with the program's prefix. For "a\nb", of size 3, the first pass
// finds the newline at 1, writes "a" and sets start to 2; the second finds none, takes 3 as the
// end, writes "b", and start becomes 4, which ends the loop. A newline at the very end adds no
// empty line.
void printError(const ProgramEnvironment& env, const std::string& error) {
    std::size_t start = 0;
    while (start < error.size()) {
        std::size_t end = error.find('\n', start);
        if (end == std::string::npos) end = error.size();
        *env.err << "trackside: " << error.substr(start, end - start) << '\n';
        start = end + 1;
    }
}

// Takes over `drawing` and moves it on to takeShot. The "wrote" line is printed only after a zero
// status.
int shot(const RunArguments& args, const ProgramEnvironment& env,
         std::unique_ptr<DrawingStart> drawing) {
    ShotOptions options;
    options.session = sessionOptions(args, env);
    // A picture leaves the player's records alone unless a store is named.
    if (!args.storeDir.empty()) options.session.storeDir = args.storeDir;
    options.at = args.at.value_or(0);
    options.fps = args.fps;
    options.width = args.width;
    options.height = args.height;
    options.outFile = args.outFile;
    options.log = env.err;
    options.measureFrames = args.measureFrames;
    options.measureSplit = args.measureSplit;
    options.report = env.out;
    // The stamp goes to standard error with the log lines, apart from the timing report on
    // standard output.
    if (args.stampFirstFrame) options.stamp = env.err;
    std::string error;
    int code = takeShot(options, error, std::move(drawing));
    if (code != 0) {
        printError(env, error);
        return code;
    }
    *env.out << "wrote " << args.outFile << " (" << args.width << "x" << args.height << ", at "
             << options.at << " s)\n";
    return 0;
}

int window(const RunArguments& args, const ProgramEnvironment& env) {
    if (!displayAvailable()) {
        // A run counts as driven when a script, the autopilot, a time limit or the monkey is
        // given, so it needs nobody at the controls. Such a run goes to run() unchanged.
        const bool driven =
            !args.scriptFile.empty() || args.autopilot || args.seconds || args.monkey;
        *env.out << "trackside: no display here (DISPLAY and WAYLAND_DISPLAY unset or unusable); "
                 << (driven ? "playing headless\n"
                            : "playing the start headless, up to the menu\n");
        if (driven) return run(args, env);
        // Nobody can play the menu here: show the start, then say what can be done.
        if (int code = run(args, env, "Menu"); code != 0) return code;
        *env.out << "trackside: the menu is up, but without a display nobody can play it here.\n"
                    "  To play in a window, start the game where there is a display (a desktop\n"
                    "    session, or DISPLAY set, for example over ssh -X).\n"
                    "  To let the autopilot play all five levels here: trackside run --autopilot\n"
                    "  To take a picture: trackside shot --scene \"Gameplay 12\" --level 0 --at 40 "
                    "--out driving.png\n";
        return 0;
    }
    // run() makes this check itself, so only the path that opens a window needs it here.
    if (int refused = refuseUnusableStore(args, env)) return refused;
    WindowRunOptions options;
    options.session = sessionOptions(args, env);
    options.session.storeDir = args.storeDir.empty() ? KeyValueStore::defaultDirectory()
                                                     : std::filesystem::path(args.storeDir);
    options.seconds = args.seconds;
    options.log = env.err;
    if (args.stampFirstFrame) options.stamp = env.err;
    std::string error;
    int code = playInWindow(options, error);
    if (code != 0) printError(env, error);
    return code;
}

}  // namespace

int runProgram(const std::vector<std::string_view>& args, const ProgramEnvironment& env) {
    CommandLineResult parsed = parseCommandLine(args);
    if (!parsed.ok()) {
        *env.err << "trackside: " << parsed.error << " (see trackside --help)\n";
        return 2;
    }
    // This refers into `parsed`, which has to stay alive until the command returns. The level
    // option is passed from here to readLevelCount, so that call has to come before the command
    // runs.
    const CommandLine& line = parsed.commandLine;
    switch (line.command) {
        case CommandKind::Help:
            *env.out << helpText();
            return 0;
        case CommandKind::Version:
            *env.out << versionText();
            return 0;
        case CommandKind::CheckContent:
            return checkContent(line.run, env);
        case CommandKind::Shot: {
            // A save folder that cannot be used is refused before the driver
            // starts: the check is a few file tests.
            if (int refused = refuseUnusableStore(line.run, env)) return refused;
            // The GL driver loads meanwhile: it takes longer than all the rest
            // up to the picture.
            const std::filesystem::path content = contentLocation(line.run, env).dir;
            auto drawing = startShotDrawing(line.run.width, line.run.height, content);
            // On this early return the unique_ptr disposes of the drawing that has already been
            // started.
            if (std::string error = readLevelCount(content, line.run.level); !error.empty()) {
                *env.err << "trackside: " << error << " (see trackside --help)\n";
                return 2;
            }
            return shot(line.run, env, std::move(drawing));
        }
        // An explicit run leaves the switch to share the level count check with a start that names
        // no command; commandGiven tells the two apart afterwards.
        case CommandKind::Run:
            break;
    }
    if (std::string error = readLevelCount(contentLocation(line.run, env).dir, line.run.level);
        !error.empty()) {
        *env.err << "trackside: " << error << " (see trackside --help)\n";
        return 2;
    }
    // No command: play in a window (headless where there is no display).
    return line.commandGiven ? run(line.run, env) : window(line.run, env);
}

}  // namespace ts
