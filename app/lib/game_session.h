#pragma once
// The game as the window and the screenshot command run it: an engine on a
// given backend with every game kind, the content's build list, the
// key-value store, the advertising service and an optional scenario script,
// started at the first (or the named) scene. The headless runner does the
// same for `trackside run` with its trace outputs.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "packages/ads/ad_service.h"

namespace ts {

class Backend;
class Engine;
class KeyValueStore;
class ScriptPlayer;

struct SessionOptions {
    std::filesystem::path contentDir;
    std::string scene;  // empty: the first scene of the build list
    std::optional<int> level;
    std::function<void(int)> setLevelIndex;
    std::filesystem::path scriptFile;
    bool ads = true;
    AdSettings adSettings;
    std::filesystem::path storeDir;  // empty: no store
    std::string startNote;
};

class GameSession {
  public:
    // Builds and starts the session; null with `error` and `exitCode` (1 for
    // content, 2 for a bad script or scene name) on failure.
    static std::unique_ptr<GameSession> start(Backend& backend, const SessionOptions& options,
                                              std::string& error, int& exitCode);
    ~GameSession();

    Engine& engine() { return *engine_; }
    // Runs one frame of `realSeconds`, then the ad service and the script.
    void advance(double realSeconds);

  private:
    GameSession() = default;
    std::unique_ptr<KeyValueStore> store_;
    std::unique_ptr<Engine> engine_;
    std::unique_ptr<AdService> ads_;
    std::unique_ptr<ScriptPlayer> player_;
};

}  // namespace ts
