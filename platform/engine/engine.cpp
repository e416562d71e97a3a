/*
 * Drives the loaded scenes frame by frame and passes game requests on to the backend and the
 * store. runFrame moves the clock, runs physics in fixed steps, then the per-frame, scheduler and
 * late passes, and ends with processLoads. loadScene and loadSceneInBackground just queue a
 * request; processLoads carries it out through buildScene, so scenes change after the passes of a
 * frame. sceneEnds_ ties the two together: endAllScenes raises it, and a running pass stops when
 * it sees the change.
 */
#include "platform/engine/engine.h"

#include <algorithm>
#include <cmath>

#include "platform/audio/sound_source.h"
#include "platform/file/printable.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"

namespace ts {

Engine::Engine(Backend& backend, EngineSettings settings)
    : backend_(&backend), settings_(settings) {
    clock_.fixedStep = settings_.fixedStep;
}

// Ending the scenes in the destructor body lets their end steps still use the engine's members,
// which are destroyed after it.
Engine::~Engine() {
    endAllScenes();
}

void Engine::record(const Scene* scene, TraceKind kind, std::string_view object, TraceValue value) {
    if (!trace_.enabled()) return;
    TraceEvent e;
    e.frame = clock_.frame;
    // Time counts from the scene's own start: a scene started at scaled time 12 records an event
    // at 15 as 3. Without a scene it is the total scaled time.
    e.time = scene ? clock_.scaledTime - scene->startTime() : clock_.scaledTime;
    e.scene = scene ? std::string_view(scene->name()) : std::string_view();
    e.kind = kind;
    e.object = object;
    e.value = std::move(value);
    trace_.emit(e);
}

bool Engine::storeSet(std::string_view key, int value) {
    // Recorded before the store check, so the trace shows the write even when there is no store
    // and the call returns false.
    record(activeScene(), TraceKind::StoreWrite, key, static_cast<std::int64_t>(value));
    if (!store_) return false;
    return store_->setInt(key, value);
}

int Engine::storeGet(std::string_view key, int defaultValue) const {
    return store_ ? store_->getInt(key, defaultValue) : defaultValue;
}

void Engine::setTimeScale(double scale) {
    // The trace gets the requested scale, before a negative one becomes 0.
    record(activeScene(), TraceKind::TimeScale, "", scale);
    clock_.timeScale = scale < 0 ? 0 : scale;
}

void Engine::setPaused(bool paused) {
    record(activeScene(), TraceKind::Pause, "", paused);
    clock_.paused = paused;
}

void Engine::setListenerVolume(float volume) {
    record(activeScene(), TraceKind::ListenerVolume, "", static_cast<double>(volume));
    listenerVolume_ = std::clamp(volume, 0.0f, 1.0f);
    backend_->audio().setListenerVolume(listenerVolume_);
}

void Engine::setChannelVolume(bool music, float volume) {
    // NaN needs its own case because clamp would hand it through; it counts as full volume. The
    // value is kept per channel, then sources already in loaded scenes are told to apply it.
    channelVolume_[music ? 1 : 0] = std::isnan(volume) ? 1.0f : std::clamp(volume, 0.0f, 1.0f);
    for (const auto& scene : scenes_)
        for (const auto& object : scene->allObjects())
            for (const auto& component : object->components())
                if (auto* source = dynamic_cast<SoundSource*>(component.get()))
                    if (source->music == music) source->applyChannelVolume();
}

void Engine::setSleepTimeout(int seconds) {
    record(activeScene(), TraceKind::SleepTimeout, "", static_cast<std::int64_t>(seconds));
    sleepTimeout_ = seconds;
    backend_->setSleepTimeout(seconds);
}

bool Engine::openLink(std::string_view url) {
    record(activeScene(), TraceKind::LinkOpened, "", std::string(url));
    auto startsWith = [&](std::string_view p) {
        return url.size() > p.size() && url.substr(0, p.size()) == p;
    };
    bool allowed = startsWith("https://") || startsWith("http://");
    for (char c : url)
        if (static_cast<unsigned char>(c) <= 0x20 || c == 0x7f) allowed = false;
    if (!allowed) {
        log("link refused (only http and https addresses open): " + std::string(url));
        return false;
    }
    return backend_->openLink(url);
}

void Engine::quit() {
    record(activeScene(), TraceKind::Quit, "");
    quitRequested_ = true;
    backend_->quit();
}

void Engine::log(std::string_view line) {
    record(activeScene(), TraceKind::Log, "", std::string(line));
    backend_->logLine(line);
}

void Engine::failLoad(const std::string& line) {
    log(line);
    // Every failure is logged, but loadFailure_ keeps the first one.
    if (loadFailure_.empty()) loadFailure_ = line;
}

void Engine::loadScene(std::string_view name) {
    record(activeScene(), TraceKind::SceneLoad, "", std::string(name));
    if (sceneRequested_) return;  // the first request of the frame wins
    sceneRequested_ = true;
    requestedScene_.assign(name);
}

// Returns a load the engine owns; the pointer stays good as loads_ grows, since the list holds
// pointers. A bad index still yields a load, marked failed, which processLoads skips.
PendingLoad* Engine::loadSceneInBackground(int buildIndex, LoadMode mode) {
    record(activeScene(), TraceKind::SceneLoad, mode == LoadMode::Additive ? "additive" : "",
           "#" + std::to_string(buildIndex));
    auto load = std::make_unique<PendingLoad>();
    load->index_ = buildIndex;
    load->mode_ = mode;
    if (!buildList_.at(buildIndex)) {
        failLoad("scene load: no scene at build index " + std::to_string(buildIndex));
        load->failed_ = true;
    }
    loads_.push_back(std::move(load));
    return loads_.back().get();
}

Scene* Engine::scene(std::string_view name) const {
    // An additive load can bring in a second scene of the same name; the one loaded first is
    // found.
    for (const auto& s : scenes_)
        if (s->name() == name) return s.get();
    return nullptr;
}

void Engine::endAllScenes() {
    // Each scene's disable steps run while every scene still exists.
    for (auto& s : scenes_) s->end();
    scenes_.clear();
    ++sceneEnds_;
}

Scene* Engine::buildScene(int index, std::string& error) {
    const BuildEntry* entry = buildList_.at(index);
    if (!entry) {
        error = "no scene at build index " + std::to_string(index);
        return nullptr;
    }
    auto scene = std::make_unique<Scene>(*this, entry->name, index);
    // A scene whose build fails is dropped here, before it joins scenes_, so it neither begins nor
    // ends.
    if (!entry->build(*scene, error)) {
        if (error.empty()) error = "scene \"" + entry->name + "\" could not be built";
        return nullptr;
    }
    // Listed before begin(), so lookups made while the scene begins already find it.
    scenes_.push_back(std::move(scene));
    Scene* s = scenes_.back().get();
    record(s, TraceKind::SceneStart, "", s->name());
    s->begin();
    return s;
}

Scene* Engine::loadSceneNow(std::string_view name) {
    // The name is checked before anything ends: an unknown name leaves the current scenes running,
    // while a failed build leaves none.
    int index = buildList_.indexOf(name);
    if (index < 0) {
        failLoad("scene load: no scene named \"" + escapedText(name) + "\" in the build list");
        return nullptr;
    }
    // A pause belongs to the scenes that asked for it; the next scene runs.
    if (clock_.paused) setPaused(false);
    endAllScenes();
    std::string error;
    Scene* s = buildScene(index, error);
    if (!s) failLoad("scene load failed: " + error);
    return s;
}

void Engine::processLoads() {
    if (sceneRequested_) {
        // Cleared before loading, so a request made while scenes end or begin is kept for the next
        // frame.
        sceneRequested_ = false;
        loadSceneNow(requestedScene_);
    }
    // Indexed, with the size read each round, because building a scene may append to loads_.
    for (std::size_t i = 0; i < loads_.size(); ++i) {
        PendingLoad& l = *loads_[i];
        if (l.failed_ || l.done_) continue;
        if (l.framesLoaded_ < settings_.loadFrames) {
            ++l.framesLoaded_;
            // With loadFrames at 3, progress goes 0.3, 0.6, 0.9 and then waits there until the
            // gate opens.
            l.progress_ = 0.9f * static_cast<float>(l.framesLoaded_) /
                          static_cast<float>(std::max(1, settings_.loadFrames));
            continue;
        }
        if (!l.gateOpen_) continue;
        l.progress_ = 1.0f;
        // Marked done before building, so a failed build is not tried again.
        l.done_ = true;
        if (l.mode_ == LoadMode::Replace) {
            if (clock_.paused) setPaused(false);
            endAllScenes();
        }
        std::string error;
        if (!buildScene(l.index_, error)) failLoad("scene load failed: " + error);
    }
    // Finished loads are kept, so whoever asked may read them at any time;
    // there are few loads in a session.
}

void Engine::runFrame(double realSeconds) {
    clock_.frame++;
    clock_.realFrameTime = realSeconds;
    // A pause gives a frame time of 0, but the passes below and processLoads still run.
    clock_.frameTime = clock_.paused ? 0 : realSeconds * clock_.timeScale;
    clock_.realTime += realSeconds;
    clock_.scaledTime += clock_.frameTime;

    // Scenes may be replaced by a step: a pass runs on the scenes loaded when it
    // began that are still loaded. A scene is only added at the end of the list
    // and all end at once, so the pass stops when they ended and otherwise the
    // first n are the ones it began with.
    auto each = [this](auto&& fn) {
        const std::size_t n = scenes_.size();
        const std::uint64_t ends = sceneEnds_;
        for (std::size_t i = 0; i < n && ends == sceneEnds_; ++i) fn(*scenes_[i]);
    };

    accumulator_ += clock_.frameTime;
    int steps = 0;
    const double frameTime = clock_.frameTime;
    // With a step of 0.02 and a frame of 0.05, two steps run and 0.01 carries over to the next
    // frame. The epsilon lets a step run when rounding leaves the sum a hair short.
    while (accumulator_ + kTimeEpsilon >= clock_.fixedStep && clock_.fixedStep > 0) {
        if (steps == settings_.maxPhysicsStepsPerFrame) {
            accumulator_ = 0;  // drop the excess of a very long frame
            break;
        }
        accumulator_ -= clock_.fixedStep;
        ++steps;
        each([](Scene& s) { s.runPendingStarts(); });
        inPhysics_ = true;
        // Physics code reading the clock sees the fixed step as its frame time; the frame's own
        // value is put back afterwards.
        clock_.frameTime = clock_.fixedStep;
        each([](Scene& s) {
            s.runPhysicsSteps();
            s.physics().detect(s);
        });
        inPhysics_ = false;
        clock_.frameTime = frameTime;
    }
    // A step let through by the epsilon can leave a tiny negative remainder.
    if (accumulator_ < 0) accumulator_ = 0;

    each([](Scene& s) {
        s.runPendingStarts();
        s.runFrameSteps();
    });
    each([](Scene& s) {
        s.scheduler().resumeDue();
        s.flushDestroyed();
    });
    each([](Scene& s) {
        s.scheduler().runDueCalls();
        s.flushDestroyed();
    });
    each([](Scene& s) {
        s.runPendingStarts();
        s.runLateSteps();
    });
    each([](Scene& s) { s.flushDestroyed(); });
    processLoads();
}

void Engine::runFor(double seconds) {
    // Measured in real time, so pause and time scale don't stretch the run. The epsilon avoids an
    // extra frame when, say, ten frames of 0.1 sum to just under 1.
    double end = clock_.realTime + seconds - kTimeEpsilon;
    while (clock_.realTime < end && !quitRequested_) runFrame(backend_->nextFrameTime());
}

}  // namespace ts
