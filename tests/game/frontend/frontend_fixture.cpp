/*
 * Turns recorded engine events into short text lines for the front-end tests to compare, and gives
 * them a clean engine and a store in a temporary folder. Both the line lists and the search go
 * through the same formatter, so an expected string must match its format exactly.
 */
#include "frontend_fixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>

#include "game/frontend/flowwcamera.h"
#include "game/frontend/frontend_kinds.h"
#include "game/frontend/menu.h"
#include "game/frontend/object_rotation.h"

namespace ts::test {

std::string traceLine(const RecordedEvent& e) {
    std::string line(traceKindName(e.kind));
    if (!e.object.empty()) line += " " + e.object;
    if (e.kind == TraceKind::AdRequest) return line;
    // An event whose value holds none of these four types ends after its object name.
    if (const auto* s = std::get_if<std::string>(&e.value)) {
        line += " " + *s;
    } else if (const auto* i = std::get_if<std::int64_t>(&e.value)) {
        line += " " + std::to_string(*i);
    } else if (const auto* b = std::get_if<bool>(&e.value)) {
        line += *b ? " true" : " false";
    } else if (const auto* d = std::get_if<double>(&e.value)) {
        // %g drops trailing zeros, so a time scale of 1.0 reads "time-scale 1".
        char text[32];
        std::snprintf(text, sizeof text, " %g", *d);
        line += text;
    }
    return line;
}

FrontendEngine::FrontendEngine(EngineSettings settings) : EngineFixture(60, settings) {
    registerFrontendKinds(engine.kinds());
    resetFrontendStatics();
}

std::vector<std::string> FrontendEngine::linesSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < events.size(); ++i) out.push_back(traceLine(events[i]));
    return out;
}

// Lines keep the order of recording, whatever the order of the kinds.
std::vector<std::string> FrontendEngine::linesSince(std::size_t from,
                                                    std::initializer_list<TraceKind> kinds) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < events.size(); ++i)
        for (TraceKind k : kinds)
            if (events[i].kind == k) out.push_back(traceLine(events[i]));
    return out;
}

// The result points into the recorded events and is not a copy.
const RecordedEvent* FrontendEngine::find(const std::string& line, std::size_t from) const {
    for (std::size_t i = from; i < events.size(); ++i)
        if (traceLine(events[i]) == line) return &events[i];
    return nullptr;
}

TempStore::TempStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trackside-frontend-XXXXXX").string();
    // mkdtemp writes the real folder name over the X characters in place, so the pattern is read
    // again afterwards.
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
    dir_ = pattern;
    reopen();
}

TempStore::~TempStore() {
    // The store goes before its folder, and the error code keeps a failed removal from throwing in
    // a destructor.
    store_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
}

void TempStore::reopen() {
    // Assignment alone would build the new store while the old one still existed on the same
    // folder.
    store_.reset();
    store_ =
        std::make_unique<KeyValueStore>(dir_, [this](const std::string& l) { log.push_back(l); });
}

// These statics outlive each engine, so values from one test would otherwise reach the next.
void resetFrontendStatics() {
    Menu::levelNo = 0;
    Menu::soundon = false;
    Menu::btnsound = false;
    flowwcamera::instance = nullptr;
    ObjectRotation::Instance = nullptr;
}

}  // namespace ts::test
