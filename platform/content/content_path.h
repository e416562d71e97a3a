#pragma once
// The one check that a path named in content (a scene file in the build list, an include in a
// scene) stays inside the content folder: first as written, then where it really leads once
// symbolic links are followed, so that a link cannot make the game read a file from elsewhere.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

class Backend;

// True when `written` is a relative path that cannot climb out of the folder it is read from:
// not empty, no root, no NUL, backslash or "//", no "." or ".." part, and ending in a file name.
// Every file has one spelling, so that the include cycle check and messages name it one way.
bool isContentPath(std::string_view written);

// "" when `file` lies inside `contentRoot` after following every symbolic link (a file that does
// not exist is judged by the folders above it), else why not, in one line.
std::string realLocationProblem(const std::filesystem::path& contentRoot,
                                const std::filesystem::path& file);

// Reads a content file through `backend` once realLocationProblem has found none.
std::optional<std::string> readContentFile(Backend& backend,
                                           const std::filesystem::path& contentRoot,
                                           const std::filesystem::path& file, std::string& error);

}  // namespace ts
