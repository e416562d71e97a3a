/*
 * Runs KeyValueStore against real files in a temporary directory and checks what it returns, what
 * it logs and the bytes it leaves on disk. The main fixture opens stores whose log lines land in
 * one shared vector, which tests clear before the part they count. A store that finds its folder
 * held by another does not save, so tests that reopen a folder first end the earlier store, unless
 * that conflict is their subject. Two parameterised suites cover damaged files on loading and
 * failures during saving; the last fixture changes environment variables to check the default
 * directory.
 */
#include "platform/store/key_value_store.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "platform/store/crc32.h"
#include "platform/store/store_format.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
using Entries = std::vector<std::pair<std::string, int>>;

// Binary mode keeps carriage returns and zero bytes as they are. A file that cannot be opened
// reads as an empty string, not as an error.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary) << bytes;
}

constexpr const char* kHeader = "trackside-store 1\n";

// A well-formed file around `body` (entry lines, each ending in a newline).
std::string validFile(const std::string& body) {
    // The end line holds the number of newlines in body and the checksum of body alone, without
    // the header. Bad or blank lines count too, so a table row can damage one line and still have
    // a matching count and checksum. The longest trailer, with a 20-digit count, takes 34
    // characters and fits the buffer.
    char trailer[48];
    std::snprintf(trailer, sizeof trailer, "end %zu %08x\n",
                  static_cast<std::size_t>(std::count(body.begin(), body.end(), '\n')),
                  crc32(body));
    return kHeader + body + trailer;
}

std::string randomBytes(std::size_t count) {
    std::mt19937 engine(12345);  // fixed seed: the same bytes on every run
    std::string bytes(count, '\0');
    for (char& byte : bytes) byte = static_cast<char>(engine() & 0xFFu);
    return bytes;
}

// Gives a test its own directory and log. Stores are handed a callback that captures this fixture,
// so they must not outlive the test; the tests hold them as locals or temporaries.
class KeyValueStoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "trackside-store-XXXXXX").string();
        // mkdtemp writes the chosen name over the six X characters, so it needs a writable buffer,
        // and dir_ can be taken from pattern only afterwards. If it fails, ASSERT ends SetUp and
        // the test body does not run.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // If a test ends with the directory still read-only, its entries could not be removed;
        // write permission therefore comes back first.
        fs::permissions(dir_, fs::perms::owner_all, ignored);
        fs::remove_all(dir_, ignored);
    }

    KeyValueStore open(const fs::path& directory) {
        return KeyValueStore(directory, [this](const std::string& line) { log_.push_back(line); });
    }
    KeyValueStore open() { return open(dir_); }
    fs::path storeFile() const { return dir_ / "store.txt"; }

    fs::path dir_;
    std::vector<std::string> log_;
};

TEST_F(KeyValueStoreTest, MissingFileIsAnEmptyStoreAndAbsentKeysGiveTheDefault) {
    KeyValueStore store = open(dir_ / "missing");
    EXPECT_TRUE(store.entries().empty());
    EXPECT_FALSE(store.hasKey("l1"));
    EXPECT_EQ(store.getInt("l1", 7), 7);
    ASSERT_TRUE(store.setInt("l1", 1));
    EXPECT_EQ(store.getInt("l2", -3), -3);
    EXPECT_TRUE(log_.empty());
}

TEST_F(KeyValueStoreTest, VersionChangesWithEveryChangeOfAValueAndOnlyThen) {
    KeyValueStore store = open();
    const std::uint64_t opened = store.version();
    EXPECT_EQ(store.getInt("l1", 0), 0);
    EXPECT_FALSE(store.hasKey("l1"));
    EXPECT_FALSE(store.setInt("bad key", 1));
    EXPECT_EQ(store.version(), opened) << "reads and refused keys change nothing";
    ASSERT_TRUE(store.setInt("l1", 1));
    const std::uint64_t set = store.version();
    EXPECT_NE(set, opened);
    ASSERT_TRUE(store.setInt("l1", 1));
    EXPECT_EQ(store.version(), set) << "the same value again";
    ASSERT_TRUE(store.setInt("l1", 2));
    EXPECT_NE(store.version(), set);
    KeyValueStore other = open(dir_ / "other");
    // Compared with both versions of the first store: counters that started from the same number
    // in each store would collide with opened.
    EXPECT_NE(other.version(), opened) << "no two stores share a version";
    EXPECT_NE(other.version(), store.version());
}

TEST_F(KeyValueStoreTest, RoundTripsAcrossReopenInTheTextFormat) {
    fs::path nested = dir_ / "not" / "yet";  // created by the first write
    {
        // The block ends this store before the folder is opened again below; while it lived, the
        // second one would log a line and not save.
        KeyValueStore store = open(nested);
        EXPECT_TRUE(store.setInt("l3", 2));
        EXPECT_TRUE(store.setInt("l1", 1));
        EXPECT_TRUE(store.setInt("l3", 7));
        EXPECT_TRUE(store.setInt("max", INT_MAX));
        EXPECT_TRUE(store.setInt("min", INT_MIN));
        EXPECT_TRUE(store.setInt("end", 3));  // same first word as the end line
        EXPECT_EQ(store.filePath(), nested / "store.txt");
    }
    // Keys are written in sorted order, not in the order they were set, and l3 appears once with
    // its last value. The end line counts five entries although there were six calls.
    EXPECT_EQ(readBytes(nested / "store.txt"),
              "trackside-store 1\nend 3\nl1 1\nl3 7\nmax 2147483647\nmin -2147483648\n"
              "end 5 61e73805\n");

    KeyValueStore reopened = open(nested);
    EXPECT_EQ(reopened.entries(),
              (Entries{{"end", 3}, {"l1", 1}, {"l3", 7}, {"max", INT_MAX}, {"min", INT_MIN}}));
    EXPECT_TRUE(log_.empty());
}

TEST_F(KeyValueStoreTest, RefusesInvalidKeysWithOneLogLine) {
    const std::string longest(64, 'k');
    // The explicit length in std::string("l1\0", 3) keeps the zero byte; without it the key would
    // be the valid "l1". Besides the character rules, 64 characters is the longest accepted key
    // and 65 are refused.
    for (const std::string& key :
         {std::string(), longest + "k", std::string("a b"), std::string("l1\n"), std::string("a/b"),
          std::string("\xc3\xa4"), std::string("l1\0", 3)}) {
        SCOPED_TRACE(testing::PrintToString(key));
        log_.clear();
        KeyValueStore store = open();
        EXPECT_FALSE(store.setInt(key, 1));
        EXPECT_FALSE(store.hasKey(key));
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find(storeFile().string()), std::string::npos) << log_[0];
        EXPECT_FALSE(fs::exists(storeFile()));
    }
    KeyValueStore store = open();
    EXPECT_TRUE(store.setInt(longest, 1));
    EXPECT_TRUE(store.setInt("Az09_.-", 1));
}

struct CorruptFileCase {
    const char* name;
    std::string bytes;
    const char* reason;  // part of the log line
    Entries recovered;
};

void PrintTo(const CorruptFileCase& c, std::ostream* os) {
    *os << c.name;
}

class CorruptStoreFileTest : public KeyValueStoreTest,
                             public ::testing::WithParamInterface<CorruptFileCase> {};

TEST_P(CorruptStoreFileTest, LogsOnceKeepsTheFileAsideAndRecoversGoodLines) {
    const CorruptFileCase& c = GetParam();
    writeBytes(storeFile(), c.bytes);

    // Damage is dealt with while the store is constructed, so the file has to be written first.
    // The optional lets reset() end the store later in the test body.
    std::optional<KeyValueStore> store = open();

    ASSERT_EQ(log_.size(), 1u);
    fs::path keptAside = dir_ / "store.txt.bad-1";
    EXPECT_NE(log_[0].find(storeFile().string() + ": store file is corrupt"), std::string::npos)
        << log_[0];
    EXPECT_NE(log_[0].find(c.reason), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("kept aside as " + keptAside.string()), std::string::npos) << log_[0];
    EXPECT_EQ(readBytes(keptAside), c.bytes);
    EXPECT_EQ(store->entries(), c.recovered);
    // No checksum vouches for them: they are all named in the line, and stay marked in the file.
    for (const auto& [key, value] : c.recovered) {
        EXPECT_NE(log_[0].find(key), std::string::npos) << key << ": " << log_[0];
        EXPECT_EQ(store->unverifiedKeys().count(key), 1u) << key;
    }
    // Gives up the folder, so the store opened next is not treated as a second game.
    store.reset();

    // The recovered entries were saved to a good file straight away.
    log_.clear();
    EXPECT_EQ(open().entries(), c.recovered);
    // A streamed message is evaluated only when the check fails, and then log_ has a line to
    // index.
    EXPECT_TRUE(log_.empty()) << log_[0];
}

// Rows built with validFile start from a matching count and checksum, so the bad line itself is
// what must be noticed: in HugeValue, 99999999999 is above INT_MAX and only l2 is lost. Recovery
// continues past bad lines, past the end line and after a bad header. For a duplicate key the
// first value stays, l1 1 rather than l1 5. The last row adds 2 MiB, twice the limit of 1048576
// bytes, and still expects the entry in front.
INSTANTIATE_TEST_SUITE_P(
    Damage, CorruptStoreFileTest,
    ::testing::Values(
        CorruptFileCase{"Empty", "", "file is empty", {}},
        CorruptFileCase{"TruncatedMidLine",
                        std::string(kHeader) + "l1 1\nl2 1\nl3",
                        "line 4: cut off",
                        {{"l1", 1}, {"l2", 1}}},
        CorruptFileCase{"TruncatedBeforeEndLine",
                        std::string(kHeader) + "l1 1\nl2 1\n",
                        "missing end line",
                        {{"l1", 1}, {"l2", 1}}},
        CorruptFileCase{"ZeroFilled", std::string(4096, '\0'), "zero bytes", {}},
        CorruptFileCase{"ZeroFilledTail",
                        std::string(kHeader) + "l1 1\n" + std::string(512, '\0'),
                        "line 3: cut off",
                        {{"l1", 1}}},
        CorruptFileCase{"RandomBytes", randomBytes(4096), "line 1: bad header", {}},
        CorruptFileCase{"HugeValue",
                        validFile("l1 1\nl2 99999999999\nl3 1\n"),
                        "line 3: value out of range",
                        {{"l1", 1}, {"l3", 1}}},
        CorruptFileCase{"BadHeader",
                        "trackside-stpre 1\nl1 1\nend 1 00000000\n",
                        "line 1: bad header",
                        {{"l1", 1}}},
        CorruptFileCase{"ChecksumMismatch",
                        std::string(kHeader) + "l1 1\nl3 1\nend 2 00000000\n",
                        "checksum mismatch",
                        {{"l1", 1}, {"l3", 1}}},
        CorruptFileCase{"EntryCountMismatch",
                        std::string(kHeader) + "l1 1\nend 2 00000000\n",
                        "line 3: end line counts 2",
                        {{"l1", 1}}},
        CorruptFileCase{"BadLinesAmongGoodOnes",
                        validFile("l1 1\nl 2 1\n\nl3 x\nb@d 1\nl4 -1\n"),
                        "line 3: expected",
                        {{"l1", 1}, {"l4", -1}}},
        CorruptFileCase{
            "DuplicateKey", validFile("l1 1\nl1 5\n"), "line 3: duplicate key l1", {{"l1", 1}}},
        CorruptFileCase{"TextAfterEndLine",
                        validFile("l1 1\n") + "l2 1\n",
                        "line 4: text after the end line",
                        {{"l1", 1}, {"l2", 1}}},
        CorruptFileCase{"LargerThanTheReadLimit",
                        std::string(kHeader) + "l1 1\n" + std::string(2 * 1024 * 1024, 'x'),
                        "larger than 1048576 bytes",
                        {{"l1", 1}}}),
    [](const ::testing::TestParamInfo<CorruptFileCase>& row) { return row.param.name; });

TEST_F(KeyValueStoreTest, KeepsAsideUnderAFreshNameWithoutReplacingEarlierOnes) {
    writeBytes(dir_ / "store.txt.bad-1", "first");
    writeBytes(dir_ / "store.txt.bad-2", "second");
    writeBytes(storeFile(), "garbage\n");

    // The temporary store is gone at the end of the statement, which is enough: moving the bad
    // file happens on opening. With bad-1 and bad-2 taken, the next free number is 3.
    open();

    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("store.txt.bad-3"), std::string::npos) << log_[0];
    EXPECT_EQ(readBytes(dir_ / "store.txt.bad-1"), "first");
    EXPECT_EQ(readBytes(dir_ / "store.txt.bad-2"), "second");
    EXPECT_EQ(readBytes(dir_ / "store.txt.bad-3"), "garbage\n");
}

TEST_F(KeyValueStoreTest, WriteAfterRecoveryProducesAGoodFile) {
    writeBytes(storeFile(), std::string(kHeader) + "l1 1\nl2 1\nend 2 00000000\n");
    {
        KeyValueStore store = open();
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_TRUE(store.setInt("l3", 1));
    }
    // l3 is the game's own; l1 and l2 stay unverified until it sets them again.
    EXPECT_EQ(readBytes(storeFile()), validFile("l1 1 unverified\nl2 1 unverified\nl3 1\n"));
    log_.clear();
    EXPECT_EQ(open().entries(), (Entries{{"l1", 1}, {"l2", 1}, {"l3", 1}}));
    EXPECT_TRUE(log_.empty());
}

TEST_F(KeyValueStoreTest, ReadsAFileWithWindowsLineEndings) {
    std::string text = validFile("l1 1\nl2 3\n");
    std::string crlf;
    // Carriage returns are added after validFile has computed the checksum over plain newlines.
    // The file still has to load without a log line, so the reader must leave them out of the
    // checksum.
    for (char c : text) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    writeBytes(storeFile(), crlf);
    EXPECT_EQ(open().entries(), (Entries{{"l1", 1}, {"l2", 3}}));
    EXPECT_TRUE(log_.empty()) << log_[0];
    EXPECT_EQ(readBytes(storeFile()), crlf);  // reading leaves it as it is
}

// A flipped bit fails the checksum: the entries are still read, but marked unverified in the
// rewritten file, so that a later start does not take them for verified ones.
TEST_F(KeyValueStoreTest, ChecksumFailureIsNeverTurnedIntoAVerifiedFile) {
    std::string text = validFile("l1 1\nl2 1\n");
    // Offset 3 is the digit after "l2 ". The line stays well-formed and the end line keeps the old
    // checksum, which is the sole sign of damage.
    text[text.find("l2 1") + 3] = '3';  // "l2 1" becomes "l2 3"
    writeBytes(storeFile(), text);
    {
        KeyValueStore store = open();
        ASSERT_EQ(log_.size(), 1u);
        EXPECT_NE(log_[0].find("checksum mismatch"), std::string::npos) << log_[0];
        EXPECT_NE(log_[0].find("2 entries recovered, unverified: l1, l2"), std::string::npos)
            << log_[0];
        EXPECT_EQ(store.getInt("l2", 0), 3);
    }
    log_.clear();
    {
        KeyValueStore reopened = open();
        EXPECT_TRUE(log_.empty()) << log_[0];
        EXPECT_EQ(reopened.unverifiedKeys(), (StoreKeys{"l1", "l2"}));
        EXPECT_EQ(readBytes(dir_ / "store.txt.bad-1"), text);
        // Setting a value again makes it the game's own.
        EXPECT_TRUE(reopened.setInt("l2", 1));
    }
    EXPECT_EQ(open().unverifiedKeys(), (StoreKeys{"l1"}));
}

TEST(StoreFormatTest, UnverifiedMarksRoundTripEvenForAKeyNamedEnd) {
    // Marked as unverified, the key end becomes the line "end 3 unverified", which has three words
    // just like an end line with count 3 and a checksum. The parser must not mix them up.
    const StoreEntries entries = {{"end", 3}, {"l1", 1}, {"l2", -4}};
    const StoreKeys unverified = {"end", "l2"};
    StoreParseResult parsed = parseStoreText(formatStoreText(entries, unverified));
    EXPECT_EQ(parsed.problem, "");
    EXPECT_EQ(parsed.entries, entries);
    EXPECT_EQ(parsed.unverified, unverified);
}

// A game killed in the middle of a save or of its start-up probe leaves its temporary behind. The
// next game to hold the folder removes those and nothing else: not a name that only looks alike,
// not a link, not a second game's files while another holds the lock.
TEST_F(KeyValueStoreTest, HolderOfTheFolderRemovesStaleTemporariesOnly) {
    fs::create_directories(dir_);
    auto touch = [&](const std::string& name) { std::ofstream(dir_ / name) << "x"; };
    // A temporary counts as stale only with digits after its prefix: "store.txt.tmp-" has none and
    // "store.txt.tmp-12a" ends in a letter.
    const std::vector<std::string> stale = {"store.txt.tmp-4242", ".store-probe-17"};
    const std::vector<std::string> kept = {"store.txt.tmp-", "store.txt.tmp-12a", "other.tmp-5",
                                           ".store-probe-x", "store.txt.bad-1"};
    for (const auto& name : stale) touch(name);
    for (const auto& name : kept) touch(name);
    touch("target");
    // The names ending in 99 and 7 fit the stale pattern, but one is a link and the other a
    // directory, so both must stay.
    fs::create_symlink(dir_ / "target", dir_ / "store.txt.tmp-99");
    fs::create_directory(dir_ / "store.txt.tmp-7");

    std::optional<KeyValueStore> first = open();
    ASSERT_TRUE(first->saves());
    for (const auto& name : stale) EXPECT_FALSE(fs::exists(dir_ / name)) << name;
    for (const auto& name : kept) EXPECT_TRUE(fs::exists(dir_ / name)) << name;
    EXPECT_TRUE(fs::is_symlink(dir_ / "store.txt.tmp-99"));
    EXPECT_TRUE(fs::is_directory(dir_ / "store.txt.tmp-7"));

    touch("store.txt.tmp-4243");  // as if the first game were saving right now
    KeyValueStore second = open();
    EXPECT_FALSE(second.saves());
    EXPECT_TRUE(fs::exists(dir_ / "store.txt.tmp-4243"));
}

// Two games on one save folder: the second says so once, reads the progress, and saves nothing,
// so it cannot overwrite the first game's progress with its own stale copy.
TEST_F(KeyValueStoreTest, SecondStoreOnOneFolderReadsButDoesNotSave) {
    // This store must open before second, because the folder belongs to whichever gets it first.
    // It is optional so that it can be ended while second lives on.
    std::optional<KeyValueStore> first = open();
    ASSERT_TRUE(first->setInt("l1", 1));
    KeyValueStore second = open();
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find("another game is using this save folder"), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find("playing without saving"), std::string::npos) << log_[0];
    EXPECT_FALSE(second.saves());
    EXPECT_EQ(second.getInt("l1", 0), 1);

    EXPECT_TRUE(first->setInt("l2", 1));
    EXPECT_FALSE(second.setInt("l3", 1));  // held in memory only, and not logged again
    EXPECT_EQ(second.getInt("l3", 0), 1);
    EXPECT_EQ(log_.size(), 1u);
    // The file is parsed directly, since opening another store here would find the folder in use
    // and add a log line.
    EXPECT_EQ(parseStoreText(readBytes(storeFile())).entries, (StoreEntries{{"l1", 1}, {"l2", 1}}));

    // Once the first game has ended, the next one saves again.
    first.reset();
    log_.clear();
    // second is still alive here, but it never held the folder, so it does not stop this one from
    // saving.
    KeyValueStore third = open();
    EXPECT_TRUE(third.saves());
    EXPECT_TRUE(third.setInt("l3", 1));
    EXPECT_TRUE(log_.empty()) << log_[0];
}

enum class WriteFault { ReadOnlyDirectory, TempNameTakenByDirectory, FileSizeLimit };

struct WriteFailureCase {
    const char* name;
    WriteFault fault;
    const char* errnoText;
};

void PrintTo(const WriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class StoreWriteFailureTest : public KeyValueStoreTest,
                              public ::testing::WithParamInterface<WriteFailureCase> {
  protected:
    // Must equal the temporary name the store uses, its file name plus the process id; only then
    // does a directory placed here block the write.
    fs::path tempName() const { return dir_ / ("store.txt.tmp-" + std::to_string(::getpid())); }

    // Only the store call runs between inject() and undo(): under the size limit even the test
    // framework's own file output could fail.
    void inject(WriteFault fault) {
        switch (fault) {
            case WriteFault::ReadOnlyDirectory:
                fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
                break;
            case WriteFault::TempNameTakenByDirectory:
                fs::create_directory(tempName());
                break;
            case WriteFault::FileSizeLimit:
                ::getrlimit(RLIMIT_FSIZE, &oldLimit_);
                // Exceeding the limit raises SIGXFSZ, which ends the process by default. Ignored,
                // it lets the write fail with an error instead, so this has to come before the
                // limit is lowered.
                oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
                rlimit small = oldLimit_;
                // Even the 18-byte header is longer. Only the soft limit changes, so undo() may
                // raise it again without privileges.
                small.rlim_cur = 16;  // smaller than the file: the write stops part-way
                ::setrlimit(RLIMIT_FSIZE, &small);
                break;
        }
    }
    void undo(WriteFault fault) {
        switch (fault) {
            case WriteFault::ReadOnlyDirectory:
                fs::permissions(dir_, fs::perms::owner_all);
                break;
            case WriteFault::TempNameTakenByDirectory:
                fs::remove(tempName());
                break;
            case WriteFault::FileSizeLimit:
                ::setrlimit(RLIMIT_FSIZE, &oldLimit_);
                // Restored after the limit, so the signal stays ignored for as long as the low
                // limit applies.
                std::signal(SIGXFSZ, oldHandler_);
                break;
        }
    }

    rlimit oldLimit_{};
    void (*oldHandler_)(int) = SIG_DFL;
};

TEST_P(StoreWriteFailureTest, ReturnsFalseLogsOnceAndLeavesTheOldFileIntact) {
    const WriteFailureCase& c = GetParam();
    if (c.fault == WriteFault::ReadOnlyDirectory && ::geteuid() == 0) {
        GTEST_SKIP() << "root ignores directory permissions";
    }
    KeyValueStore store = open();
    ASSERT_TRUE(store.setInt("l1", 1));
    const std::string before = readBytes(storeFile());

    inject(c.fault);
    const bool saved = store.setInt("l2", 1);
    undo(c.fault);

    EXPECT_FALSE(saved);
    ASSERT_EQ(log_.size(), 1u);
    EXPECT_NE(log_[0].find(storeFile().string()), std::string::npos) << log_[0];
    EXPECT_NE(log_[0].find(c.errnoText), std::string::npos) << log_[0];
    EXPECT_EQ(readBytes(storeFile()), before);
    EXPECT_EQ(store.getInt("l2", 0), 1);
    // For the size limit this shows that the part-written temporary was removed; the blocking
    // directory is taken away by undo() itself.
    EXPECT_FALSE(fs::exists(tempName()));

    // Setting the same value again is not skipped: the file still lacks it.
    EXPECT_TRUE(store.setInt("l2", 1));
    EXPECT_EQ(parseStoreText(readBytes(storeFile())).entries, (StoreEntries{{"l1", 1}, {"l2", 1}}));
}

INSTANTIATE_TEST_SUITE_P(
    Faults, StoreWriteFailureTest,
    ::testing::Values(
        WriteFailureCase{"ReadOnlyDirectory", WriteFault::ReadOnlyDirectory, "Permission denied"},
        WriteFailureCase{"TempNameTakenByDirectory", WriteFault::TempNameTakenByDirectory,
                         "Is a directory"},
        WriteFailureCase{"FileSizeLimit", WriteFault::FileSizeLimit, "File too large"}),
    [](const ::testing::TestParamInfo<WriteFailureCase>& row) { return row.param.name; });

class DefaultDirectoryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        for (const char* name : {"XDG_DATA_HOME", "HOME"}) {
            const char* value = std::getenv(name);
            // The value is copied because a later setenv may invalidate the pointer from getenv,
            // and nullopt records that the variable was unset rather than empty.
            saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
        }
    }
    void TearDown() override {
        for (const auto& [name, value] : saved_) setOrUnset(name.c_str(), value);
    }
    static void setOrUnset(const char* name, const std::optional<std::string>& value) {
        if (value) {
            ::setenv(name, value->c_str(), 1);
        } else {
            ::unsetenv(name);
        }
    }

    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(DefaultDirectoryTest, PrefersAnAbsoluteXdgDataHomeThenHome) {
    struct Case {
        std::optional<std::string> xdg;
        std::string expected;
    };
    const std::string home = "/home/driver/.local/share/trackside";
    // An unset, empty or relative XDG_DATA_HOME falls back to HOME; just the absolute /data is
    // used, and the folder need not exist because paths alone are compared.
    for (const Case& c : {Case{"/data", "/data/trackside"}, Case{std::nullopt, home},
                          Case{"", home}, Case{"relative/data", home}}) {
        SCOPED_TRACE(c.xdg.value_or("(unset)"));
        setOrUnset("XDG_DATA_HOME", c.xdg);
        ::setenv("HOME", "/home/driver", 1);
        EXPECT_EQ(KeyValueStore::defaultDirectory(), fs::path(c.expected));
    }
}

}  // namespace
}  // namespace ts
