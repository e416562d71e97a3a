#pragma once
// Autopilot runs over the shipped content, headless at 30 frames a second, with
// a store of their own in a temporary folder. The trace is kept as short
// records; the store is read back after the run.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/lib/headless_runner.h"

namespace ts::test {

struct PlayEvent {
    std::string scene;
    TraceKind kind;
    std::string object;
    std::string value;  // text of a log line or scene name; the number of a store write
};

// A temporary folder, removed with its last holder.
struct TempFolder {
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    std::filesystem::path path;
};

struct PlaySetup {
    AutopilotOptions autopilot;
    std::shared_ptr<TempFolder> store;  // the store's folder; none: a new one
    std::string scene = "Menu";         // where the run starts
    std::vector<std::string> keysSet;   // completion keys at 1 before the run
    std::optional<int> level;           // Menu.levelNo before the first scene
    double seconds = 1500;              // game-time limit
};

struct Playthrough {
    RunResult result;
    std::vector<PlayEvent> events;
    std::shared_ptr<TempFolder> store;

    // The store's value for `key` after the run (0 when absent).
    int stored(const std::string& key) const;
    // Events of one kind on one object, in order, optionally in one scene.
    std::vector<const PlayEvent*> find(TraceKind kind, const std::string& object,
                                       const std::string& scene = "") const;
    bool has(TraceKind kind, const std::string& object, const std::string& scene = "") const {
        return !find(kind, object, scene).empty();
    }
    // Log lines that hold `text`.
    std::vector<std::string> logs(const std::string& text) const;
    // The scene names of the scene starts, in order, the level scene's
    // companion left out.
    std::vector<std::string> sceneStarts() const;
    // The events from the last start of `scene` on.
    std::vector<PlayEvent> sinceLastStart(const std::string& scene) const;
    // The autopilot's lines, for a failure message.
    std::string story() const;
};

// Runs the game with the autopilot.
Playthrough play(const PlaySetup& setup);
// The completion key of a level index ("l1" for 0).
std::string keyOf(int level);

}  // namespace ts::test
