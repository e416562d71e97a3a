/*
 * Performs the POSIX calls that replace a store file and set a damaged one aside. A replacement
 * goes through a temporary file in a fixed order: write, fsync, close, rename, directory fsync.
 * The set-aside functions try `.bad-1`, `.bad-2` and so on until a name is free, one by renaming,
 * the other by hard link with a copy as fallback. Changes to the disk go to report() as they are
 * made, so an observer can follow them in order.
 */
#include "platform/store/durable_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "platform/file/printable.h"
#include "platform/store/file_calls.h"

namespace ts {

namespace {

constexpr int kMaxKeptAsideFiles = 10000;
constexpr std::size_t kReadChunk = 64 * 1024;

// Suits calls that return -1 and set errno on failure. After any other error errno is still that
// of the last attempt, so callers can read it directly.
template <typename Call>
auto retryOnInterrupt(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result == -1 && errno == EINTR);
    return result;
}

std::string describe(std::string_view step, const std::filesystem::path& path, int error) {
    return std::string(step) + " " + printablePath(path) + ": " +
           std::generic_category().message(error);
}

std::string describeRename(const std::filesystem::path& from, const std::filesystem::path& to,
                           int error) {
    return "rename " + printablePath(from) + " to " + printablePath(to) + ": " +
           std::generic_category().message(error);
}

void report(FileCall::Kind kind, const std::filesystem::path& path,
            const std::filesystem::path& target = {}, std::string_view bytes = {}) {
    reportFileCall(FileCall{kind, path, target, std::string(bytes)});
}

// write() may accept only part of the buffer, so the loop drops what was taken and sends the rest:
// of 10 bytes with 4 taken, 6 go to the next call. On false errno holds the cause, and part of the
// data may already be in the file.
bool writeAll(int fd, const std::filesystem::path& path, std::string_view bytes) {
    while (!bytes.empty()) {
        ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        // A zero return sets no errno and could repeat forever, so the loop ends here with EIO for
        // the caller's message.
        if (written == 0) {
            errno = EIO;
            return false;
        }
        report(FileCall::Kind::Write, path, {}, bytes.substr(0, static_cast<std::size_t>(written)));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

// A bare name such as `store.txt` has an empty parent, which open() would reject, so "." stands in
// for it.
std::filesystem::path directoryOf(const std::filesystem::path& file) {
    std::filesystem::path directory = file.parent_path();
    return directory.empty() ? std::filesystem::path(".") : directory;
}

// fsync of a directory makes a rename in it durable. Filesystems that cannot sync directories
// report EINVAL, which is not a failure of ours.
int syncDirectory(const std::filesystem::path& directory) {
    int fd = retryOnInterrupt(
        [&] { return ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd < 0) return errno;
    int error = 0;
    if (retryOnInterrupt([&] { return ::fsync(fd); }) != 0 && errno != EINVAL) error = errno;
    ::close(fd);
    if (error == 0) report(FileCall::Kind::SyncDirectory, directory);
    return error;
}

// rename() that fails with EEXIST instead of replacing `to`.
int renameNoReplace(const char* from, const char* to) {
#if defined(__linux__) && defined(RENAME_NOREPLACE)
    // With the flag the kernel checks and renames in one step, so no other process can create `to`
    // in between.
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) {
        report(FileCall::Kind::Rename, from, to);
        return 0;
    }
    // These two are taken as "flag or call not supported" and lead to the fallback. Other errors,
    // EEXIST among them, go back to the caller in errno.
    if (errno != EINVAL && errno != ENOSYS) return -1;
#endif
    // Filesystems without the flag: check first (racy only against other writers of this dir).
    struct stat existing {};
    // lstat does not follow links, so a symbolic link at `to` counts as taken even when it points
    // nowhere.
    if (::lstat(to, &existing) == 0) {
        errno = EEXIST;
        return -1;
    }
    if (::rename(from, to) != 0) return -1;
    report(FileCall::Kind::Rename, from, to);
    return 0;
}

// Copies `from` to the new file `to` (never replacing one) and syncs the copy; for file systems
// without hard links. Returns 0 or an errno value; a failed copy is removed.
int copyToNewFile(const std::filesystem::path& from, const std::filesystem::path& to) {
    // O_NONBLOCK keeps the open from hanging on a FIFO, and O_NOFOLLOW makes it fail when `from`
    // is itself a symbolic link.
    int in = retryOnInterrupt(
        [&] { return ::open(from.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW); });
    if (in < 0) return errno;
    int out = retryOnInterrupt([&] {
        // O_EXCL fails with EEXIST when the name is taken, which keepCopyAside() uses to move on
        // to the next number.
        return ::open(to.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644);
    });
    if (out < 0) {
        // Saved first because close() may overwrite errno.
        int error = errno;
        ::close(in);
        return error;
    }
    report(FileCall::Kind::Create, to);
    int error = 0;
    std::string buffer(kReadChunk, '\0');
    for (;;) {
        ssize_t got = retryOnInterrupt([&] { return ::read(in, buffer.data(), buffer.size()); });
        if (got < 0) error = errno;
        // Zero is the end of the file and leaves `error` at 0; a negative result has just set it.
        if (got <= 0) break;
        if (!writeAll(out, to, std::string_view(buffer.data(), static_cast<std::size_t>(got)))) {
            error = errno;
            break;
        }
    }
    if (error == 0 && retryOnInterrupt([&] { return ::fsync(out); }) != 0) error = errno;
    if (error == 0) report(FileCall::Kind::Sync, to);
    ::close(in);
    ::close(out);
    // O_EXCL proved that `to` was created here, so removing it cannot hit an older file, and no
    // partial copy stays behind under a `.bad-` name.
    if (error != 0) {
        ::unlink(to.c_str());
        report(FileCall::Kind::Unlink, to);
    }
    return error;
}

}  // namespace

std::optional<std::string> writeFileDurably(const std::filesystem::path& target,
                                            std::string_view bytes) {
    std::filesystem::path temp = target;
    // The temporary file sits beside `target` because rename() works only within one file system.
    // The process id keeps two processes from writing the same file, and O_TRUNC clears a leftover
    // of the same name.
    temp += ".tmp-" + std::to_string(::getpid());
    int fd = retryOnInterrupt(
        [&] { return ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644); });
    if (fd < 0) return describe("create", temp, errno);
    report(FileCall::Kind::Create, temp);

    // Closes and removes the temporary file; `target` has not been touched yet.
    auto failBeforeRename = [&](std::string description) {
        // `fd` is -1 once close() has been tried, so the descriptor is not closed twice.
        if (fd >= 0) ::close(fd);
        if (::unlink(temp.c_str()) == 0) report(FileCall::Kind::Unlink, temp);
        return description;
    };
    // errno is read as an argument before the lambda runs, so the close() and unlink() inside it
    // cannot change the reported cause.
    if (!writeAll(fd, temp, bytes)) return failBeforeRename(describe("write", temp, errno));
    // Must come before the rename; otherwise a crash could leave `target` naming a file whose data
    // never reached the disk.
    if (retryOnInterrupt([&] { return ::fsync(fd); }) != 0) {
        return failBeforeRename(describe("fsync", temp, errno));
    }
    report(FileCall::Kind::Sync, temp);
    // The data is synced; on Linux the descriptor is gone even when close reports EINTR.
    int closed = ::close(fd);
    fd = -1;
    if (closed != 0 && errno != EINTR) return failBeforeRename(describe("close", temp, errno));
    if (::rename(temp.c_str(), target.c_str()) != 0) {
        return failBeforeRename(describeRename(temp, target, errno));
    }
    report(FileCall::Kind::Rename, temp, target);

    std::filesystem::path directory = directoryOf(target);
    // By now `target` has the new content; a failure here means only that the rename may not
    // survive a crash.
    if (int error = syncDirectory(directory)) return describe("fsync directory", directory, error);
    return std::nullopt;
}

KeptAside keepFileAside(const std::filesystem::path& file) {
    KeptAside kept;
    for (int n = 1; n <= kMaxKeptAsideFiles; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".bad-" + std::to_string(n);
        // With `.bad-1` and `.bad-2` present, the first two tries fail with EEXIST and the file
        // becomes `.bad-3`. Any other error ends the search, since another number would not help.
        if (renameNoReplace(file.c_str(), candidate.c_str()) == 0) {
            syncDirectory(directoryOf(file));  // best effort: the file is safe either way
            kept.path = std::move(candidate);
            return kept;
        }
        if (errno != EEXIST) {
            kept.error = describeRename(file, candidate, errno);
            return kept;
        }
    }
    kept.error =
        "no free name up to " + printablePath(file) + ".bad-" + std::to_string(kMaxKeptAsideFiles);
    return kept;
}

KeptAside keepCopyAside(const std::filesystem::path& file) {
    KeptAside kept;
    for (int n = 1; n <= kMaxKeptAsideFiles; ++n) {
        std::filesystem::path candidate = file;
        candidate += ".bad-" + std::to_string(n);
        // A hard link never replaces an existing name and copies nothing.
        int error = 0;
        if (::link(file.c_str(), candidate.c_str()) == 0) {
            report(FileCall::Kind::Link, file, candidate);
        } else if (errno == EEXIST) {
            // Here too a taken name just moves on to the next number.
            continue;
        } else if (errno == EPERM || errno == EOPNOTSUPP || errno == EMLINK || errno == ENOSYS) {
            // These errors mean that no link can be made, for instance EMLINK when the file
            // already has the most links allowed, so the content is copied instead.
            error = copyToNewFile(file, candidate);
            if (error == EEXIST) continue;
        } else {
            error = errno;
        }
        if (error != 0) {
            kept.error = "copy " + printablePath(file) + " to " + printablePath(candidate) + ": " +
                         std::generic_category().message(error);
            return kept;
        }
        // Unlike in keepFileAside(), a failed sync is an error here: the caller goes on to replace
        // `file`, after which the new name is the only one left for the damaged content.
        if (int synced = syncDirectory(directoryOf(file))) {
            kept.error = describe("fsync directory", directoryOf(file), synced);
            return kept;
        }
        kept.path = std::move(candidate);
        return kept;
    }
    kept.error =
        "no free name up to " + printablePath(file) + ".bad-" + std::to_string(kMaxKeptAsideFiles);
    return kept;
}

}  // namespace ts
