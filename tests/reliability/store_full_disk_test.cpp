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
    KeyValueStore store = open();
    ASSERT_TRUE(store.setInt("l1", 1));
    ASSERT_TRUE(store.setInt("l2", 1));
    const fs::path file = store.filePath();
    const std::string before = test::readBytes(file);
    ASSERT_FALSE(before.empty());
    refuse(c.refusal);

    EXPECT_FALSE(store.setInt("l3", 1));
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_EQ(log_[0].rfind(file.string() + ": not saved (", 0), 0u) << log_[0];
    EXPECT_NE(log_[0].find(c.errnoText), std::string::npos) << log_[0];
    EXPECT_EQ(test::readBytes(file), before);
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_EQ(entry.path(), file) << "left behind: " << entry.path();

    // The game goes on: the value is held, and every further failed write is one more line.
    EXPECT_EQ(store.getInt("l3", 0), 1);
    EXPECT_FALSE(store.setInt("l4", 1));
    EXPECT_EQ(log_.size(), 2u);
    EXPECT_EQ(test::readBytes(file), before);

    allow(c.refusal);
    EXPECT_TRUE(store.setInt("l5", 1));
    log_.clear();
    EXPECT_EQ(open().entries(), (std::vector<std::pair<std::string, int>>{
                                    {"l1", 1}, {"l2", 1}, {"l3", 1}, {"l4", 1}, {"l5", 1}}));
    EXPECT_TRUE(log_.empty());
}

// The game starts on a full disk with a damaged store: the damaged file is kept aside, the save
// of what was recovered fails, both are logged, and the run completes.
TEST_P(StoreRefusedWriteTest, GameStartsWithADamagedStoreItCannotRewrite) {
    const RefusalCase& c = GetParam();
    fs::create_directory(dir_);
    const std::string damaged = "trackside-store 1\nl1 1\nl2 1\nend 2 00000000\n";
    test::writeBytes(dir_ / "store.txt", damaged);
    refuse(c.refusal);
    std::ostringstream out, err;
    const std::string store = dir_.string();
    ProgramEnvironment env{"", TRACKSIDE_SOURCE_DIR "/content", &out, &err};
    int status = runProgram({"run", "--content", TRACKSIDE_SOURCE_DIR "/content/demo", "--store",
                             store, "--seconds", "1", "--no-ads"},
                            env);
    EXPECT_EQ(status, 0) << err.str();
    const std::string log = out.str() + err.str();
    EXPECT_NE(log.find(dir_.string() + "/store.txt: store file is corrupt (line 4: checksum"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find(c.errnoText), std::string::npos) << log;
    // A full disk still allows the rename that keeps the file aside; a read-only one leaves it
    // where it was. Either way the damaged bytes are all still there.
    const fs::path keptAside =
        c.refusal == Refusal::DiskFull ? dir_ / "store.txt.bad-1" : dir_ / "store.txt";
    EXPECT_EQ(test::readBytes(keptAside), damaged);
    allow(c.refusal);
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, StoreRefusedWriteTest,
    ::testing::Values(RefusalCase{"DiskFull", Refusal::DiskFull, "No space left on device"},
                      RefusalCase{"ReadOnly", Refusal::ReadOnly, "Read-only file system"}),
    [](const ::testing::TestParamInfo<RefusalCase>& row) { return row.param.name; });

}  // namespace
}  // namespace ts
