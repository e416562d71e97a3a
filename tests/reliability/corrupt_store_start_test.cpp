// The game starts on a damaged store file: the run completes, one log line names the file and
// what is wrong with it, the damaged file is kept aside byte for byte, and the entries that could
// be read are kept in a fresh, clean file.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/trackside_main.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_format.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

std::string storeText(const Entries& entries) {
    return formatStoreText(StoreEntries(entries.begin(), entries.end()));
}

std::string randomBytes(std::size_t count) {
    // The C++ standard fixes the sequence std::mt19937 gives for a seed, so the bytes also agree
    // between platforms. Only the low 8 bits of each draw are kept.
    std::mt19937 random(777);  // fixed: the same bytes on every run
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(random() & 0xFFu);
    return bytes;
}

const Entries kProgress = {{"l1", 1}, {"l2", 1}, {"l3", 1}, {"l4", 1}};

// `recovered` is compared with the whole reopened store, so an entry too many fails a case just as
// a missing one does.
struct DamageCase {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the log line
    Entries recovered;
};

// GoogleTest finds this by argument-dependent lookup. Without it a case would be printed as a dump
// of the object's raw bytes.
void PrintTo(const DamageCase& c, std::ostream* os) {
    *os << c.name;
}

std::vector<std::string> linesWith(const std::string& text, const std::string& part) {
    std::vector<std::string> found;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.find(part) != std::string::npos) found.push_back(line);
    return found;
}

class CorruptStoreAtStartTest : public ::testing::TestWithParam<DamageCase> {};

TEST_P(CorruptStoreAtStartTest, GameRunsLogsOnceKeepsTheFileAsideAndKeepsReadableKeys) {
    const DamageCase& c = GetParam();
    test::TempDir dir("trackside-corrupt-start");
    const fs::path file = dir.path() / "store.txt";
    test::writeBytes(file, c.bytes);

    std::ostringstream out, err;
    ProgramEnvironment env{"", TRACKSIDE_SOURCE_DIR "/content", &out, &err};
    const std::string store = dir.path().string();
    int status = runProgram({"run", "--content", TRACKSIDE_SOURCE_DIR "/content/demo", "--store",
                             store, "--seconds", "1"},
                            env);

    EXPECT_EQ(status, 0) << err.str();
    std::vector<std::string> lines = linesWith(out.str() + err.str(), "store.txt");
    // An ASSERT, because the checks below index lines[0].
    ASSERT_EQ(lines.size(), 1u) << out.str() << err.str();
    EXPECT_NE(lines[0].find(file.string() + ": store file is corrupt ("), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("kept aside as " + file.string() + ".bad-1"), std::string::npos)
        << lines[0];
    EXPECT_EQ(test::readBytes(file.string() + ".bad-1"), c.bytes);

    std::vector<std::string> log;
    // Opening the folder again shows what the run left on disk: a store that loads without a log
    // line. log.front() is evaluated only when the expectation fails, so it is not called on an
    // empty vector.
    KeyValueStore reopened(dir.path(), [&log](const std::string& line) { log.push_back(line); });
    EXPECT_TRUE(log.empty()) << log.front();
    EXPECT_EQ(reopened.entries(), c.recovered);
}

std::string truncatedMidLine() {
    std::string text = storeText(kProgress);
    return text.substr(0, text.find("l4 1") + 2);
}

std::string withHugeValues() {
    return "trackside-store 1\nl1 1\nl2 2147483648\nl3 -99999999999999999999\nl4 1\nend 4 "
           "00000000\n";
}

// HugeFile appends kMaxFileBytes digits to a complete store text, so it passes the limit however
// short that text is, and all of kProgress is still expected back.
INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptStoreAtStartTest,
    ::testing::Values(
        DamageCase{"Truncated", truncatedMidLine(), "line 5: cut off",
                   Entries{{"l1", 1}, {"l2", 1}, {"l3", 1}}},
        DamageCase{"ZeroFilled", std::string(4096, '\0'), "file is filled with zero bytes", {}},
        DamageCase{"RandomBytes", randomBytes(8192), "line 1: bad header", {}},
        DamageCase{"HugeValues", withHugeValues(), "line 3: value out of range",
                   Entries{{"l1", 1}, {"l4", 1}}},
        DamageCase{"HugeFile",
                   storeText(kProgress) + std::string(KeyValueStore::kMaxFileBytes, '9'),
                   "larger than 1048576 bytes", kProgress}),
    [](const ::testing::TestParamInfo<DamageCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ts
