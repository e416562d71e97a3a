// Fuzzes the content loader: a scene file checked against every kind of the game, and the same
// bytes read as a build list. Every error line must name the file and a line of it.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "app/lib/game_kinds.h"
#include "fuzz/fuzz_check.h"
#include "platform/content/content_catalog.h"
#include "platform/content/content_errors.h"
#include "platform/content/scene_loader.h"
#include "platform/scene/kind_registry.h"

namespace {

constexpr std::string_view kSceneFile = "fuzz_scene.json";
constexpr std::string_view kBuildListFile = "fuzz_build_list.json";

const ts::KindRegistry& gameKinds() {
    static const ts::KindRegistry* kinds = [] {
        auto* registry = new ts::KindRegistry;
        ts::registerGameKinds(*registry);
        return registry;
    }();
    return *kinds;
}

void checkErrorLines(const std::vector<std::string>& lines, std::string_view file,
                     std::string_view text) {
    const std::string overflow = std::string(file) + ": too many errors";
    // The loader turns an exception into such a line; any exception is a fault.
    const std::string threw = std::string(file) + ":1:1: content could not be checked: ";
    for (const std::string& line : lines) {
        if (line.rfind(overflow, 0) == 0) continue;  // the summary after the first 50
        ts::fuzz::require(ts::fuzz::namesFileAndLine(line, file, text),
                          "an error line does not name the file and a line of it", line);
        ts::fuzz::require(line.rfind(threw, 0) != 0, "the check threw", line);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::vector<std::string> sceneErrors = ts::validateSceneContent(gameKinds(), text, kSceneFile);
    checkErrorLines(sceneErrors, kSceneFile, text);

    ts::ContentCatalog catalog;
    std::vector<std::string> listErrors;
    bool read = catalog.read(text, kBuildListFile, listErrors);
    ts::fuzz::require(read == listErrors.empty(), "read() and its error lines disagree",
                      ts::joinLines(listErrors));
    checkErrorLines(listErrors, kBuildListFile, text);
    return 0;
}
