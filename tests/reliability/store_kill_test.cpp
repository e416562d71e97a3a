// Progress survives a kill at any instant: a writer process stores completion keys in a loop and
// is killed with SIGKILL at a random moment; the store it leaves must hold every key whose write
// had returned, no key that was never written, and open without any complaint.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/store/key_value_store.h"
#include "platform/store/store_format.h"
#include "reliability/child_process.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

namespace fs = std::filesystem;
using std::chrono::microseconds;
using std::chrono::milliseconds;

// TRACKSIDE_LONG=1 runs the full count; the test suite runs the short one.
constexpr int kShortTrials = 100;
constexpr int kLongTrials = 1000;
// Trials that share one store directory, like a game restarted after each crash; then the
// directory starts over so that the file stays small.
constexpr int kTrialsPerDirectory = 25;
// The kill lands between these delays after the writer reported ready, log-uniformly.
constexpr double kMinDelayMicros = 10;
constexpr double kMaxDelayMicros = 20000;
constexpr std::uint64_t kDefaultSeed = 20240611;

int trialCount() {
    const char* value = std::getenv("TRACKSIDE_LONG");
    return value != nullptr && std::string(value) == "1" ? kLongTrials : kShortTrials;
}

std::uint64_t seed() {
    if (const char* value = std::getenv("TRACKSIDE_SEED")) return std::strtoull(value, nullptr, 10);
    return kDefaultSeed;
}

int parseIndex(const std::string& line) {
    int n = -1;
    auto [end, ec] = std::from_chars(line.data(), line.data() + line.size(), n);
    return ec == std::errc() && end == line.data() + line.size() ? n : -1;
}

// What the trials saw, for the figures in docs/reliability.md.
struct KillFigures {
    int trials = 0;
    long long acknowledged = 0;       // key writes reported as returned
    int killedWithWriteInFlight = 0;  // the store held a key the writer had not reported yet
    int leftTempFile = 0;             // the kill landed between creating and renaming the file
};

class StoreKillTest : public ::testing::Test {
  protected:
    // Checks the store the killed writer left behind, as the next start of the game reads it.
    void checkAfterKill(int trial, int firstIndex, const std::vector<int>& acked) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", seed " + std::to_string(seed()));
        const fs::path file = dir_ / "store.txt";
        std::vector<std::string> log;
        KeyValueStore store(dir_, [&log](const std::string& line) { log.push_back(line); });
        EXPECT_TRUE(log.empty()) << "the store was damaged: " << log.front();
        if (!written_.empty() || !acked.empty()) {
            std::error_code error;
            EXPECT_GT(fs::file_size(file, error), 0u) << file << ": missing or empty";
        }
        std::error_code missing;
        for (const auto& entry : fs::directory_iterator(dir_, missing)) {
            std::string name = entry.path().filename().string();
            EXPECT_TRUE(name == "store.txt" || name == "store.lock" ||
                        name.rfind("store.txt.tmp-", 0) == 0)
                << "unexpected file " << name;
            if (name.rfind("store.txt.tmp-", 0) == 0) {
                ++figures_.leftTempFile;
                fs::remove(entry.path());  // a game restart does not tidy them up either
            }
        }

        for (int n : acked) written_.insert(n);
        // The one write under way when the kill landed may or may not have made it.
        const int inFlight = acked.empty() ? firstIndex : acked.back() + 1;
        if (store.hasKey("k" + std::to_string(inFlight))) {
            written_.insert(inFlight);
            ++figures_.killedWithWriteInFlight;
        }
        for (int n : written_) {
            EXPECT_EQ(store.getInt("k" + std::to_string(n), -1), n) << "lost key k" << n;
        }
        for (const auto& [key, value] : store.entries()) {
            if (key == "last") continue;
            int n = key.size() > 1 && key[0] == 'k' ? parseIndex(key.substr(1)) : -1;
            EXPECT_TRUE(written_.count(n) == 1) << "key " << key << " was never written";
        }
        // "last" follows its key, so it holds the newest returned write's index, or the one in
        // flight; before any write of this trial it keeps what the previous trial left.
        const int settled = acked.empty() ? last_ : acked.back();
        const int last = store.getInt("last", -1);
        EXPECT_TRUE(last == settled || last == inFlight)
            << "last is " << last << ", expected " << settled << " or " << inFlight;
        last_ = last;
    }

    fs::path dir_;
    std::set<int> written_;  // key indices the store must hold from now on
    int last_ = -1;          // the value of "last" after the previous trial (-1: none)
    KillFigures figures_;
};

TEST_F(StoreKillTest, EveryReturnedWriteSurvivesSigkillAtARandomInstant) {
    test::TempDir root("trackside-kill");
    std::mt19937_64 random(seed());
    std::uniform_real_distribution<double> logDelay(std::log(kMinDelayMicros),
                                                    std::log(kMaxDelayMicros));
    const int trials = trialCount();
    int nextIndex = 0;
    for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
        if (trial % kTrialsPerDirectory == 0) {
            dir_ = root.path() / ("store-" + std::to_string(trial / kTrialsPerDirectory));
            written_.clear();
            last_ = -1;
            nextIndex = 0;
        }
        const auto delay = microseconds(static_cast<long long>(std::exp(logDelay(random))));

        test::ChildProcess writer({STORE_WRITER_PATH, dir_.string(), std::to_string(nextIndex)});
        std::optional<std::string> ready = writer.readLine(milliseconds(20000));
        ASSERT_EQ(ready, "ready") << "the writer did not start";
        std::vector<int> acked;
        if (trial == trials - 1 && figures_.acknowledged == 0) {
            // On a loaded machine every random delay may have ended before the first
            // write returned; the last trial then waits for one, so that the test
            // always checks returned writes too.
            std::optional<std::string> first = writer.readLine(milliseconds(20000));
            ASSERT_TRUE(first.has_value()) << "the writer returned no write";
            acked.push_back(parseIndex(*first));
        } else {
            std::this_thread::sleep_for(delay);
        }
        writer.kill(SIGKILL);
        int status = writer.wait();
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
            << "the writer ended before the kill, status " << status;

        for (const std::string& line : writer.remainingLines()) acked.push_back(parseIndex(line));
        for (std::size_t i = 0; i < acked.size(); ++i) {
            ASSERT_EQ(acked[i], nextIndex + static_cast<int>(i)) << "garbled writer output";
        }
        checkAfterKill(trial, nextIndex, acked);

        ++figures_.trials;
        figures_.acknowledged += static_cast<long long>(acked.size());
        nextIndex = written_.empty() ? nextIndex : *written_.rbegin() + 1;
    }
    std::cout << "kill trials: " << figures_.trials << " (seed " << seed()
              << "), acknowledged key writes: " << figures_.acknowledged
              << ", kills with a write in flight that landed: " << figures_.killedWithWriteInFlight
              << ", kills that left a temporary file: " << figures_.leftTempFile << '\n';
    // The random delays must reach both before and into the writes, or the test tests nothing.
    EXPECT_GT(figures_.acknowledged, 0);
}

// Progress survives a kill during the recovery of a damaged store: whatever the kill leaves, the
// next start reads every entry the damaged file held, and every copy kept aside is the damaged
// file byte for byte.
TEST(StoreRecoveryKillTest, EveryReadableEntrySurvivesSigkillDuringRecovery) {
    test::TempDir root("trackside-recovery-kill");
    StoreEntries progress;
    for (int n = 0; n < 40; ++n) progress.emplace("k" + std::to_string(n), n);
    std::string damaged = formatStoreText(progress);
    damaged[damaged.size() - 2] = damaged[damaged.size() - 2] == '0' ? '1' : '0';  // checksum

    std::mt19937_64 random(seed());
    std::uniform_real_distribution<double> logDelay(std::log(kMinDelayMicros),
                                                    std::log(kMaxDelayMicros));
    const int trials = trialCount();
    int killedBeforeReplacement = 0;
    for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial) + ", seed " + std::to_string(seed()));
        const fs::path dir = root.path() / ("store-" + std::to_string(trial));
        fs::create_directory(dir);
        test::writeBytes(dir / "store.txt", damaged);
        const auto delay = microseconds(static_cast<long long>(std::exp(logDelay(random))));

        test::ChildProcess opener({STORE_WRITER_PATH, "--open", dir.string()});
        ASSERT_EQ(opener.readLine(milliseconds(20000)), "opening");
        std::this_thread::sleep_for(delay);
        opener.kill(SIGKILL);
        opener.wait();

        if (test::readBytes(dir / "store.txt") == damaged) ++killedBeforeReplacement;
        std::vector<std::string> log;
        KeyValueStore store(dir, [&log](const std::string& line) { log.push_back(line); });
        std::vector<std::pair<std::string, int>> entries = store.entries();
        EXPECT_EQ(StoreEntries(entries.begin(), entries.end()), progress);
        for (const auto& entry : fs::directory_iterator(dir)) {
            std::string name = entry.path().filename().string();
            if (name.rfind("store.txt.bad-", 0) == 0) {
                EXPECT_EQ(test::readBytes(entry.path()), damaged) << name;
            }
        }
        fs::remove_all(dir);
    }
    std::cout << "recovery kill trials: " << trials << " (seed " << seed()
              << "), kills that left the damaged file in place: " << killedBeforeReplacement
              << '\n';
}

// Two games started at once on one save folder: one saves, the other says so in one line and
// saves nothing, and every write the saving one reported is in the store.
TEST(TwoWritersTest, OneSavesTheOtherSaysSoAndNothingIsLost) {
    test::TempDir root("trackside-two-writers");
    const int trials = trialCount() / 5;
    int firstSaved = 0;
    for (int trial = 0; trial < trials && !HasFailure(); ++trial) {
        SCOPED_TRACE("trial " + std::to_string(trial));
        const fs::path dir = root.path() / ("store-" + std::to_string(trial));
        test::ChildProcess a({STORE_WRITER_PATH, dir.string(), "0"});
        test::ChildProcess b({STORE_WRITER_PATH, dir.string(), "1000000"});
        std::optional<std::string> aSays = a.readLine(milliseconds(20000));
        std::optional<std::string> bSays = b.readLine(milliseconds(20000));
        ASSERT_TRUE(aSays && bSays);
        ASSERT_TRUE((*aSays == "ready") != (*bSays == "ready"))
            << "a: " << *aSays << ", b: " << *bSays;
        test::ChildProcess& saver = *aSays == "ready" ? a : b;
        test::ChildProcess& other = *aSays == "ready" ? b : a;
        firstSaved += *aSays == "ready" ? 1 : 0;
        EXPECT_EQ(*(*aSays == "ready" ? bSays : aSays), "not saving");
        int otherStatus = other.wait();
        EXPECT_TRUE(WIFEXITED(otherStatus) && WEXITSTATUS(otherStatus) == 4) << otherStatus;
        std::this_thread::sleep_for(milliseconds(5));
        saver.kill(SIGKILL);
        saver.wait();
        std::vector<std::string> acked = saver.remainingLines();

        KeyValueStore store(dir, [](const std::string&) {});
        const int base = &saver == &a ? 0 : 1000000;
        for (const std::string& line : acked) {
            int n = parseIndex(line);
            EXPECT_EQ(store.getInt("k" + std::to_string(n), -1), n) << "lost key k" << n;
        }
        for (const auto& [key, value] : store.entries()) {
            EXPECT_TRUE(key == "last" || value >= base) << "the other game saved " << key;
        }
    }
    std::cout << "two-writer trials: " << trials << ", the first-started game saved in "
              << firstSaved << '\n';
}

}  // namespace
}  // namespace ts
