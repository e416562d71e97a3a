#pragma once
// An engine on the headless backend for tests: 60 frames a second, every trace
// event kept, scenes built by code.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/trace/trace.h"

namespace ts::test {

// A trace event with its text owned, and its JSON line.
struct RecordedEvent {
    std::int64_t frame = 0;
    double time = 0;
    std::string scene;
    TraceKind kind = TraceKind::Log;
    std::string object;
    TraceValue value;
    std::string json;
};

class EngineFixture {
  public:
    explicit EngineFixture(double fps = 60, EngineSettings settings = {});

    // Adds a scene that `build` fills to the build list; returns its build index.
    int addScene(std::string name, std::function<void(Scene&)> build);
    // Adds the scene and loads it at once, replacing what is loaded.
    Scene& loadScene(const std::string& name, std::function<void(Scene&)> build);

    void runFrames(int frames);
    void runSeconds(double seconds);

    // The events of one kind, in order.
    std::vector<RecordedEvent> eventsOf(TraceKind kind) const;
    // Log lines written through the engine.
    std::vector<std::string> logLines() const;

    // Declared before the engine: the engine records while it ends its scenes.
    std::vector<RecordedEvent> events;
    HeadlessBackend backend;
    Engine engine;
};

}  // namespace ts::test
