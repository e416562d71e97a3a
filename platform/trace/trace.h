#pragma once
// The trace: every effect that the game logic writes through the engine can be
// recorded, in order, as one event. Tests, the headless runner and the
// benchmarks read it; see docs/trace.md for the JSON Lines form.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <variant>

#include "platform/math/vec3.h"

namespace ts {

enum class TraceKind : std::uint8_t {
    Activate,        // scene object activated (value: none)
    Deactivate,      // scene object deactivated
    Enable,          // component enabled (object: "object/Kind")
    Disable,         // component disabled
    Destroy,         // scene object destroyed (takes effect when the handler returns)
    Copy,            // scene object copied from a template (value: the copy's name)
    Sprite,          // image sprite set (value: sprite name)
    Fill,            // image fill amount set (value: number)
    SliderValue,     // slider value set (value: number after clamping)
    SliderMax,       // slider maximum set
    SliderMin,       // slider minimum set
    SliderEnabled,   // slider enabled state set (value: bool)
    Interactable,    // button interactable set (value: bool)
    Toggle,          // on/off toggle state set (value: bool)
    Text,            // text label set (value: text)
    SoundPlay,       // sound source played (value: clip)
    SoundStop,       // sound source stopped
    ListenerVolume,  // listener volume set (value: number)
    TimeScale,       // global time scale set (value: number)
    SkyMaterial,     // scene sky material set (value: material name)
    Parent,          // parent set (value: parent name or "")
    LocalPosition,   // local position set (value: vector)
    LocalRotation,   // local rotation set (value: euler degrees)
    WorldPosition,   // world position set (value: vector)
    SceneLoad,       // scene load requested (value: scene name or "#index")
    SceneStart,      // scene became the running scene (value: scene name)
    StoreWrite,      // key-value store set (object: key, value: integer)
    AdRequest,       // advertising request (object: request name)
    TrainControl,    // locomotive write (object: "train/field", value)
    LinkOpened,      // device link opened (value: address)
    SleepTimeout,    // screen sleep time-out set (value: integer)
    Quit,            // application quit requested
    Log,             // diagnostic log line (value: text)
    ButtonPress,     // button pressed (object: button's object)
    TriggerEntry,    // trigger entry (object: volume, value: body object)
    SequenceStart,   // timed sequence started (object: "object/Kind", value: name)
    SequenceStop,    // timed sequence stopped by name
    DelayedCall,     // delayed call run (value: operation)
    Pause,           // the game paused or resumed (value: bool)
};

std::string_view traceKindName(TraceKind kind);

using TraceValue = std::variant<std::monostate, bool, std::int64_t, double, std::string, Vec3>;

struct TraceEvent {
    std::int64_t frame = 0;
    double time = 0;         // scaled seconds since the scene started
    std::string_view scene;  // scene name ("" for the process)
    TraceKind kind = TraceKind::Log;
    std::string_view object;  // object name, field-style ("cutscen[2]"), or request
    TraceValue value;
};

// One JSON object on one line, without the trailing newline.
std::string traceEventToJson(const TraceEvent& event);
// A short human-readable line for the runner's log.
std::string traceEventToText(const TraceEvent& event);

// Receives trace events. Recording costs one branch when no sink is set.
class Trace {
  public:
    using Sink = std::function<void(const TraceEvent&)>;

    bool enabled() const { return static_cast<bool>(sink_); }
    void setSink(Sink sink) { sink_ = std::move(sink); }
    void emit(const TraceEvent& event) const {
        if (sink_) sink_(event);
    }

  private:
    Sink sink_;
};

}  // namespace ts
