#pragma once
// Which content directory a command uses when none is given.
#include <filesystem>
#include <string>

namespace ts {

struct ContentLocation {
    std::filesystem::path dir;
    std::string note;  // one line saying why this directory was chosen, or ""
};

// The installed content (`../share/trackside/content` next to the executable)
// when it exists, else `compiledDefault` (the source tree's content folder).
// While that directory has no build_list.json yet but holds the demo
// (demo/build_list.json), the demo is chosen and `note` says so.
ContentLocation defaultContentLocation(const std::filesystem::path& executable,
                                       const std::filesystem::path& compiledDefault);

// The executable's own path (from the process, else `argv0`).
std::filesystem::path executablePath(const char* argv0);

}  // namespace ts
