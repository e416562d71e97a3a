#pragma once
// Which content directory a command uses when none is given.
#include <filesystem>
#include <string>

namespace ts {

struct ContentLocation {
    std::filesystem::path dir;
    std::string note;  // one line saying why this directory was chosen, or ""
};

// The content a command uses without --content: the installed content,
// `../share/trackside/content` beside the executable (`<prefix>/bin` and
// `<prefix>/share/trackside`; a build tree has the same layout, its content a
// link to the source tree's), when that is a directory; else `fallback` when
// one is given (tests name the source tree's); else the installed place
// anyway, so that the error names where the content was looked for. While
// the chosen directory has no build_list.json yet but holds the demo
// (demo/build_list.json), the demo is chosen and `note` says so.
ContentLocation defaultContentLocation(const std::filesystem::path& executable,
                                       const std::filesystem::path& fallback);

// The executable's own path (from the process, else `argv0`).
std::filesystem::path executablePath(const char* argv0);

}  // namespace ts
