#pragma once
// The options of the browser build, read from the page address's query
// ("?autopilot=1&speed=20&level=0"), so a test or a player can start it in a
// given way. Every bad option is one error line naming it.
//
//   autopilot=1   the autopilot plays (app/lib/autopilot.h)
//   speed=N       N game frames of 1/60 s per shown frame, 1..1000 (fast-forward)
//   level=N       a level as its index, 0 up to the last level (the menu numbers
//                 them from 1):
//                 the autopilot picks it; with `scene=`, the level that scene plays
//   levels=N      the autopilot stops after N levels and goes home (default 1
//                 with `level`, else 0: it plays every level)
//   seed=N        the autopilot's seed
//   scene=NAME    the first scene, instead of the build list's first
//   ads=0         no advertising placeholders
//   script=NAME   plays content/scripts/NAME as `trackside shot --script` does
//   at=SECONDS    fast-forwards to this run time before the first shown frame
//   measure=N     then times N frames and hands the figures to the page
//                 (web-tests/measure.mjs; docs/web.md)
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ts {

struct WebOptions {
    bool autopilot = false;
    int speed = 1;
    std::optional<int> level;
    std::optional<int> levels;
    std::optional<std::uint64_t> seed;
    std::string scene;
    bool ads = true;
    std::string script;  // a file name in the content's scripts folder
    double at = 0;
    int measure = 0;
};

// Parses a query ("?a=1&b=2", with or without the '?'); null with `error` set
// on the first bad option.
std::optional<WebOptions> parseWebOptions(std::string_view query, std::string& error);

}  // namespace ts
