/*
 * Guards a save folder with an flock on `store.lock` inside it, and also tests and tidies such
 * folders. acquire() creates the folder, opens the lock file and tries the lock without waiting;
 * the open descriptor is what holds the lock, so moving a SaveFolderLock hands it over and
 * destroying the owner releases it. saveFolderProblem() makes a real write to learn whether saving
 * works. removeStaleTemporaries() deletes leftovers by name and relies on its caller holding the
 * lock.
 */
#include "platform/store/save_folder.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <system_error>
#include <utility>

#include "platform/file/printable.h"

namespace ts {

namespace {

// `name` is `prefix` followed by one or more digits.
bool isPrefixAndNumber(const std::string& name, const std::string& prefix) {
    // With the prefix `store.txt.tmp-`, `store.txt.tmp-7` matches, while `store.txt.tmp-` and
    // `store.txt.tmp-7a` do not.
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i) {
        if (name[i] < '0' || name[i] > '9') return false;
    }
    return true;
}

std::string errnoText(int error) {
    return std::generic_category().message(error);
}

// Creates `folder` and the folders above it; "" or what failed.
std::string makeFolder(const std::filesystem::path& folder) {
    if (folder.empty()) return "";
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (!error) return "";
    // Name the symbolic link that leads nowhere or in a circle rather than the bare errno.
    std::error_code ignored;
    // symlink_status looks at the link itself, where status would follow it and report a dangling
    // link as not found.
    std::filesystem::file_status link = std::filesystem::symlink_status(folder, ignored);
    if (std::filesystem::is_symlink(link)) {
        (void)std::filesystem::status(folder, error);
        if (error == std::errc::too_many_symbolic_link_levels) {
            return printablePath(folder) + " is a symbolic-link loop";
        }
        return printablePath(folder) + " is a symbolic link to nothing (" +
               printablePath(std::filesystem::read_symlink(folder, ignored)) + ")";
    }
    if (std::filesystem::exists(link) && !std::filesystem::is_directory(folder, ignored)) {
        return printablePath(folder) + " is not a directory";
    }
    // Climbs until it meets a directory or something else that exists. For `/a/b/c` with `/a` a
    // plain file, `/a/b` is not found and `/a` is then named as the obstacle. The root is its own
    // parent, which ends the climb there; a relative path ends when it runs empty.
    for (std::filesystem::path above = folder.parent_path();
         !above.empty() && above != above.parent_path(); above = above.parent_path()) {
        std::filesystem::file_status status = std::filesystem::status(above, ignored);
        if (std::filesystem::is_directory(status)) break;
        if (std::filesystem::exists(status)) {
            return printablePath(folder) + " lies under " + printablePath(above) +
                   ", not a directory";
        }
    }
    return "cannot create " + printablePath(folder) + " (" + error.message() + ")";
}

}  // namespace

SaveFolderLock SaveFolderLock::acquire(const std::filesystem::path& folder) {
    SaveFolderLock lock;
    lock.lockFile_ = folder / "store.lock";
    if (std::string problem = makeFolder(folder); !problem.empty()) {
        lock.error_ = problem;
        return lock;
    }
    int fd;
    do {
        // Read access is enough for flock. O_CLOEXEC keeps programs started by the game from
        // inheriting the descriptor and with it the lock, and O_NONBLOCK avoids hanging if the
        // name is a FIFO.
        fd = ::open(lock.lockFile_.c_str(),
                    O_RDONLY | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        lock.error_ = "open " + printablePath(lock.lockFile_) + ": " + errnoText(errno);
        return lock;
    }
    int locked;
    do {
        // LOCK_NB returns EWOULDBLOCK at once when another holder exists, instead of waiting for
        // it to quit.
        locked = ::flock(fd, LOCK_EX | LOCK_NB);
    } while (locked != 0 && errno == EINTR);
    if (locked != 0) {
        int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK) {
            lock.state_ = State::TakenByAnother;
        } else {
            lock.error_ = "lock " + printablePath(lock.lockFile_) + ": " + errnoText(error);
        }
        return lock;
    }
    // Stored only once the lock is held; the failure paths above close `fd` themselves.
    lock.fd_ = fd;
    lock.state_ = State::Held;
    return lock;
}

// The source is left with -1 and Failed, so its destructor closes nothing and it no longer counts
// as holding the lock.
SaveFolderLock::SaveFolderLock(SaveFolderLock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      state_(std::exchange(other.state_, State::Failed)),
      lockFile_(std::move(other.lockFile_)),
      error_(std::move(other.error_)) {}

SaveFolderLock& SaveFolderLock::operator=(SaveFolderLock&& other) noexcept {
    if (this != &other) {
        // Gives up the lock held so far, which would otherwise leak with its descriptor.
        if (fd_ >= 0) ::close(fd_);
        fd_ = std::exchange(other.fd_, -1);
        state_ = std::exchange(other.state_, State::Failed);
        lockFile_ = std::move(other.lockFile_);
        error_ = std::move(other.error_);
    }
    return *this;
}

SaveFolderLock::~SaveFolderLock() {
    if (fd_ >= 0) ::close(fd_);  // closing the last descriptor drops the lock
}

std::string saveFolderProblem(const std::filesystem::path& folder) {
    if (std::string problem = makeFolder(folder); !problem.empty()) return problem;
    std::filesystem::path probe = folder.empty() ? std::filesystem::path(".") : folder;
    // The name ends in digits so that removeStaleTemporaries() recognizes a probe left behind by a
    // crash.
    probe /= ".store-probe-" + std::to_string(::getpid());
    int fd;
    do {
        fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return "nothing can be saved in " + printablePath(folder) + " (" + errnoText(errno) + ")";
    int error = 0;
    // The fsync is part of the test because some file systems report a failed write only then.
    if (::write(fd, "x", 1) != 1 || ::fsync(fd) != 0) error = errno;
    ::close(fd);
    ::unlink(probe.c_str());
    if (error != 0)
        return "nothing can be saved in " + printablePath(folder) + " (" + errnoText(error) + ")";
    return "";
}

int removeStaleTemporaries(const std::filesystem::path& folder, const std::string& storeFile) {
    const std::string tempPrefix = storeFile + ".tmp-";
    const std::string probePrefix = ".store-probe-";
    int removed = 0;
    std::error_code error;
    std::filesystem::directory_iterator entries(folder.empty() ? "." : folder, error);
    // An error while listing ends the loop quietly, and the count so far is returned.
    for (; !error && entries != std::filesystem::directory_iterator(); entries.increment(error)) {
        const std::string name = entries->path().filename().string();
        if (!isPrefixAndNumber(name, tempPrefix) && !isPrefixAndNumber(name, probePrefix)) continue;
        std::error_code ignored;
        // is_regular_file follows links, so links are ruled out separately.
        if (!entries->is_regular_file(ignored) || entries->is_symlink(ignored)) continue;
        if (::unlink(entries->path().c_str()) == 0) ++removed;
    }
    return removed;
}

}  // namespace ts
