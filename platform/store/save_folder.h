#pragma once
// One game at a time per save folder. Each game rewrites the whole store file from its own copy,
// so two games on one folder would undo each other's progress; the first one takes an advisory
// lock on `<folder>/store.lock` for as long as it runs, and a second one finds it taken and plays
// without saving. The kernel drops the lock when the process ends, however it ends, so a crashed
// game never leaves a stale lock behind.
#include <filesystem>
#include <string>

namespace ts {

class SaveFolderLock {
  public:
    enum class State { Held, TakenByAnother, Failed };

    // Creates the folder if needed and tries the lock without waiting.
    static SaveFolderLock acquire(const std::filesystem::path& folder);

    SaveFolderLock() = default;
    SaveFolderLock(SaveFolderLock&& other) noexcept;
    SaveFolderLock& operator=(SaveFolderLock&& other) noexcept;
    SaveFolderLock(const SaveFolderLock&) = delete;
    SaveFolderLock& operator=(const SaveFolderLock&) = delete;
    ~SaveFolderLock();

    State state() const { return state_; }
    const std::filesystem::path& lockFile() const { return lockFile_; }
    const std::string& error() const { return error_; }  // why it Failed

  private:
    int fd_ = -1;
    State state_ = State::Failed;
    std::filesystem::path lockFile_;
    std::string error_;
};

// Why nothing could be saved in `folder`, or "" when a file can be made there. Creates the folder
// if it is missing, then creates, writes, syncs and removes a probe file in it: this catches a
// read-only folder or file system, a symbolic-link loop, a dangling link and a file in the way.
std::string saveFolderProblem(const std::filesystem::path& folder);

// Removes what a game killed in the middle of a save or a probe left in `folder`: regular files
// named `<storeFile>.tmp-<pid>` or `.store-probe-<pid>`. Only the holder of the folder's lock
// writes temporaries, so once it holds the lock every such file is stale. Returns how many went.
int removeStaleTemporaries(const std::filesystem::path& folder, const std::string& storeFile);

}  // namespace ts
