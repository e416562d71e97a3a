#pragma once
// A monkey run: the game played from its first scene with the monkey
// (monkey.h) and the invariant checker (monkey_invariants.h) after every
// frame. When the game quits (the exit panel's "Yes") it is started again, as
// the player would, until the game time is up. The first broken invariant ends
// the run with its seed, launch and frame.
#include <cstdint>
#include <string>

#include "app/lib/headless_runner.h"
#include "app/lib/monkey.h"

namespace ts {

struct MonkeyOptions {
    std::uint64_t seed = 1;
    // Seconds of game time at the start of the first launch during which the
    // monkey keeps its hands off, while the run's script leads the game
    // somewhere (to a result panel, say); later launches have no script.
    double handsOffUntil = 0;
};

// Plays the game with the monkey from `options` (seconds: game time over
// every launch, default 3600). With no store directory it plays on a fresh
// one in the temporary directory, removed afterwards: empty for even seeds,
// with every level completed for odd seeds (so that the menu offers all five
// levels), so that the seed alone says how the run goes. A broken invariant,
// or a line returned by options.afterFrame, ends it with exit status 1 and an
// error line naming the seed, launch and frame.
RunResult runMonkey(RunOptions options, const MonkeyOptions& monkey,
                    MonkeyReport* report = nullptr);
RunResult runMonkey(RunOptions options, std::uint64_t seed, MonkeyReport* report = nullptr);

// A few lines on what the monkey did: launches, taps, levels played, and
// the taps at controls that something in front of them took.
std::string describeMonkeyRun(const MonkeyReport& report);

// The process-wide statics of the game as a fresh process has them (each
// start of the game in runMonkey is a new process to the game).
void resetGameStatics();

}  // namespace ts
