#pragma once
// The game as the headless runner sets it up, for benchmarks of real content:
// the game's kinds, a content folder's build list and the advertising service.
#include <filesystem>
#include <memory>
#include <string>

#include "bench/bench_support.h"

namespace ts {
class AdService;
class ScriptPlayer;
}  // namespace ts

namespace ts::bench {

class ContentEngine {
  public:
    // Throws std::runtime_error naming the problem when the build list does not load.
    explicit ContentEngine(const std::string& contentDir);
    ~ContentEngine();

    // Sets the level index the level scene reads, then loads `scene` at once;
    // throws when it does not load.
    Scene& load(const std::string& scene, int level);
    // One frame, and the advertising service advanced as the runner does.
    void frame();
    // Name of the first scene of the build list.
    const std::string& firstScene() const { return first_; }

    HeadlessBackend backend;
    Engine engine;

  private:
    std::unique_ptr<AdService> ads_;
    std::string first_;
};

// Turns the engine on and opens the throttle of every enabled locomotive, so
// that the level's trains drive.
void driveTrains(Scene& scene);

// The scripted playthrough of level index `level` (content/scripts/level<N>.script,
// N = level + 1), or an empty path when there is none.
std::filesystem::path levelScript(int level);

// One run of a content scene at a level index, played by its script when it
// has one (between frames, as the headless runner does), otherwise with its
// locomotives driving.
class LevelRun {
  public:
    // Throws std::runtime_error naming the problem when the content, the scene
    // or the script does not load.
    LevelRun(const std::string& contentDir, const std::string& scene, int level,
             const std::filesystem::path& script);
    ~LevelRun();

    // One frame, then the script's commands that fell due.
    void frame();
    // Frames until `seconds` of game time have run.
    void runUntil(double seconds);
    // False once the script quit or the scene ended.
    bool running() const;

    Scene& scene() { return *scene_; }
    Engine& engine() { return engine_.engine; }

  private:
    ContentEngine engine_;
    std::unique_ptr<ScriptPlayer> player_;
    Scene* scene_ = nullptr;
};

// The name of the level scene of the shipped content.
inline constexpr const char* kLevelScene = "Gameplay 12";
// The scene the level benchmarks run: the level scene of the shipped content,
// until it exists the first scene of content/demo's build list.
std::string levelBenchScene();

}  // namespace ts::bench
