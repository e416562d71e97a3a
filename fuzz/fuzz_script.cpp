// Fuzzes the scenario-script parser with every kind of the game registered, so that calls are
// checked against real operations. A rejected script must name the file and a line of it; an
// accepted one must be in time order.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "app/lib/game_kinds.h"
#include "app/lib/scenario_script.h"
#include "fuzz/fuzz_check.h"
#include "platform/scene/kind_registry.h"

namespace {

constexpr std::string_view kScriptFile = "fuzz.script";

const ts::KindRegistry& gameKinds() {
    static const ts::KindRegistry* kinds = [] {
        auto* registry = new ts::KindRegistry;
        ts::registerGameKinds(*registry);
        return registry;
    }();
    return *kinds;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ts::ScriptParseResult result = ts::parseScript(text, kScriptFile, &gameKinds());
    if (!result.ok()) {
        ts::fuzz::require(ts::fuzz::namesFileAndLine(result.error, kScriptFile, text),
                          "the error does not name the file and a line of it", result.error);
        return 0;
    }
    double previous = 0;
    for (const ts::ScriptCommand& command : result.script.commands) {
        ts::fuzz::require(std::isfinite(command.time) && command.time >= previous,
                          "commands out of time order", command.describe());
        ts::fuzz::require(command.line >= 1 &&
                              static_cast<std::size_t>(command.line) <= ts::fuzz::lineCount(text),
                          "a command names a line outside the script", command.describe());
        // The player sets sliders as float.
        ts::fuzz::require(command.verb != ts::ScriptVerb::Slider ||
                              std::fabs(command.value) <= std::numeric_limits<float>::max(),
                          "a slider value beyond float", command.describe());
        previous = command.time;
    }
    return 0;
}
