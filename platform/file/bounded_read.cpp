/*
 * Opens a file, checks its type on the open descriptor, then reads until the end or one byte past
 * the limit. readFilePrefix marks a longer file as cut; readWholeFile builds on it and turns a
 * cut, missing or failed read into an error line and no value. Checking the descriptor rather than
 * the path means the file tested is the file read.
 */
#include "platform/file/bounded_read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "platform/file/printable.h"

namespace ts {

namespace {

constexpr std::size_t kReadChunk = 64 * 1024;

std::string describe(std::string_view step, const std::filesystem::path& path, int error) {
    return printablePath(path) + ": cannot " + std::string(step) + ": " +
           std::generic_category().message(error);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode)) return "a character device";
    if (S_ISBLK(mode)) return "a block device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

}  // namespace

FilePrefix readFilePrefix(const std::filesystem::path& file, std::size_t maxBytes) {
    FilePrefix prefix;
    // Partial bytes are dropped, so a failed result carries only its error. The message is built
    // as an argument, so errno is read before close can change it; an fd of -1 means there is
    // nothing to close.
    auto fail = [&prefix](std::string error, int fd) {
        prefix.status = FilePrefix::Status::Failed;
        prefix.error = std::move(error);
        prefix.bytes.clear();
        if (fd >= 0) ::close(fd);
        return prefix;
    };
    int fd;
    do {
        fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // The prefix still has its default status, Missing, and no error text.
        if (errno == ENOENT) return prefix;
        return fail(describe("open", file, errno), -1);
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) return fail(describe("stat", file, errno), fd);
    if (!S_ISREG(info.st_mode)) {
        return fail(printablePath(file) + ": not a regular file (" + kindOf(info.st_mode) + ")",
                    fd);
    }
    // Read one byte past the limit to learn whether the file is longer. The
    // buffer starts at the file's stated size, so that a whole file is read in
    // one call without regrowing (the size is only a hint: the file may change).
    std::string& bytes = prefix.bytes;
    std::size_t total = 0;
    const auto stated = static_cast<std::size_t>(std::max<off_t>(info.st_size, 0));
    // A 200000-byte file under a 4 MiB limit gets a first step of 200001: one read can take it
    // all, and the next, returning 0, confirms the end.
    std::size_t step = std::max(kReadChunk, std::min(maxBytes, stated) + 1);
    while (total <= maxBytes) {
        bytes.resize(std::min(maxBytes + 1, total + step));
        step = kReadChunk;
        ssize_t got;
        do {
            got = ::read(fd, &bytes[total], bytes.size() - total);
        } while (got < 0 && errno == EINTR);
        if (got < 0) return fail(describe("read", file, errno), fd);
        if (got == 0) break;
        total += static_cast<std::size_t>(got);
    }
    ::close(fd);
    // A file of exactly maxBytes is not cut; the extra byte proves there is more, and the resize
    // drops it with the unfilled tail of the buffer.
    prefix.cutAtLimit = total > maxBytes;
    bytes.resize(std::min(total, maxBytes));
    prefix.status = FilePrefix::Status::Read;
    return prefix;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& error) {
    FilePrefix read = readFilePrefix(file, maxBytes);
    switch (read.status) {
        case FilePrefix::Status::Missing:
            error = printablePath(file) + ": cannot open: No such file or directory";
            return std::nullopt;
        case FilePrefix::Status::Failed:
            error = read.error;
            return std::nullopt;
        case FilePrefix::Status::Read:
            break;
    }
    if (read.cutAtLimit) {
        error = printablePath(file) + ": larger than " + std::to_string(maxBytes) + " bytes";
        return std::nullopt;
    }
    return std::move(read.bytes);
}

}  // namespace ts
