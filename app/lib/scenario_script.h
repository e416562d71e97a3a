#pragma once
// Scenario scripts: timed player actions for headless runs (docs/scenarios.md).
// One command per line, `at TIME VERB ARGUMENTS`, `#` starts a comment.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/kind_registry.h"

namespace ts {

enum class ScriptVerb { Press, Call, Slider, Toggle, Enter, WaitForScene, Quit };

struct ScriptCommand {
    int line = 0;     // 1-based line in the script file
    double time = 0;  // seconds of game time since the run started
    ScriptVerb verb = ScriptVerb::Quit;
    std::string target;     // object name; the kind for Call; the scene for WaitForScene
    std::string operation;  // Call: the operation's name
    std::optional<std::string> argument;  // Call: the argument's text, if given
    double value = 0;                     // Slider: the value to set
    bool on = false;                      // Toggle: the state to set

    // The command as written, for log lines ("press skipbtn", "call Menu.Levels").
    std::string describe() const;
};

struct Script {
    std::string fileName;
    std::vector<ScriptCommand> commands;  // in time order
};

struct ScriptParseResult {
    Script script;
    std::string error;  // "file:line: message" for the first bad line; empty on success
    bool ok() const { return error.empty(); }
};

// Parses a script. With `kinds`, every call is checked against the registered
// kinds: the kind and the operation exist and the argument fits the operation.
ScriptParseResult parseScript(std::string_view text, std::string_view fileName,
                              const KindRegistry* kinds = nullptr);
// Reads and parses a script file; an unreadable file is an error naming it.
ScriptParseResult loadScript(const std::filesystem::path& file,
                             const KindRegistry* kinds = nullptr);

// Converts a call's argument text to what `operation` takes. Slider arguments
// stay text (an object name, resolved when the call runs). Returns an error
// message, or "" with `out` set.
std::string convertArgument(const OperationInfo& operation, std::string_view kind,
                            const std::optional<std::string>& text, OperationArg& out);

}  // namespace ts
