// A save must survive a power cut, not only a killed process. The store's file-system calls for
// a save (and for the recovery of a damaged file) are recorded, every state a crash part-way
// through them could leave on disk is built (see crash_states.h), and the next start must read
// each one back as the old progress or the new, never less.
#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "platform/store/file_calls.h"
#include "platform/store/key_value_store.h"
#include "platform/store/store_format.h"
#include "reliability/crash_states.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Records the store's calls while it lives.
class Recorder {
  public:
    Recorder() {
        setFileCallObserver([this](const FileCall& call) { calls_.push_back(call); });
    }
    ~Recorder() { setFileCallObserver({}); }
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;
    const std::vector<FileCall>& calls() const { return calls_; }

  private:
    std::vector<FileCall> calls_;
};

std::string validStore(const StoreEntries& entries) {
    return formatStoreText(entries);
}

// What the next start reads from `state`.
StoreEntries readBack(const fs::path& folder, const test::FolderState& state) {
    test::materialize(folder, state);
    KeyValueStore store(folder, [](const std::string&) {});
    std::vector<std::pair<std::string, int>> entries = store.entries();
    return {entries.begin(), entries.end()};
}

std::string describe(const test::FolderState& state) {
    std::string text;
    for (const auto& [name, content] : state) {
        text += "\n  " + name + ": " + std::to_string(content.size()) + " bytes";
    }
    return text;
}

struct PowerLossCase {
    const char* name;
    test::FolderState initial;  // the save folder before
    bool recordOpening;         // record the store's opening (a recovery), not a later save
    StoreEntries before;        // the progress before the calls
    StoreEntries after;         // the progress once they are done
};

void PrintTo(const PowerLossCase& c, std::ostream* os) {
    *os << c.name;
}

class PowerLossTest : public ::testing::TestWithParam<PowerLossCase> {};

TEST_P(PowerLossTest, EveryCrashStateReadsBackAsTheOldOrTheNewProgress) {
    const PowerLossCase& c = GetParam();
    test::TempDir root("trackside-power-loss");
    const fs::path folder = root.path() / "save";
    test::materialize(folder, c.initial);

    std::vector<FileCall> calls;
    {
        std::optional<Recorder> recorder;
        if (c.recordOpening) recorder.emplace();
        KeyValueStore store(folder, [](const std::string&) {});
        if (!c.recordOpening) {
            recorder.emplace();
            ASSERT_TRUE(store.setInt("l3", 1));
        }
        calls = recorder->calls();
    }
    ASSERT_FALSE(calls.empty());

    test::CrashStates crash = test::crashStates(c.initial, calls);
    int failures = 0;
    for (const test::FolderState& state : crash.states) {
        StoreEntries read = readBack(root.path() / "after", state);
        if (read != c.before && read != c.after && ++failures <= 3) {
            ADD_FAILURE() << "a crash leaves a folder that reads back as " << read.size()
                          << " entries:" << describe(state);
        }
    }
    std::cout << c.name << ": " << calls.size() << " file-system calls, " << crash.examined
              << " crash states (" << crash.states.size() << " distinct), " << failures
              << " read back as neither the old nor the new progress\n";
}

const StoreEntries kTwo = {{"l1", 1}, {"l2", 1}};
const StoreEntries kThree = {{"l1", 1}, {"l2", 1}, {"l3", 1}};

std::string withBadChecksum() {
    std::string text = validStore(kTwo);
    text[text.size() - 2] = text[text.size() - 2] == '0' ? '1' : '0';
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    Saves, PowerLossTest,
    ::testing::Values(
        PowerLossCase{"FirstSave", {}, false, {}, {{"l3", 1}}},
        PowerLossCase{"SaveOverProgress", {{"store.txt", validStore(kTwo)}}, false, kTwo, kThree},
        PowerLossCase{"SaveNextToKeptAsideFiles",
                      {{"store.txt", validStore(kTwo)}, {"store.txt.bad-1", "old damage"}},
                      false,
                      kTwo,
                      kThree},
        PowerLossCase{
            "RecoveryFromAChecksumFailure", {{"store.txt", withBadChecksum()}}, true, kTwo, kTwo},
        PowerLossCase{"RecoveryFromATruncatedFile",
                      {{"store.txt", "trackside-store 1\nl1 1\nl2 1\nl3"}},
                      true,
                      kTwo,
                      kTwo}),
    [](const ::testing::TestParamInfo<PowerLossCase>& row) { return row.param.name; });

// The checker must catch the classic mistakes, or its passing says nothing.
TEST(CrashStatesTest, CatchesSavesThatAreNotCrashSafe) {
    test::TempDir root("trackside-power-loss");
    const std::string dir = (root.path() / "save").string();
    const test::FolderState initial = {{"store.txt", validStore(kTwo)}};
    using K = FileCall::Kind;
    struct Unsafe {
        const char* name;
        std::vector<FileCall> calls;
    };
    const std::vector<Unsafe> unsafe = {
        {"rewrite in place",
         {{K::Create, dir + "/store.txt", {}, {}},
          {K::Write, dir + "/store.txt", {}, validStore(kThree)},
          {K::Sync, dir + "/store.txt", {}, {}}}},
        {"rename before the data is synced",
         {{K::Create, dir + "/t", {}, {}},
          {K::Write, dir + "/t", {}, validStore(kThree)},
          {K::Rename, dir + "/t", dir + "/store.txt", {}},
          {K::SyncDirectory, dir, {}, {}}}},
        {"move aside before the replacement is written",
         {{K::Rename, dir + "/store.txt", dir + "/store.txt.bad-1", {}},
          {K::SyncDirectory, dir, {}, {}},
          {K::Create, dir + "/t", {}, {}},
          {K::Write, dir + "/t", {}, validStore(kThree)},
          {K::Sync, dir + "/t", {}, {}},
          {K::Rename, dir + "/t", dir + "/store.txt", {}},
          {K::SyncDirectory, dir, {}, {}}}},
    };
    for (const Unsafe& u : unsafe) {
        SCOPED_TRACE(u.name);
        bool caught = false;
        for (const test::FolderState& state : test::crashStates(initial, u.calls).states) {
            StoreEntries read = readBack(root.path() / "after", state);
            caught = caught || (read != kTwo && read != kThree);
        }
        EXPECT_TRUE(caught);
    }
}

}  // namespace
}  // namespace ts
