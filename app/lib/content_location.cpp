/*
 * Works out where the content lies from the executable's path, probing the disk without changing
 * it. The path from executablePath feeds defaultContentLocation, which settles on a directory
 * first and only then looks for the demo inside it.
 */
#include "app/lib/content_location.h"

#include <system_error>

namespace ts {

ContentLocation defaultContentLocation(const std::filesystem::path& executable,
                                       const std::filesystem::path& fallback) {
    namespace fs = std::filesystem;
    // The error_code overloads make a failed probe count as "not there" instead of throwing.
    std::error_code ec;
    // Two parents up drops the file name and `bin`: /opt/ts/bin/trackside gives
    // /opt/ts/share/trackside/content.
    fs::path installed = executable.empty()
                             ? fs::path()
                             : executable.parent_path().parent_path() / "share/trackside/content";
    ContentLocation location{installed, ""};
    if ((installed.empty() || !fs::is_directory(installed, ec)) && !fallback.empty())
        location.dir = fallback;
    fs::path demo = location.dir / "demo";
    if (!fs::exists(location.dir / "build_list.json", ec) &&
        fs::exists(demo / "build_list.json", ec)) {
        location.note = (location.dir / "build_list.json").string() +
                        " does not exist yet: using the demo content in " + demo.string();
        location.dir = demo;
    }
    return location;
}

std::filesystem::path executablePath(const char* argv0) {
    std::error_code ec;
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) return self;
    // A relative argv0 is resolved against the current directory; PATH is not searched.
    return argv0 ? std::filesystem::absolute(argv0, ec) : std::filesystem::path();
}

}  // namespace ts
