#include "app/lib/process_clock.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <iterator>
#include <sstream>

namespace ts {

namespace {

double clockMilliseconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace

double millisecondsSinceProcessStart() {
    std::ifstream in("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The command name in parentheses may hold spaces; the fields after it
    // start with the state (field 3), so the start time (field 22) is the
    // 20th of them, in clock ticks since boot.
    auto close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 1));
    std::string field;
    for (int i = 0; i < 20 && fields >> field; ++i) {
    }
    if (!fields) return -1;
    const long ticksPerSecond = sysconf(_SC_CLK_TCK);
    if (ticksPerSecond <= 0) return -1;
    const double started =
        std::strtod(field.c_str(), nullptr) * 1e3 / static_cast<double>(ticksPerSecond);
    return clockMilliseconds(CLOCK_BOOTTIME) - started;
}

std::string firstFrameStampLine() {
    const double now = clockMilliseconds(CLOCK_REALTIME);
    const double since = millisecondsSinceProcessStart();
    char line[160];
    std::snprintf(line, sizeof line,
                  "first frame drawn: realtime %.6f s, %.0f ms after process start", now / 1e3,
                  since);
    return line;
}

}  // namespace ts
