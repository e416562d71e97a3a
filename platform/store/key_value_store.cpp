/*
 * Keeps integers by key in memory and mirrors them to a text file that is rewritten whole at each
 * save. The constructor takes the folder lock before loading, because the lock's state decides
 * whether recovery may touch the disk. Reads are answered from memory; setInt() changes memory
 * first and then saves if the lock is held. `unsaved_` makes the next setInt() write again after a
 * failure, and `damagedFileInPlace_` holds back any replacement until the damaged file has been
 * kept aside.
 */
#include "platform/store/key_value_store.h"

#include <pwd.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <system_error>

#include "platform/file/printable.h"
#include "platform/store/durable_file.h"

namespace ts {

namespace {

constexpr std::size_t kMaxLoggedKeyLength = 80;
constexpr std::size_t kMaxLoggedKeys = 20;

// The last version given to any store of the process.
std::atomic<std::uint64_t> lastVersion{0};
// fetch_add returns the old value, so the first version is 0 + 1 = 1. Relaxed order is enough: the
// numbers must differ but do not order other memory accesses.
std::uint64_t nextVersion() {
    return lastVersion.fetch_add(1, std::memory_order_relaxed) + 1;
}

// `key` made safe to print: non-printable bytes become '?', long keys are shortened.
std::string printableKey(std::string_view key) {
    std::string text;
    // Holds for signed and unsigned char alike: a byte of 0x80 or more fails the lower bound in
    // one case and the upper in the other.
    for (char c : key.substr(0, kMaxLoggedKeyLength)) text += (c >= 0x20 && c < 0x7f) ? c : '?';
    if (key.size() > kMaxLoggedKeyLength) text += "...";
    return text;
}

std::string entryCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " entry" : " entries");
}

// ", unverified: a, b, c" naming at most kMaxLoggedKeys of `keys`, or "" for none.
std::string unverifiedList(const StoreKeys& keys) {
    if (keys.empty()) return "";
    std::string text = ", unverified: ";
    std::size_t shown = 0;
    for (const std::string& key : keys) {
        // With 23 keys, 20 are named and the text ends in " and 3 more".
        if (shown == kMaxLoggedKeys) {
            text += " and " + std::to_string(keys.size() - shown) + " more";
            break;
        }
        text += (shown++ == 0 ? "" : ", ") + printableKey(key);
    }
    return text;
}

std::filesystem::path homeDirectory() {
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
    long size = ::sysconf(_SC_GETPW_R_SIZE_MAX);
    // 16384 is used when sysconf() gives no size. The strings of `entry` point into this buffer,
    // so the path is built from them before the function returns.
    std::string buffer(size > 0 ? static_cast<std::size_t>(size) : 16384, '\0');
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
        found != nullptr && found->pw_dir != nullptr && *found->pw_dir != '\0') {
        return found->pw_dir;
    }
    return {};
}

}  // namespace

// `directory` has been moved from by the time `filePath_` is built, so that uses the member
// `directory_`, which is declared and so initialized first.
KeyValueStore::KeyValueStore(std::filesystem::path directory, Logger log)
    : directory_(std::move(directory)),
      filePath_(directory_ / "store.txt"),
      log_(std::move(log)),
      version_(nextVersion()) {
    // An exception ends loading but not construction: the store stays usable with whatever entries
    // it had by then.
    try {
        takeLock();
        load();
    } catch (const std::exception& e) {
        warn(printablePath(filePath_) + ": store could not be loaded (" + e.what() + ")");
    }
}

// A stored value equal to `defaultValue` looks the same as a missing key; hasKey() tells them
// apart.
int KeyValueStore::getInt(std::string_view key, int defaultValue) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second;
}

bool KeyValueStore::hasKey(std::string_view key) const {
    return entries_.find(key) != entries_.end();
}

bool KeyValueStore::setInt(std::string_view key, int value) {
    try {
        if (!isValidStoreKey(key)) {
            warn(printablePath(filePath_) + ": refused key \"" + printableKey(key) +
                 "\" (keys are 1-64 characters of A-Z a-z 0-9 _ . -)");
            return false;
        }
        auto it = entries_.find(key);
        // An equal value is skipped only when the file is up to date. If saving 5 failed, setting
        // 5 again gets past this line and retries the save.
        if (it != entries_.end() && it->second == value && !unsaved_) return true;
        if (it != entries_.end()) {
            it->second = value;
        } else {
            entries_.emplace(key, value);
        }
        version_ = nextVersion();
        // The game has just set it: the value is its own, no longer one recovered from damage.
        if (auto mark = unverified_.find(key); mark != unverified_.end()) unverified_.erase(mark);
        // Set before saving, so that a failed save, or a store that does not save, leaves the
        // change marked as pending.
        unsaved_ = true;
        if (!saves()) return false;  // said once when the store opened
        return save();
    } catch (const std::exception& e) {
        warn(printablePath(filePath_) + ": could not save (" + e.what() + ")");
        return false;
    }
}

std::vector<std::pair<std::string, int>> KeyValueStore::entries() const {
    return {entries_.begin(), entries_.end()};
}

std::filesystem::path KeyValueStore::defaultDirectory() {
    // Relative XDG paths are ignored, as the base-directory convention asks.
    if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && *data == '/') {
        return std::filesystem::path(data) / "trackside";
    }
    try {
        std::filesystem::path home = homeDirectory();
        if (!home.empty()) return home / ".local" / "share" / "trackside";
    } catch (const std::exception&) {
        // Fall through to the working directory.
    }
    return "trackside";
}

void KeyValueStore::takeLock() {
    lock_ = SaveFolderLock::acquire(directory_);
    switch (lock_.state()) {
        case SaveFolderLock::State::Held:
            // Only the lock holder may do this: without the lock, a temporary file could belong to
            // a save that another game is in the middle of.
            removeStaleTemporaries(directory_, filePath_.filename().string());
            return;
        case SaveFolderLock::State::TakenByAnother:
            warn(printablePath(filePath_) + ": another game is using this save folder (" +
                 printablePath(lock_.lockFile()) + " is locked); playing without saving");
            return;
        case SaveFolderLock::State::Failed:
            warn(printablePath(filePath_) + ": playing without saving (" + lock_.error() + ")");
            return;
    }
}

void KeyValueStore::load() {
    FilePrefix read = readFilePrefix(filePath_, kMaxFileBytes);
    // No file yet is the normal first start: the store stays empty and nothing is logged.
    if (read.status == FilePrefix::Status::Missing) return;

    if (read.status == FilePrefix::Status::Failed) {
        recover(read, "store file cannot be read (" + read.error + ")");
        return;
    }
    StoreParseResult parsed = parseStoreText(read.bytes);
    // Entries are taken over even when the parser reports a problem, since recover() works on what
    // is in `entries_`.
    entries_ = std::move(parsed.entries);
    unverified_ = std::move(parsed.unverified);
    // Tested before the parser's own finding, because cutting the text can cause a parse problem
    // by itself and the size is the real reason.
    if (read.cutAtLimit) {
        recover(read, "store file is corrupt (larger than " + std::to_string(kMaxFileBytes) +
                          " bytes; only the start was read)");
    } else if (!parsed.problem.empty()) {
        recover(read, "store file is corrupt (" + parsed.problem + ")");
    }
}

// Called after load() has filled `entries_` with what could be read. Without the lock it only
// logs. Otherwise it keeps the damaged file aside and, if that worked and the file was readable,
// writes the entries to a fresh one.
void KeyValueStore::recover(const FilePrefix& read, const std::string& reason) {
    // No checksum vouches for anything read from a damaged file.
    for (const auto& entry : entries_) unverified_.insert(entry.first);
    std::string line = printablePath(filePath_) + ": " + reason;
    std::string recovered =
        entryCount(entries_.size()) + " recovered" + unverifiedList(unverified_);
    if (!saves()) {
        warn(line + "; left in place, as this game does not save; " + recovered);
        return;
    }
    // The damaged file stays in place until its replacement is durable, so that a crash at any
    // step leaves a file from which the next start recovers the same entries. A file that could
    // not be read at all holds nothing to lose and is moved aside.
    const bool readable = read.status == FilePrefix::Status::Read;
    KeptAside kept = readable ? keepCopyAside(filePath_) : keepFileAside(filePath_);
    if (kept.error.empty()) {
        line += "; kept aside as " + printablePath(kept.path);
    } else {
        // Makes save() try again to keep the file aside before it writes anything.
        damagedFileInPlace_ = true;
        line += "; could not keep it aside (" + kept.error + "), so it is left in place";
    }
    warn(line + "; " + recovered);

    // An unreadable file gave no entries, so there is nothing to write yet; the next setInt()
    // creates the new file.
    if (readable && !damagedFileInPlace_) {
        unsaved_ = true;
        // The result can be ignored: save() logs its own failure, and `unsaved_` stays true so
        // that the next setInt() tries again.
        save();
    }
}

// Does not check the lock itself, so callers must have seen saves() return true. Each failure
// returns before `unsaved_` is cleared.
bool KeyValueStore::save() {
    if (damagedFileInPlace_) {
        KeptAside kept = keepCopyAside(filePath_);
        if (!kept.error.empty()) {
            warn(printablePath(filePath_) +
                 ": not saved, the damaged file could not be kept aside (" + kept.error +
                 "); the new value is kept in memory");
            return false;
        }
        // Cleared as soon as the copy exists, so that a failed write below does not lead to
        // another `.bad-` file at the next try.
        damagedFileInPlace_ = false;
    }
    std::error_code error;
    // An empty path means the working directory, which needs no creating.
    if (!directory_.empty()) std::filesystem::create_directories(directory_, error);
    if (error) {
        warn(printablePath(filePath_) + ": not saved (create directory " +
             printablePath(directory_) + ": " + error.message() +
             "); the new value is kept in memory");
        return false;
    }
    if (auto failure = writeFileDurably(filePath_, formatStoreText(entries_, unverified_))) {
        warn(printablePath(filePath_) + ": not saved (" + *failure +
             "); the new value is kept in memory");
        return false;
    }
    // Reached only once the new file is durable, so the callback finds the finished file under its
    // final name.
    unsaved_ = false;
    if (afterSave_) afterSave_();
    return true;
}

void KeyValueStore::warn(const std::string& line) const {
    if (!log_) return;
    try {
        log_(line);
    } catch (...) {
        // A failing logger must not take the store down with it.
    }
}

}  // namespace ts
