#pragma once
// POSIX file operations for the store: bounded reads, crash-safe replacement and keeping a
// damaged file aside. None of them throws on I/O errors; failures come back as text naming the
// step, the path and the errno message.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/file/bounded_read.h"

namespace ts {

// Replaces `target` with `bytes` so that after a crash either the old or the new content is
// there: writes `<target>.tmp-<pid>`, fsyncs it, renames it over `target` and fsyncs the
// directory. On failure before the rename the temporary file is removed and `target` is
// untouched. Returns what failed (e.g. "write /d/store.txt.tmp-7: No space left on device"), or
// nothing on success.
std::optional<std::string> writeFileDurably(const std::filesystem::path& target,
                                            std::string_view bytes);

// Where keepFileAside moved a file, or why it could not.
struct KeptAside {
    std::filesystem::path path;  // set on success
    std::string error;           // set on failure
};

// Renames `file` to the first free `<file>.bad-<n>` (n = 1, 2, ...), never replacing an
// existing file.
KeptAside keepFileAside(const std::filesystem::path& file);

// Like keepFileAside, but `file` stays where it is: the first free `<file>.bad-<n>` becomes a
// hard link to it (or, where the file system has none, a synced copy of it), so that the file
// can then be replaced with writeFileDurably and a crash at any step leaves either the damaged
// file or its replacement in place.
KeptAside keepCopyAside(const std::filesystem::path& file);

}  // namespace ts
