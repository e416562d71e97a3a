// Fuzzes the store file reader: the text parser on every input, and the store opening the same
// bytes as its file. A damaged file must be reported in one line naming the file and the line
// (or a whole-file reason), kept aside byte for byte, and replaced by a clean file of what was
// recovered; a clean file must read back to the same entries once formatted again.
#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_format.h"

namespace {

namespace fs = std::filesystem;

// Reasons about the whole file, which name no line.
constexpr std::string_view kWholeFileProblems[] = {"file is empty",
                                                   "file is filled with zero bytes"};

std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// "line N: ..." with N within `text`, or a whole-file reason.
bool namesALine(const std::string& problem, std::string_view text) {
    for (std::string_view whole : kWholeFileProblems)
        if (problem == whole) return true;
    std::optional<std::size_t> line = ts::fuzz::numberAfter(problem, "line ");
    return line && *line >= 1 && *line <= ts::fuzz::lineCount(text);
}

// A directory of its own on a memory filesystem when there is one: the store syncs every write.
const fs::path& storeDirectory() {
    static const fs::path dir = [] {
        fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        std::string pattern = (base / "trackside-fuzz-store-XXXXXX").string();
        ts::fuzz::require(::mkdtemp(pattern.data()) != nullptr, "mkdtemp failed", pattern);
        return fs::path(pattern);
    }();
    return dir;
}

void checkParser(std::string_view text) {
    ts::StoreParseResult parsed = ts::parseStoreText(text);
    if (!parsed.problem.empty()) {
        ts::fuzz::require(namesALine(parsed.problem, text), "a problem names no line of the file",
                          parsed.problem);
    }
    // Whatever was recovered formats to a file that reads back clean and the same.
    ts::StoreParseResult again =
        ts::parseStoreText(ts::formatStoreText(parsed.entries, parsed.unverified));
    ts::fuzz::require(again.problem.empty(), "a formatted file does not read back clean",
                      again.problem);
    ts::fuzz::require(again.entries == parsed.entries, "a formatted file reads back different");
    ts::fuzz::require(again.unverified == parsed.unverified,
                      "a formatted file reads back with other entries unverified");
}

void checkStoreOnFile(std::string_view text) {
    const fs::path& dir = storeDirectory();
    std::error_code ignored;
    for (const auto& entry : fs::directory_iterator(dir, ignored))
        fs::remove(entry.path(), ignored);
    const fs::path file = dir / "store.txt";
    std::ofstream(file, std::ios::binary)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    std::vector<std::string> log;
    auto collect = [&log](const std::string& line) { log.push_back(line); };
    std::vector<std::pair<std::string, int>> entries;
    {
        ts::KeyValueStore store(dir, collect);
        entries = store.entries();
    }
    ts::StoreParseResult parsed =
        ts::parseStoreText(text.substr(0, ts::KeyValueStore::kMaxFileBytes));
    const bool damaged = !parsed.problem.empty() || text.size() > ts::KeyValueStore::kMaxFileBytes;
    if (!damaged) {
        ts::fuzz::require(log.empty(), "a clean file was reported", log.empty() ? "" : log[0]);
        ts::fuzz::require(readBytes(file) == text, "a clean file was changed by opening it");
        return;
    }
    ts::fuzz::require(log.size() == 1, "a damaged file was not reported in exactly one line",
                      std::to_string(log.size()) + " lines");
    const std::string& line = log[0];
    ts::fuzz::require(line.rfind(file.string() + ": store file is corrupt (", 0) == 0,
                      "the report does not name the file", line);
    ts::fuzz::require(readBytes(dir / "store.txt.bad-1") == text,
                      "the damaged file was not kept aside byte for byte", line);

    // The next start reads the recovered entries from a clean file.
    log.clear();
    ts::KeyValueStore reopened(dir, collect);
    ts::fuzz::require(log.empty(), "the file written after recovery is damaged",
                      log.empty() ? "" : log[0]);
    ts::fuzz::require(reopened.entries() == entries, "recovered entries were not saved");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    checkParser(text);
    checkStoreOnFile(text);
    return 0;
}
