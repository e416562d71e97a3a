#pragma once
// Reading the files the game reads (content, the build list, scenario scripts, the store, the
// font) without hanging or running out of memory: only regular files are read, they are opened
// with O_NONBLOCK so that a FIFO in a file's place cannot block the game, and no more than a
// stated number of bytes is ever read.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace ts {

// Limits of the readers, far above any shipped file.
inline constexpr std::size_t kMaxContentFileBytes = 4 * 1024 * 1024;
inline constexpr std::size_t kMaxScriptFileBytes = 1024 * 1024;
inline constexpr std::size_t kMaxFontFileBytes = 16 * 1024 * 1024;

// The first bytes of a file, or why they could not be read.
struct FilePrefix {
    enum class Status { Read, Missing, Failed };
    Status status = Status::Missing;
    std::string bytes;        // at most the requested number of bytes
    bool cutAtLimit = false;  // the file holds more than was read
    std::string error;        // what failed, when status is Failed (names the file)
};

// Reads at most `maxBytes` of `file`. A file that does not exist is Missing; anything there that
// cannot be read as a regular file is Failed.
FilePrefix readFilePrefix(const std::filesystem::path& file, std::size_t maxBytes);

// The whole of `file` when it is a regular file of at most `maxBytes`; otherwise nothing, and
// `error` is one line naming the file (escaped) and what is wrong, e.g. "x.json: not a regular
// file (a FIFO)" or "x.json: larger than 4194304 bytes".
std::optional<std::string> readWholeFile(const std::filesystem::path& file, std::size_t maxBytes,
                                         std::string& error);

}  // namespace ts
