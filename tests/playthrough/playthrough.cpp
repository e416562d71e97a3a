/*
 * Runs the game headless with the settings of a PlaySetup and answers questions about what
 * happened. play() resets the menu's statics, presets completion keys in the store folder, then
 * runs with a trace observer that copies the kept events as text into a Playthrough. The query
 * methods scan that list in order, while stored() opens the store folder again, so the folder has
 * to outlive the run; the shared holder in the result sees to that. An event kind that kept()
 * drops cannot be found by any query.
 */
#include "playthrough.h"

#include <stdlib.h>

#include <variant>

#include <gtest/gtest.h>

#include "game/frontend/menu.h"
#include "platform/store/key_value_store.h"

namespace ts::test {

namespace {

// The level scene's companion, added beside it (content/README.md).
constexpr const char* kCompanionScene = "Gameplay 12 ambience";

// Other alternatives, such as a floating-point number, become an empty text.
std::string valueText(const TraceValue& v) {
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* n = std::get_if<std::int64_t>(&v)) return std::to_string(*n);
    if (const auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    return "";
}

// Only the kinds the playthroughs look at are kept: a level writes the train
// every frame.
bool kept(TraceKind kind) {
    switch (kind) {
        case TraceKind::Activate:
        case TraceKind::Deactivate:
        case TraceKind::SceneLoad:
        case TraceKind::SceneStart:
        case TraceKind::StoreWrite:
        case TraceKind::Log:
        case TraceKind::ButtonPress:
        case TraceKind::TriggerEntry:
            return true;
        default:
            return false;
    }
}

}  // namespace

TempFolder::TempFolder() {
    // mkdtemp replaces the six X in place, so it needs a writable string, which then holds the
    // real path.
    std::string pattern =
        (std::filesystem::temp_directory_path() / "trackside-playthrough-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) ADD_FAILURE() << "no temporary folder";
    path = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
}

std::string keyOf(int level) {
    return "l" + std::to_string(level + 1);
}

int Playthrough::stored(const std::string& key) const {
    KeyValueStore values(store->path, [](const std::string&) {});
    return values.getInt(key, 0);
}

std::vector<const PlayEvent*> Playthrough::find(TraceKind kind, const std::string& object,
                                                const std::string& scene) const {
    // The pointers lead into events and hold only while this Playthrough lives and its list is
    // unchanged.
    std::vector<const PlayEvent*> out;
    for (const PlayEvent& e : events)
        if (e.kind == kind && e.object == object && (scene.empty() || e.scene == scene))
            out.push_back(&e);
    return out;
}

std::vector<std::string> Playthrough::logs(const std::string& text) const {
    std::vector<std::string> out;
    for (const PlayEvent& e : events)
        if (e.kind == TraceKind::Log && e.value.find(text) != std::string::npos)
            out.push_back(e.value);
    return out;
}

std::vector<std::string> Playthrough::sceneStarts() const {
    std::vector<std::string> out;
    for (const PlayEvent& e : events)
        if (e.kind == TraceKind::SceneStart && e.value != kCompanionScene) out.push_back(e.value);
    return out;
}

std::vector<PlayEvent> Playthrough::sinceLastStart(const std::string& scene) const {
    std::size_t from = events.size();
    // Later matches overwrite from, so the last start wins; without a start it stays at the end
    // and the result is empty.
    for (std::size_t i = 0; i < events.size(); ++i)
        if (events[i].kind == TraceKind::SceneStart && events[i].value == scene) from = i;
    // The scene's objects are written as it loads, just before its start event.
    while (from > 0 && from < events.size() && events[from - 1].scene == scene &&
           events[from - 1].kind != TraceKind::SceneStart)
        --from;
    return {events.begin() + static_cast<std::ptrdiff_t>(std::min(from, events.size())),
            events.end()};
}

std::string Playthrough::story() const {
    std::string out;
    for (const PlayEvent& e : events)
        if (e.kind == TraceKind::Log && (e.value.rfind("autopilot: ", 0) == 0 || e.value == "fail"))
            out += "  [" + e.scene + "] " + e.value + "\n";
    return out;
}

Playthrough play(const PlaySetup& setup) {
    // These statics outlive a run, so an earlier test in the same process would otherwise leak its
    // level into this one.
    Menu::levelNo = 0;
    Menu::soundon = false;
    Menu::btnsound = false;

    Playthrough out;
    out.store = setup.store ? setup.store : std::make_shared<TempFolder>();
    {
        // The inner block closes this store before the run is given the same folder.
        KeyValueStore store(out.store->path,
                            [](const std::string& line) { ADD_FAILURE() << line; });
        for (const std::string& key : setup.keysSet) store.setInt(key, 1);
    }
    RunOptions options;
    options.contentDir = std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content";
    options.scene = setup.scene;
    options.level = setup.level;
    options.setLevelIndex = [](int level) { Menu::levelNo = level; };
    options.seconds = setup.seconds;
    options.fps = 30;
    options.storeDir = out.store->path;
    options.autopilot = setup.autopilot;
    // Captures out by reference, which holds because events arrive during runHeadless below; the
    // strings are copied so the records outlast each event.
    options.trace.observer = [&out](const TraceEvent& e) {
        if (kept(e.kind))
            out.events.push_back(
                {std::string(e.scene), e.kind, std::string(e.object), valueText(e.value)});
    };
    out.result = runHeadless(options);
    return out;
}

}  // namespace ts::test
