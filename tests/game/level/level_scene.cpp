/*
 * Builds a level scene in code, runs it at a fixed frame rate and turns the recorded engine events
 * into text lines that tests compare. The constructor resets the static game state and loads
 * "Gameplay 12" through the build list, so a restart or a next level runs build() again and
 * replaces the scene pointers. A test then calls mark() to choose where reading starts, runs
 * frames or commands, and reads the events back. All the readers walk the same event list from
 * that mark; writes() and timeline() also leave out what shown() rejects.
 */
#include "level_scene.h"

#include <cmath>
#include <cstdio>
#include <stdexcept>

#include "game/frontend/menu.h"
#include "game/level/level_kinds.h"
#include "game/level/level_row.h"
#include "platform/animation/animation_controller.h"
#include "platform/content/json.h"
#include "platform/ui/widgets.h"

namespace ts::test {

namespace {

// One frame is 0.01 s, so the two decimals that timeline() prints name a frame exactly: 2480
// frames read as 24.80.
constexpr double kFps = 100;

// An event without a value gives empty text, which makes writeLine leave out the "=". Doubles go
// through %g, so a time scale of 1.0 reads "1" and not "1.000000".
std::string valueText(const TraceValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            char buf[64];
            if constexpr (std::is_same_v<V, std::monostate>) {
                return "";
            } else if constexpr (std::is_same_v<V, bool>) {
                return v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                return std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                std::snprintf(buf, sizeof buf, "%g", v);
                return buf;
            } else if constexpr (std::is_same_v<V, std::string>) {
                return v;
            } else {
                // Adding 0.0f turns a negative zero into a positive one, so a component never
                // prints as "-0".
                std::snprintf(buf, sizeof buf, "[%g,%g,%g]", v.x + 0.0f, v.y + 0.0f, v.z + 0.0f);
                return buf;
            }
        },
        value);
}

// The kinds of writes that game logic makes to content (not the engine's
// bookkeeping of sequences, delayed calls, presses and log lines).
bool isContentWrite(TraceKind kind) {
    // Kinds not listed count as content writes, so a new trace kind shows up in the expected
    // timelines until it is added here.
    switch (kind) {
        case TraceKind::SequenceStart:
        case TraceKind::SequenceStop:
        case TraceKind::DelayedCall:
        case TraceKind::Log:
        case TraceKind::ButtonPress:
        case TraceKind::TriggerEntry:
        case TraceKind::SceneStart:
            return false;
        default:
            return true;
    }
}

}  // namespace

// Activation is shortened to a sign and the object's name. Other events read as kind, object and
// value, as in "sound-play BtnSound=BtnSound.wav"; with no object the middle part drops out, as in
// "scene-load=Menu".
std::string writeLine(const RecordedEvent& e) {
    if (e.kind == TraceKind::Activate) return "+" + e.object;
    if (e.kind == TraceKind::Deactivate) return "-" + e.object;
    std::string line(traceKindName(e.kind));
    if (!e.object.empty()) line += " " + e.object;
    std::string value = valueText(e.value);
    if (!value.empty()) line += "=" + value;
    return line;
}

// These statics outlive a scene and a test, so they are set before the load at the end, which
// builds the scene. Both sound flags take the "off" options without inverting them.
LevelScene::LevelScene(LevelOptions o) : options(std::move(o)), f(kFps) {
    Menu::levelNo = options.level;
    GameManager::instance = nullptr;
    GameManager::C = 7;  // whatever an earlier level left
    DemoUI_v3::instance = nullptr;
    Gameplay::instan = nullptr;
    Menu::soundon = options.musicOff;
    Menu::btnsound = options.buttonSoundsOff;
    registerLevelKinds(f.engine.kinds());
    if (options.ads) ads.emplace(f.engine);
    // The builder holds `this`, so the fixture must stay at its address while the engine can still
    // load scenes.
    f.engine.buildList().add("Gameplay 12", [this](Scene& s, std::string&) {
        build(s);
        return true;
    });
    f.engine.buildList().add("Menu", [](Scene& s, std::string&) {
        s.createObject("MenuRoot");
        return true;
    });
    // A constructor cannot use gtest's ASSERT macros, so a failed load throws.
    if (!f.engine.loadSceneNow("Gameplay 12")) throw std::runtime_error("level scene did not load");
}

// Fields are filled from the kind's own field table, so a new GameManager field gets its content
// by type without an edit here. After a reload, pointers a test copied earlier still refer to the
// previous build.
void LevelScene::build(Scene& s) {
    ++builds;
    scene = &s;
    s.setLevels(shippedLevelRows());
    // This is the index the fixture was made with, even after Next has moved Menu::levelNo on; it
    // only sets the length of unset per-level lists.
    const std::size_t level = static_cast<std::size_t>(options.level);
    auto content = [&s](const std::string& name) -> SceneObject& {
        SceneObject& o = s.createObject(name);
        o.setActive(false);
        return o;
    };

    // The driving panel with its controls.
    SceneObject& panelObject = s.createObject("contral");
    panel = &panelObject.add<DemoUI_v3>();
    // The list gets the length a test asks for, but its slots hold no locomotive.
    panel->train.items.assign(options.panelTrainEntries, nullptr);
    auto makeSlider = [&s](const char* name, float min, float max, float value) {
        Slider& sl = s.createObject(name).add<Slider>();
        sl.setMinValue(min);
        sl.setMaxValue(max);
        sl.setValue(value);
        return &sl;
    };
    panel->maxSpeedSlider = makeSlider("maxSpeedSlider", 0, 120, 60);
    panel->accelerationSlider = makeSlider("accelerationSlider", -1, 1, 0);
    // shown() filters events by this object's name, so the two must change together.
    panel->brakeSlider = makeSlider("brakeSlider", 0, 1, 0);
    panel->automaticBrakes = &s.createObject("automaticBrakes").add<Toggle>();
    panel->playerInputText = &s.createObject("playerInputText").add<TextLabel>();

    SceneObject& managerObject = s.createObject("GameManager");
    gm = &managerObject.add<GameManager>();
    for (const FieldInfo& field : gm->kind().fields) {
        const bool unset = options.unset.count(field.name) > 0;
        switch (field.type) {
            case FieldType::Object:
                if (unset) break;
                field.set(*gm, &content(field.name));
                break;
            case FieldType::ObjectList: {
                // With five entries, level index 5 lies just past the end of each per-level list,
                // which the test for a level without a row uses.
                std::size_t count = field.perLevel ? 5
                                    : field.name == "cameara"
                                        ? static_cast<std::size_t>(options.cameras)
                                        : 3;
                // An unset per-level list stops just short of the tested level: at level 3 it
                // keeps entries 0 to 2, so index 3 has none. Other unset lists are empty.
                if (unset) count = field.perLevel ? level : 0;
                std::vector<SceneObject*> entries;
                for (std::size_t i = 0; i < count; ++i) {
                    SceneObject& o = content(field.name + std::to_string(i));
                    // loco() dereferences the LocomotiveController without a check, so each train
                    // needs one.
                    if (field.name == "trains") {
                        o.add<LocomotiveController>();
                        o.add<DoorController>();
                        o.add<KeyboardInput>();
                    }
                    if (field.name == "door" || field.name == "doorfinish")
                        o.add<AnimationController>().setEnabled(false);
                    entries.push_back(&o);
                }
                field.set(*gm, entries);
                break;
            }
            case FieldType::Component: {
                if (unset) break;
                // The manager must share the panel built above, which is why the panel is made
                // first.
                if (field.componentKind == "DemoUI_v3") {
                    field.set(*gm, panel);
                    break;
                }
                SceneObject& o = s.createObject(field.name);
                Component* c = nullptr;
                if (field.componentKind == "Image") c = &o.add<Image>();
                if (field.componentKind == "TextLabel") c = &o.add<TextLabel>();
                if (field.componentKind == "SoundSource") {
                    auto& sound = o.add<SoundSource>();
                    sound.clip = field.name + ".wav";
                    c = &sound;
                }
                if (!c) throw std::runtime_error("fixture: no component for " + field.name);
                field.set(*gm, c);
                break;
            }
            case FieldType::String:
                // A string field holds its own name, so a value read back tells which field it
                // came from.
                if (!unset) field.set(*gm, field.name);
                break;
            default:
                break;
        }
    }
    // filimage stays null when a test unsets it.
    if (gm->filimage) gm->filimage->add<Image>();

    // The route-event component, inactive so that only its references matter.
    route = nullptr;
    if (options.routeEvents) {
        SceneObject& routeObject = content("Gameplay");
        route = &routeObject.add<Gameplay>();
        route->dooranim = &content("route.dooranim");
        route->nodooranim = &content("route.nodooranim");
        route->Camer = &content("route.Camer");
        route->drivbts = &content("route.drivbts");
        route->driveanimation = &content("route.driveanimation");
        Gameplay::instan = route;
    }
}

// Rounding matters because 0.29 * 100 comes out just under 29, and truncating it would lose a
// frame.
void LevelScene::runSeconds(double seconds) {
    runFrames(static_cast<int>(std::lround(seconds * kFps)));
}

void LevelScene::mark() {
    markIndex_ = f.events.size();
    rebase();
}

// Moves only the zero of the clock and keeps the events since the mark. The intro tests mark
// first, run one frame and then rebase, so the first step is still read, at 0.00.
void LevelScene::rebase() {
    zero_ = static_cast<double>(f.engine.frame());
}

std::vector<std::string> LevelScene::writes() const {
    std::vector<std::string> out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i)
        if (shown(f.events[i])) out.push_back(writeLine(f.events[i]));
    return out;
}

std::vector<std::string> LevelScene::timeline() const {
    std::vector<std::string> out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i) {
        const RecordedEvent& e = f.events[i];
        if (!shown(e)) continue;
        char at[32];
        std::snprintf(at, sizeof at, "%.2f ", (static_cast<double>(e.frame) - zero_) / kFps);
        out.push_back(at + writeLine(e));
    }
    return out;
}

// Log lines are no content writes, so shown() would drop them; they are picked by kind instead.
std::vector<std::string> LevelScene::logs() const {
    std::vector<std::string> out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i)
        if (f.events[i].kind == TraceKind::Log) out.push_back(valueText(f.events[i].value));
    return out;
}

// Repeated loads stay in the list, so a second, unwanted load makes a comparison fail.
std::vector<std::string> LevelScene::loads() const {
    std::vector<std::string> out;
    for (std::size_t i = markIndex_; i < f.events.size(); ++i)
        if (f.events[i].kind == TraceKind::SceneLoad) out.push_back(valueText(f.events[i].value));
    return out;
}

// Searches the running scene, not `scene`: once the menu has loaded, level objects are no longer
// found and this throws.
SceneObject& LevelScene::obj(const std::string& name) const {
    Scene* running = f.engine.activeScene();
    SceneObject* o = running ? running->findObject(name) : nullptr;
    if (!o) throw std::runtime_error("no object named " + name);
    return *o;
}

LocomotiveController& LevelScene::loco(int level) const {
    return *obj("trains" + std::to_string(level)).find<LocomotiveController>();
}

// Bookkeeping events stay hidden even with showPanelFrames, which only brings back the panel's
// writes filtered below.
bool LevelScene::shown(const RecordedEvent& e) const {
    if (!isContentWrite(e.kind)) return false;
    if (showPanelFrames) return true;
    auto endsWith = [&e](std::string_view tail) {
        return e.object.size() >= tail.size() &&
               e.object.compare(e.object.size() - tail.size(), tail.size(), tail) == 0;
    };
    switch (e.kind) {
        case TraceKind::Fill:
            return false;
        case TraceKind::TrainControl:
            // Matching the end of the name covers these controls on whichever object stands before
            // the slash.
            return !endsWith("/maxSpeed") && !endsWith("/acceleration") &&
                   !endsWith("/automaticBrakes") && !endsWith("/brake");
        case TraceKind::Enable:
        case TraceKind::Disable:
        case TraceKind::SliderValue:
            return e.object.rfind("brakeSlider", 0) != 0;
        default:
            return true;
    }
}

// Needs a whole line to match; without one the result is empty.
std::vector<std::string> from(const std::vector<std::string>& lines, const std::string& first) {
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == first) return {lines.begin() + static_cast<long>(i), lines.end()};
    return {};
}

// Matches part of a line and keeps that line, which cuts off what the newly loaded scene writes.
// If nothing matches, all the lines come back, so a caller must still check the last one.
std::vector<std::string> through(const std::vector<std::string>& lines, const std::string& needle) {
    std::vector<std::string> out;
    for (const std::string& line : lines) {
        out.push_back(line);
        if (line.find(needle) != std::string::npos) break;
    }
    return out;
}

}  // namespace ts::test
