#pragma once
// The engine: runs frames over the loaded scenes, owns the clocks, the global
// time scale and listener volume, the scene loads, the trace and the device
// services. One engine per process; everything runs on its one thread.
//
// One frame, in order:
//   1. clocks advance (scaled by the time scale; scaled time stands while paused);
//   2. physics steps at the fixed rate (accumulated scaled time, at most
//      maxPhysicsStepsPerFrame, the excess dropped), each followed by trigger
//      detection and trigger entries;
//   3. frame steps;
//   4. timed sequences whose waits have elapsed, then due delayed calls;
//   5. late steps;
//   6. destruction, then scene loads that fell due.
// Pending start steps run before each pass of physics, frame and late steps,
// so a component enabled during one pass starts before any step of its own.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend/backend.h"
#include "platform/engine/build_list.h"
#include "platform/scene/kind_registry.h"
#include "platform/time/frame_clock.h"
#include "platform/trace/trace.h"

namespace ts {

class Scene;
class KeyValueStore;

struct EngineSettings {
    double fixedStep = 0.02;          // seconds of one physics step
    int maxPhysicsStepsPerFrame = 8;  // the rest of a long frame is dropped
    int loadFrames = 3;               // frames an asynchronous load takes to reach 0.9
};

enum class LoadMode { Replace, Additive };

// An asynchronous scene load. Its progress rises to 0.9 and holds there while
// the activation gate is closed; with the gate open it finishes at the end of
// the frame in which it is ready. It stays readable until the engine ends.
class PendingLoad {
  public:
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool activationAllowed() const { return gateOpen_; }
    void allowActivation(bool open) { gateOpen_ = open; }
    int buildIndex() const { return index_; }
    LoadMode mode() const { return mode_; }

  private:
    friend class Engine;
    int index_ = -1;
    LoadMode mode_ = LoadMode::Replace;
    float progress_ = 0;
    int framesLoaded_ = 0;
    bool gateOpen_ = true;
    bool done_ = false;
    bool failed_ = false;
};

class Engine {
  public:
    explicit Engine(Backend& backend, EngineSettings settings = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Backend& backend() const { return *backend_; }
    KindRegistry& kinds() { return kinds_; }
    const KindRegistry& kinds() const { return kinds_; }
    Trace& trace() { return trace_; }
    BuildList& buildList() { return buildList_; }
    const EngineSettings& settings() const { return settings_; }

    // The key-value store, or null when none is attached.
    KeyValueStore* store() const { return store_; }
    void setStore(KeyValueStore* store) { store_ = store; }
    // Sets an integer of the store (recorded); false when the write failed.
    bool storeSet(std::string_view key, int value);
    int storeGet(std::string_view key, int defaultValue) const;

    // Time.
    const FrameClock& clock() const { return clock_; }
    double timeScale() const { return clock_.timeScale; }
    void setTimeScale(double scale);
    // The game's pause: scaled time stands still until it is lifted (see
    // FrameClock::paused). Replacing the loaded scenes lifts it.
    void setPaused(bool paused);
    bool paused() const { return clock_.paused; }
    double frameTime() const { return clock_.frameTime; }
    double realFrameTime() const { return clock_.realFrameTime; }
    double time() const { return clock_.scaledTime; }
    double realTime() const { return clock_.realTime; }
    std::int64_t frame() const { return clock_.frame; }

    // Sound.
    float listenerVolume() const { return listenerVolume_; }
    void setListenerVolume(float volume);  // clamped to 0..1
    // The volume of the music or the effects channel, 0..1 (1 unless set); it scales every
    // sound source of the channel, playing ones at once. Not recorded: the game's sound
    // settings set it, and it changes no state the game reads.
    float channelVolume(bool music) const { return channelVolume_[music ? 1 : 0]; }
    void setChannelVolume(bool music, float volume);  // clamped to 0..1
    // How much larger than their own size the screen interface draws the text of its
    // controls (1 unless set; the game's large-text setting). Not recorded: only drawing reads it.
    float uiTextScale() const { return uiTextScale_; }
    void setUiTextScale(float scale) { uiTextScale_ = scale > 0 ? scale : 1; }
    // Whether the screen interface draws the labels of its sliders on opaque
    // plates (the game's high-contrast setting). Not recorded, as above.
    bool uiHighContrast() const { return uiHighContrast_; }
    void setUiHighContrast(bool on) { uiHighContrast_ = on; }
    // Hands out a number for a new sound source.
    int newSoundSourceId() { return nextSoundSource_++; }

    // Device services.
    void setSleepTimeout(int seconds);
    int sleepTimeout() const { return sleepTimeout_; }
    // Opens an http or https link; anything else is refused and logged.
    bool openLink(std::string_view url);
    void quit();
    bool quitRequested() const { return quitRequested_; }
    // Why the first scene load that failed failed ("" while none has): a game that cannot load
    // the scene it asked for cannot go on, and its runner ends the run with this line.
    const std::string& loadFailure() const { return loadFailure_; }
    // One diagnostic line.
    void log(std::string_view line);

    // Scenes.
    // Replaces every loaded scene by the named one at the end of this frame.
    // The first request of a frame wins.
    void loadScene(std::string_view name);
    // Loads the scene at `buildIndex` in the background. The engine owns the
    // result and keeps it for its own lifetime.
    PendingLoad* loadSceneInBackground(int buildIndex, LoadMode mode);
    // Replaces the loaded scenes at once (the application's first scene, tests).
    Scene* loadSceneNow(std::string_view name);
    const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
    Scene* scene(std::string_view name) const;
    // The first loaded scene, or null.
    Scene* activeScene() const { return scenes_.empty() ? nullptr : scenes_.front().get(); }

    // Runs one frame covering `realSeconds` of real time.
    void runFrame(double realSeconds);
    // Runs frames from the backend's clock until `seconds` of real time have passed.
    void runFor(double seconds);
    // True while physics steps run (frameTime() is then the fixed step).
    bool inPhysicsStep() const { return inPhysics_; }

    // Records a write in the trace.
    void record(const Scene* scene, TraceKind kind, std::string_view object, TraceValue value = {});

  private:
    Scene* buildScene(int index, std::string& error);
    void endAllScenes();
    void processLoads();

    Backend* backend_;
    EngineSettings settings_;
    KindRegistry kinds_;
    Trace trace_;
    BuildList buildList_;
    KeyValueStore* store_ = nullptr;
    FrameClock clock_;
    double accumulator_ = 0;
    bool inPhysics_ = false;
    float listenerVolume_ = 1;
    float channelVolume_[2] = {1, 1};  // effects, music
    float uiTextScale_ = 1;
    bool uiHighContrast_ = false;
    int nextSoundSource_ = 1;
    int sleepTimeout_ = 0;
    bool quitRequested_ = false;
    std::string loadFailure_;

    // Logs `line` and keeps it as the load failure when it is the first.
    void failLoad(const std::string& line);
    // Only appended to or cleared (endAllScenes, which counts in sceneEnds_):
    // runFrame's passes rely on it.
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::uint64_t sceneEnds_ = 0;
    std::string requestedScene_;
    bool sceneRequested_ = false;
    std::vector<std::unique_ptr<PendingLoad>> loads_;
};

}  // namespace ts
