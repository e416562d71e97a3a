/*
 * Formats a trace event in two ways: as a JSON object with a fixed set of fields, and as a shorter
 * line for reading. Both take the kind's name from the same switch and the value from the same
 * helper, so numbers, flags and vectors look alike in either. The JSON form writes null for a
 * missing value, whereas the text form leaves out an empty scene, an empty object and a missing
 * value.
 */
#include "platform/trace/trace.h"

#include <cmath>
#include <cstdio>

namespace ts {

// These strings are what appears in the traces, so changing one changes the output of both forms.
// Some are shorter than their enumerator, such as "sky" and "ad". The views point at literals and
// stay valid.
std::string_view traceKindName(TraceKind kind) {
    switch (kind) {
        case TraceKind::Activate:
            return "activate";
        case TraceKind::Deactivate:
            return "deactivate";
        case TraceKind::Enable:
            return "enable";
        case TraceKind::Disable:
            return "disable";
        case TraceKind::Destroy:
            return "destroy";
        case TraceKind::Copy:
            return "copy";
        case TraceKind::Sprite:
            return "sprite";
        case TraceKind::Fill:
            return "fill";
        case TraceKind::SliderValue:
            return "slider-value";
        case TraceKind::SliderMax:
            return "slider-max";
        case TraceKind::SliderMin:
            return "slider-min";
        case TraceKind::SliderEnabled:
            return "slider-enabled";
        case TraceKind::Interactable:
            return "interactable";
        case TraceKind::Toggle:
            return "toggle";
        case TraceKind::Text:
            return "text";
        case TraceKind::SoundPlay:
            return "sound-play";
        case TraceKind::SoundStop:
            return "sound-stop";
        case TraceKind::ListenerVolume:
            return "listener-volume";
        case TraceKind::TimeScale:
            return "time-scale";
        case TraceKind::SkyMaterial:
            return "sky";
        case TraceKind::Parent:
            return "parent";
        case TraceKind::LocalPosition:
            return "local-position";
        case TraceKind::LocalRotation:
            return "local-rotation";
        case TraceKind::WorldPosition:
            return "world-position";
        case TraceKind::SceneLoad:
            return "scene-load";
        case TraceKind::SceneStart:
            return "scene-start";
        case TraceKind::StoreWrite:
            return "store-write";
        case TraceKind::AdRequest:
            return "ad";
        case TraceKind::TrainControl:
            return "train";
        case TraceKind::LinkOpened:
            return "link";
        case TraceKind::SleepTimeout:
            return "sleep-timeout";
        case TraceKind::Quit:
            return "quit";
        case TraceKind::Log:
            return "log";
        case TraceKind::ButtonPress:
            return "press";
        case TraceKind::TriggerEntry:
            return "trigger";
        case TraceKind::SequenceStart:
            return "sequence-start";
        case TraceKind::SequenceStop:
            return "sequence-stop";
        case TraceKind::DelayedCall:
            return "delayed-call";
        case TraceKind::Pause:
            return "pause";
    }
    // Reached only for a value without a case. As there is no default label, a compiler can warn
    // when a new enumerator is missing above.
    return "?";
}

namespace {

void appendEscaped(std::string& out, std::string_view s) {
    out += '"';
    // Read as unsigned char so that bytes from 0x80 up compare as large, not negative. They miss
    // the control-character test and pass through unchanged, which keeps UTF-8 text intact.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

// Shortest round-trip form is not needed; six significant digits keep traces
// stable and readable.
void appendNumber(std::string& out, double v) {
    // JSON has no notation for infinity or NaN, so both become null, the same as a missing value.
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // 0.1 + 0.2 gives "0.3" and 1234567.0 gives "1.23457e+06".
    std::snprintf(buf, sizeof buf, "%.6g", v);
    out += buf;
}

void appendValue(std::string& out, const TraceValue& value) {
    // The branches test the exact type held. The last one takes whatever remains and needs x, y
    // and z, so a new alternative without them fails to compile until it gets its own branch.
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) {
                out += "null";
            } else if constexpr (std::is_same_v<V, bool>) {
                out += v ? "true" : "false";
            } else if constexpr (std::is_same_v<V, std::int64_t>) {
                // Integers keep all their digits: 1234567 stays as it is here, while the same
                // number held as a double is rounded to six digits.
                out += std::to_string(v);
            } else if constexpr (std::is_same_v<V, double>) {
                appendNumber(out, v);
            } else if constexpr (std::is_same_v<V, std::string>) {
                appendEscaped(out, v);
            } else {
                out += '[';
                appendNumber(out, v.x);
                out += ',';
                appendNumber(out, v.y);
                out += ',';
                appendNumber(out, v.z);
                out += ']';
            }
        },
        value);
}

}  // namespace

std::string traceEventToJson(const TraceEvent& e) {
    std::string out;
    // Only a starting size; longer events make the string grow.
    out.reserve(96);
    out += "{\"frame\":";
    out += std::to_string(e.frame);
    out += ",\"t\":";
    char buf[32];
    // Thousandths of a second, so 12.34567 becomes 12.346. The decimal point follows the C numeric
    // locale, and JSON needs it to be a dot.
    std::snprintf(buf, sizeof buf, "%.3f", e.time);
    out += buf;
    out += ",\"scene\":";
    appendEscaped(out, e.scene);
    out += ",\"kind\":";
    appendEscaped(out, traceKindName(e.kind));
    out += ",\"object\":";
    appendEscaped(out, e.object);
    out += ",\"value\":";
    appendValue(out, e.value);
    out += '}';
    return out;
}

std::string traceEventToText(const TraceEvent& e) {
    char head[64];
    // Right-aligned to eight characters, so 12.5 gives "[  12.500] " and the columns line up to
    // 9999.999.
    std::snprintf(head, sizeof head, "[%8.3f] ", e.time);
    std::string out = head;
    // With every part present a line reads "[  12.500] Menu: toggle Sound = true".
    if (!e.scene.empty()) {
        out += e.scene;
        out += ": ";
    }
    out += traceKindName(e.kind);
    if (!e.object.empty()) {
        out += ' ';
        out += e.object;
    }
    // String values are quoted and escaped here as well, so an empty string shows as = "" and
    // differs from no value. Scene and object go in as they are.
    if (!std::holds_alternative<std::monostate>(e.value)) {
        out += " = ";
        appendValue(out, e.value);
    }
    return out;
}

}  // namespace ts
