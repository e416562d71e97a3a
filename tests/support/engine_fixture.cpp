/*
 * Runs an engine on a headless backend for tests, with a trace sink that copies events into one
 * list. Scenes come from callbacks placed on the engine's build list, and the queries filter the
 * recorded list by kind. Nothing here clears that list, so results reach back to construction.
 */
#include "support/engine_fixture.h"

#include <stdexcept>

namespace ts::test {

EngineFixture::EngineFixture(double fps, EngineSettings settings)
    : backend(fps), engine(backend, settings) {
    // The sink holds this fixture's address, so the fixture must not move while the engine can
    // still record.
    engine.trace().setSink([this](const TraceEvent& e) {
        events.push_back({e.frame, e.time, std::string(e.scene), e.kind, std::string(e.object),
                          e.value, traceEventToJson(e)});
    });
}

int EngineFixture::addScene(std::string name, std::function<void(Scene&)> build) {
    return engine.buildList().add(std::move(name),
                                  [build = std::move(build)](Scene& s, std::string&) {
                                      // The callback returns nothing, so the error string stays
                                      // untouched and only an exception can signal failure.
                                      build(s);
                                      return true;
                                  });
}

Scene& EngineFixture::loadScene(const std::string& name, std::function<void(Scene&)> build) {
    addScene(name, std::move(build));
    Scene* scene = engine.loadSceneNow(name);
    if (!scene) throw std::runtime_error("scene \"" + name + "\" did not load");
    return *scene;
}

void EngineFixture::runFrames(int frames) {
    for (int i = 0; i < frames; ++i) engine.runFrame(backend.nextFrameTime());
}

void EngineFixture::runSeconds(double seconds) {
    engine.runFor(seconds);
}

std::vector<RecordedEvent> EngineFixture::eventsOf(TraceKind kind) const {
    std::vector<RecordedEvent> out;
    for (const RecordedEvent& e : events)
        if (e.kind == kind) out.push_back(e);
    return out;
}

std::vector<std::string> EngineFixture::logLines() const {
    std::vector<std::string> out;
    // A Log event whose value holds another type makes std::get throw.
    for (const RecordedEvent& e : events)
        if (e.kind == TraceKind::Log) out.push_back(std::get<std::string>(e.value));
    return out;
}

}  // namespace ts::test
