// Failures that used to end the game with status 0: each now ends the run with one line on
// standard error and a non-zero status. The game runs as its own process here, so that its
// standard output can be full or closed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "reliability/temp_dir.h"
#include "support/source_tree.h"

extern char** environ;  // NOLINT(readability-redundant-declaration): POSIX asks for it

namespace ts {
namespace {

namespace fs = std::filesystem;

const std::string kGame = std::string(TRACKSIDE_BINARY_DIR) + "/app/trackside";
using test::kContentDir;

enum class Stdout { File, Full, Closed };

struct Finished {
    int status = -1;  // exit status, or -1 when killed
    std::vector<std::string> errorLines;
};

class ExitStatusTest : public ::testing::Test {
  protected:
    Finished play(std::vector<std::string> args, Stdout out = Stdout::File) {
        const fs::path errFile = tmp_.path() / "stderr.txt";
        const fs::path outFile = tmp_.path() / "stdout.txt";
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        switch (out) {
            case Stdout::File:
                posix_spawn_file_actions_addopen(&actions, 1, outFile.c_str(),
                                                 O_WRONLY | O_CREAT | O_TRUNC, 0644);
                break;
            case Stdout::Full:
                posix_spawn_file_actions_addopen(&actions, 1, "/dev/full", O_WRONLY, 0);
                break;
            case Stdout::Closed:
                posix_spawn_file_actions_addclose(&actions, 1);
                break;
        }
        posix_spawn_file_actions_addopen(&actions, 2, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
        args.insert(args.begin(), kGame);
        std::vector<char*> argv;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        Finished result;
        int spawned = posix_spawn(&pid, kGame.c_str(), &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << kGame;
            return result;
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        result.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        std::istringstream err(test::readBytes(errFile));
        for (std::string line; std::getline(err, line);) result.errorLines.push_back(line);
        return result;
    }

    // The shipped content without the splash scene, which the boot scene loads by name.
    fs::path contentWithoutSplash() {
        fs::path dir = tmp_.path() / "nosplash";
        fs::copy(kContentDir, dir, fs::copy_options::recursive);
        test::writeBytes(dir / "build_list.json", R"({"scenes": [
            {"name": "Boot", "file": "boot.json"},
            {"name": "Menu", "file": "menu.json"},
            {"name": "Gameplay 12 ambience", "file": "ambience.json"},
            {"name": "Gameplay 12", "file": "gameplay.json"}]})");
        return dir;
    }

    std::string store() { return (tmp_.path() / "store").string(); }

    test::TempDir tmp_{"trackside-exit-status"};
};

// SDL is loaded only when a window or the shot's offscreen context is made:
// one that does not load is the shot's one-line error, and a run without a
// window never needs it.
TEST_F(ExitStatusTest, AnSdlThatDoesNotLoadFailsTheShotInOneLine) {
    fs::create_directory(tmp_.path() / "lib");
    test::writeBytes(tmp_.path() / "lib" / "libSDL2-2.0.so.0", "not a library\n");
    ::setenv("LD_LIBRARY_PATH", (tmp_.path() / "lib").c_str(), 1);
    const fs::path png = tmp_.path() / "x.png";
    Finished shot = play({"shot", "--scene", "Menu", "--at", "0", "--out", png.string()});
    Finished run = play({"run", "--content", (kContentDir / "demo").string(), "--seconds", "1",
                         "--store", store()});
    ::unsetenv("LD_LIBRARY_PATH");
    EXPECT_EQ(shot.status, 1);
    ASSERT_EQ(shot.errorLines.size(), 1u);
    EXPECT_NE(shot.errorLines[0].find("cannot load libSDL2-2.0.so.0"), std::string::npos)
        << shot.errorLines[0];
    EXPECT_FALSE(fs::exists(png));
    EXPECT_EQ(run.status, 0);
}

TEST_F(ExitStatusTest, TraceToAFullOrClosedStandardOutputFails) {
    for (Stdout out : {Stdout::Full, Stdout::Closed}) {
        SCOPED_TRACE(out == Stdout::Full ? "full" : "closed");
        Finished f = play({"run", "--content", (kContentDir / "demo").string(), "--seconds", "5",
                           "--trace", "-", "--store", store()},
                          out);
        EXPECT_EQ(f.status, 1);
        ASSERT_EQ(f.errorLines.size(), 1u);
        EXPECT_EQ(f.errorLines[0].rfind("trackside: --trace: writing the trace", 0), 0u)
            << f.errorLines[0];
    }
    // A readable standard output is still fine.
    EXPECT_EQ(play({"run", "--content", (kContentDir / "demo").string(), "--seconds", "5",
                    "--trace", "-", "--store", store()})
                  .status,
              0);
}

TEST_F(ExitStatusTest, AMissingSceneTheGameLoadsFailsCheckContentAndTheRun) {
    const std::string content = contentWithoutSplash().string();
    Finished check = play({"check-content", "--content", content});
    EXPECT_EQ(check.status, 1);
    // One line a problem: the boot scene's code loads "splashnew" by name, and the menu's
    // loader now names a build index past the shortened list.
    ASSERT_EQ(check.errorLines.size(), 2u);
    EXPECT_NE(check.errorLines[1].find("no scene named \"splashnew\", which Startscen in scene "
                                       "\"Boot\" loads"),
              std::string::npos)
        << check.errorLines[1];
    EXPECT_NE(check.errorLines[0].find("no scene at build index 4"), std::string::npos)
        << check.errorLines[0];

    // The run stops where the boot scene asks for it, instead of idling to the time limit.
    Finished run = play({"run", "--content", content, "--seconds", "600", "--store", store()});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errorLines.size(), 1u);
    EXPECT_EQ(run.errorLines[0],
              "trackside: scene load: no scene named \"splashnew\" in the build list");
}

TEST_F(ExitStatusTest, ABuildIndexThatContentLoadsMustBeInTheBuildList) {
    const fs::path dir = tmp_.path() / "nolevel";
    fs::copy(kContentDir, dir, fs::copy_options::recursive);
    test::writeBytes(dir / "build_list.json", R"({"scenes": [
        {"name": "Boot", "file": "boot.json"},
        {"name": "splashnew", "file": "splashnew.json"},
        {"name": "Menu", "file": "menu.json"},
        {"name": "Gameplay 12 ambience", "file": "ambience.json"}]})");
    Finished check = play({"check-content", "--content", dir.string()});
    EXPECT_EQ(check.status, 1);
    ASSERT_EQ(check.errorLines.size(), 1u);
    EXPECT_EQ(check.errorLines[0], (dir / "build_list.json").string() +
                                       ": no scene at build index 4, which "
                                       "SmoothLoader.sceneIndex in scene \"Menu\" loads");
}

TEST_F(ExitStatusTest, ASceneThatFailsToLoadWhileRunningEndsTheRun) {
    const fs::path dir = tmp_.path() / "broken";
    fs::copy(kContentDir, dir, fs::copy_options::recursive);
    test::writeBytes(dir / "splashnew.json",
                     R"({"scene": "splashnew", "objects": [)"
                     R"({"name": "x", "components": [{"kind": "Nope"}]}]})");
    Finished run = play({"run", "--content", dir.string(), "--seconds", "600", "--store", store()});
    EXPECT_EQ(run.status, 1);
    ASSERT_EQ(run.errorLines.size(), 1u);
    EXPECT_EQ(run.errorLines[0].rfind("trackside: scene load failed: ", 0), 0u)
        << run.errorLines[0];
    EXPECT_NE(run.errorLines[0].find("splashnew.json:1:"), std::string::npos) << run.errorLines[0];
}

}  // namespace
}  // namespace ts
