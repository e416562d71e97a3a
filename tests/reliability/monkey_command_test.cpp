// `trackside run --monkey SEED` on the command line: a bad seed or a bad
// combination is one error line and exit status 2; a good run plays, says
// what the monkey did and exits 0; a broken invariant names the seed, the
// launch and the frame, and the same seed breaks it at the same frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "app/lib/monkey_run.h"
#include "app/lib/trackside_main.h"
#include "game/frontend/menu.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "support/source_tree.h"

namespace ts {
namespace {

const std::string kContent = test::kContentDir.string();

struct ProgramRun {
    int code = 0;
    std::string out, err;
};

ProgramRun runArgs(const std::vector<std::string>& args) {
    std::vector<std::string_view> views(args.begin(), args.end());
    std::ostringstream out, err;
    ProgramEnvironment env;
    env.defaultContent = kContent;
    env.out = &out;
    env.err = &err;
    ProgramRun run;
    run.code = runProgram(views, env);
    run.out = out.str();
    run.err = err.str();
    return run;
}

TEST(MonkeyCommand, BadSeedsAndCombinationsAreOneErrorLine) {
    const std::vector<std::vector<std::string>> cases = {
        {"run", "--monkey", "x"},
        {"run", "--monkey", "-1"},
        {"run", "--monkey", "1.5"},
        {"run", "--monkey"},
        {"--monkey", "1"},
        {"check-content", "--monkey", "1"},
        {"run", "--monkey", "1", "--autopilot"},
        {"run", "--monkey", "1", "--script", "level1.script"},
    };
    for (const auto& args : cases) {
        ProgramRun run = runArgs(args);
        std::string line = args.size() > 1 ? args[0] + " " + args[1] : args[0];
        EXPECT_EQ(run.code, 2) << line;
        EXPECT_NE(run.err.find("--monkey"), std::string::npos) << line << ": " << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << line << ": " << run.err;
    }
}

TEST(MonkeyCommand, PlaysAndSaysWhatItDid) {
    ProgramRun run = runArgs({"run", "--monkey", "4", "--seconds", "120", "--content", kContent});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(run.out.find("monkey: tap"), std::string::npos);
    EXPECT_NE(run.out.find(" launches, "), std::string::npos) << run.out;
    // 120 s of run time are 7200 frames; game time is less where the monkey paused the game.
    EXPECT_NE(run.out.find("run ended after "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" s of game time, 7200 frames"), std::string::npos) << run.out;
}

// A fault that shows only in a state the monkey has to reach: the pause panel open.
TEST(MonkeyCommand, AFailureNamesSeedLaunchAndFrameAndTheSeedReproducesIt) {
    auto failureOf = [](std::uint64_t seed) {
        RunOptions options;
        options.contentDir = kContent;
        options.setLevelIndex = [](int level) { Menu::levelNo = level; };
        options.seconds = 3600;
        options.afterFrame = [](Engine& engine) -> std::string {
            Scene* level = engine.scene("Gameplay 12");
            SceneObject* panel = level ? level->findObject("Pausepanel") : nullptr;
            return panel && panel->activeInHierarchy() ? "the pause panel is open" : "";
        };
        return runMonkey(options, seed);
    };
    RunResult first = failureOf(3), again = failureOf(3);
    EXPECT_EQ(first.exitCode, 1);
    EXPECT_EQ(first.error.rfind("monkey seed 3: launch ", 0), 0u) << first.error;
    EXPECT_NE(first.error.find(", frame "), std::string::npos) << first.error;
    EXPECT_NE(first.error.find("the pause panel is open"), std::string::npos) << first.error;
    EXPECT_EQ(again.error, first.error);
}

}  // namespace
}  // namespace ts
