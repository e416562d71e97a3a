// A store on a filesystem that refuses writes, a full one or one mounted read-only: each failed
// write returns false and is logged once, the file on disk stays byte-identical, the value is
// kept in memory, and once writes work again the next one saves everything. The filesystems are
// small tmpfs mounts; where mounting is not allowed the test is skipped.
#include <gtest/gtest.h>
#include <sys/mount.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/trackside_main.h"
#include "platform/store/key_value_store.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

constexpr const char* kMountSize = "size=64k";

enum class Refusal { DiskFull, ReadOnly };

struct RefusalCase {
    const char* name;
    Refusal refusal;
    const char* errnoText;
};

void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreRefusedWriteTest : public ::testing::TestWithParam<RefusalCase> {
  protected:
    void SetUp() override {
        mountPoint_ = root_.path() / "mnt";
        fs::create_directory(mountPoint_);
        if (::mount("tmpfs", mountPoint_.c_str(), "tmpfs", 0, kMountSize) != 0) {
            GTEST_SKIP() << "cannot mount a tmpfs here (" << std::strerror(errno) << ")";
        }
        mounted_ = true;
        dir_ = mountPoint_ / "progress";
    }
    void TearDown() override {
        if (mounted_) ::umount2(mountPoint_.c_str(), MNT_DETACH);
    }

    // Makes the filesystem refuse writes: fills it up or remounts it read-only.
    void refuse(Refusal refusal) {
        if (refusal == Refusal::ReadOnly) {
            ASSERT_EQ(
                ::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT | MS_RDONLY, kMountSize),
                0)
                << std::strerror(errno);
            return;
        }
        std::ofstream filler(filler_, std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
            filler.flush();
        }
    }
    // Lets writes through again.
    void allow(Refusal refusal) {
        if (refusal == Refusal::ReadOnly) {
            ASSERT_EQ(::mount(nullptr, mountPoint_.c_str(), nullptr, MS_REMOUNT, kMountSize), 0)
                << std::strerror(errno);
            return;
        }
        fs::remove(filler_);
    }

    KeyValueStore open() {
        return KeyValueStore(dir_, [this](const std::string& line) { log_.push_back(line); });
    }

    test::TempDir root_{"trackside-refused"};
    fs::path mountPoint_;
    fs::path dir_;
    fs::path filler_ = root_.path() / "mnt" / "filler";
    bool mounted_ = false;
    std::vector<std::string> log_;
};

TEST_P(StoreRefusedWriteTest, FailedWriteIsLoggedOnceAndLeavesTheFileAsItWas) {
    const RefusalCase& c = GetParam();
    std::optional<KeyValueStore> store = open();
    ASSERT_TRUE(store->setInt("l1", 1));
    ASSERT_TRUE(store->setInt("l2", 1));
    const fs::path file = store->filePath();
    const std::string before = test::readBytes(file);
    ASSERT_FALSE(before.empty());
    refuse(c.refusal);

    EXPECT_FALSE(store->setInt("l3", 1));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind(file.string() + ": not saved (", 0), 0u) << log_[0];
    EXPECT_NE(log_[0].find(c.errnoText), std::string::npos) << log_[0];
    EXPECT_EQ(test::readBytes(file), before);
    for (const auto& entry : fs::directory_iterator(dir_)) {
        EXPECT_TRUE(entry.path() == file || entry.path().filename() == "store.lock")
            << "left behind: " << entry.path();
    }

    // The game goes on: the value is held, and every further failed write is one more line.
    EXPECT_EQ(store->getInt("l3", 0), 1);
    EXPECT_FALSE(store->setInt("l4", 1));
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_EQ(test::readBytes(file), before);

    allow(c.refusal);
    EXPECT_TRUE(store->setInt("l5", 1));
    log_.clear();
    store.reset();  // the save folder's lock goes with it
    EXPECT_EQ(open().entries(), (std::vector<std::pair<std::string, int>>{
                                    {"l1", 1}, {"l2", 1}, {"l3", 1}, {"l4", 1}, {"l5", 1}}));
    EXPECT_TRUE(log_.empty());
}

// A damaged store on a file system that refuses writes: the store opens with what it can read,
// the failure is logged, and the damaged bytes are still in store.txt, where the next start
// recovers them again.
TEST_P(StoreRefusedWriteTest, DamagedStoreThatCannotBeRewrittenStaysInPlace) {
    const RefusalCase& c = GetParam();
    fs::create_directory(dir_);
    const std::string damaged = "trackside-store 1\nl1 1\nl2 1\nend 2 00000000\n";
    test::writeBytes(dir_ / "store.txt", damaged);
    refuse(c.refusal);
    {
        KeyValueStore store = open();
        EXPECT_EQ(store.getInt("l2", 0), 1);
    }
    std::string log;
    for (const std::string& line : log_) log += line + "\n";
    EXPECT_NE(log.find(dir_.string() + "/store.txt: store file is corrupt (line 4: checksum"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(c.errnoText), std::string::npos) << log;
    EXPECT_EQ(test::readBytes(dir_ / "store.txt"), damaged);
    allow(c.refusal);
}

// The game refuses at start a store folder where nothing can be saved, in one line, rather than
// play a whole session whose saves all fail.
TEST_P(StoreRefusedWriteTest, GameRefusesAStoreWhereNothingCanBeSaved) {
    const RefusalCase& c = GetParam();
    fs::create_directory(dir_);
    refuse(c.refusal);
    std::ostringstream out, err;
    ProgramEnvironment env{"", TRACKSIDE_SOURCE_DIR "/content", &out, &err};
    int status = runProgram({"run", "--content", TRACKSIDE_SOURCE_DIR "/content/demo", "--store",
                             dir_.string(), "--seconds", "1", "--no-ads"},
                            env);
    allow(c.refusal);
    EXPECT_EQ(status, 2);
    EXPECT_EQ(err.str(), "trackside: --store: nothing can be saved in " + dir_.string() + " (" +
                             c.errnoText + ")\n");
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StoreRefusedWriteTest,
    ::testing::Values(RefusalCase{"DiskFull", Refusal::DiskFull, "No space left on device"},
                      RefusalCase{"ReadOnly", Refusal::ReadOnly, "Read-only file system"}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ts
