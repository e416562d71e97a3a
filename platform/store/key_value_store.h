#pragma once
// Persistent key-value store of integers, one text file per directory. The game keeps its
// level-completion keys here, so every write is made durable before it returns and a damaged file
// is kept aside and mined for whatever entries it still holds, never deleted.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/store/save_folder.h"
#include "platform/store/store_format.h"

namespace ts {

struct FilePrefix;

class KeyValueStore {
  public:
    // Receives one diagnostic line per problem, without a trailing newline.
    using Logger = std::function<void(const std::string&)>;
    // Runs after every save that reached the file, e.g. to copy the file on to storage that
    // the file system does not write through to (the browser's database).
    using AfterSave = std::function<void()>;

    // Most of a store file that is read; anything beyond marks the file as damaged.
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    // Takes the save folder's lock (see SaveFolderLock), then opens `<directory>/store.txt` and
    // reads it at once. A missing file is an empty store. A damaged one is reported in one line
    // naming the entries whose checksum could not be verified, kept aside as `store.txt.bad-<n>`
    // (a hard link or copy, made before anything replaces it), and its readable entries are
    // saved to a fresh file, marked unverified. When another game holds the lock, or it cannot be
    // taken, this says so in one line and the store only reads: values set are kept in memory.
    // Never throws.
    KeyValueStore(std::filesystem::path directory, Logger log);

    // The value stored under `key`, or `defaultValue` when there is none.
    int getInt(std::string_view key, int defaultValue) const;

    // True when `key` has a value.
    bool hasKey(std::string_view key) const;

    // Sets `key` to `value` and makes the whole store durable before returning. Keys are 1..64
    // characters of [A-Za-z0-9_.-]; others are refused (false, one log line). When saving fails it
    // returns false and logs one line, the file on disk is unchanged and the value is still held
    // in memory; the next successful save writes it too. Never throws.
    bool setInt(std::string_view key, int value);

    // False when this store only reads (another game holds the save folder, or its lock failed).
    bool saves() const { return lock_.state() == SaveFolderLock::State::Held; }

    // Keys recovered from a damaged file that no write has set since.
    const StoreKeys& unverifiedKeys() const { return unverified_; }

    // `<directory>/store.txt`.
    const std::filesystem::path& filePath() const { return filePath_; }

    // Sets what runs after each successful save (none by default).
    void setAfterSave(AfterSave afterSave) { afterSave_ = std::move(afterSave); }

    // All entries in key order.
    std::vector<std::pair<std::string, int>> entries() const;

    // Changes whenever a value of this store changes; no two stores, and no two states of one
    // store, share a version in one process. An answer read from the store stays right while
    // the version does.
    std::uint64_t version() const { return version_; }

    // $XDG_DATA_HOME/trackside when that variable holds an absolute path, else
    // $HOME/.local/share/trackside (the home directory comes from the user database when HOME is
    // unset), else "trackside" under the working directory.
    static std::filesystem::path defaultDirectory();

  private:
    void takeLock();
    void load();
    void recover(const FilePrefix& read, const std::string& reason);
    bool save();
    void warn(const std::string& line) const;

    std::filesystem::path directory_;
    std::filesystem::path filePath_;
    Logger log_;
    AfterSave afterSave_;
    SaveFolderLock lock_;
    StoreEntries entries_;
    StoreKeys unverified_;
    std::uint64_t version_;
    bool unsaved_ = false;             // memory holds changes the file lacks
    bool damagedFileInPlace_ = false;  // a damaged file could not be kept aside; do not replace it
};

}  // namespace ts
