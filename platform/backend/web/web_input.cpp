/*
 * Turns the browser's mouse, touch, key, focus and visibility callbacks, together with a polled
 * game controller, into one queue of input events. The constructor registers static handlers with
 * this object as their user data; they filter and translate what the browser reports and append it
 * to the queue. Taking the events first polls the controller, so its changes land behind the
 * browser events already waiting, and then empties the queue into the caller's list. The
 * destructor removes the same callbacks, so that none is left holding a pointer to a destroyed
 * object.
 */
#include "platform/backend/web/web_input.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/backend/web/web_canvas.h"

namespace ts {

namespace {

// The canvas's top-left corner in client coordinates.
// clang-format off
EM_JS(void, canvas_origin, (const char* selector, double* x, double* y), {
    var canvas = document.querySelector(UTF8ToString(selector));
    var box = canvas ? canvas.getBoundingClientRect() : {left: 0, top: 0};
    HEAPF64[x >> 3] = box.left;
    HEAPF64[y >> 3] = box.top;
});
// The first connected game controller with the standard layout: its pressed
// buttons as bits (the standard layout's indices) and its triggers' travel
// 0..1. 0 when there is none.
EM_JS(int, read_gamepad, (int* pressed, float* left, float* right), {
    if (!navigator.getGamepads) return 0;
    var pads;
    try {
        // The call can throw where the page's permissions policy forbids controllers; that counts
        // as having none.
        pads = navigator.getGamepads() || [];
    } catch (e) {
        return 0;
    }
    for (var i = 0; i < pads.length; i++) {
        var pad = pads[i];
        // The list can hold null for empty slots. Without the standard mapping the button indices
        // would have no fixed meaning.
        if (!pad || pad.connected === false || pad.mapping !== 'standard') continue;
        var bits = 0;
        var buttons = pad.buttons || [];
        for (var b = 0; b < buttons.length && b < 17; b++) {
            var button = buttons[b];
            var down = typeof button === 'object' ? button.pressed : button > 0.5;
            // Bit b stands for button b: 0 and 9 held together give 1 + 512 = 513. The triggers
            // are left out because they are reported as travel.
            if (down && b !== 6 && b !== 7) bits |= 1 << b;
        }
        var travel = function(b) {
            var button = buttons[b];
            var value = button === undefined ? 0 : typeof button === 'object' ? button.value : button;
            // A value that is not a number becomes 0, and the rest is held within 0..1, so the end
            // checks in pollGamepad can compare exactly.
            return Math.max(0, Math.min(1, Number(value) || 0));
        };
        // The pointers are byte addresses; shifting by 2 gives the index into a heap view of
        // 4-byte elements.
        HEAP32[pressed >> 2] = bits;
        HEAPF32[left >> 2] = travel(6);
        HEAPF32[right >> 2] = travel(7);
        return 1;
    }
    return 0;
});
// clang-format on

// The standard layout's buttons by index, named as the window backend names
// a controller's buttons; the triggers (6, 7) are read as travel instead.
constexpr std::array<const char*, 17> kPadButtons = {
    "a",     "b",      "x",      "y",       "leftshoulder", "rightshoulder",
    nullptr, nullptr,  "back",   "start",   "leftstick",    "rightstick",
    "dpup",  "dpdown", "dpleft", "dpright", "guide"};

struct CodeName {
    const char* code;
    const char* name;
};

// Codes that follow no pattern. Two codes may share a name, as both Enter keys do. The array size
// must match the number of entries: a larger one would leave null codes at the end for the lookup
// to compare with.
constexpr std::array<CodeName, 30> kNamedCodes = {{
    {"Space", "Space"},
    {"Enter", "Return"},
    {"NumpadEnter", "Return"},
    {"Escape", "Escape"},
    {"Tab", "Tab"},
    {"Backspace", "Backspace"},
    {"ArrowUp", "Up"},
    {"ArrowDown", "Down"},
    {"ArrowLeft", "Left"},
    {"ArrowRight", "Right"},
    {"ShiftLeft", "Left Shift"},
    {"ShiftRight", "Right Shift"},
    {"ControlLeft", "Left Ctrl"},
    {"ControlRight", "Right Ctrl"},
    {"AltLeft", "Left Alt"},
    {"AltRight", "Right Alt"},
    {"Minus", "-"},
    {"Equal", "="},
    {"Comma", ","},
    {"Period", "."},
    {"Slash", "/"},
    {"Semicolon", ";"},
    {"Quote", "'"},
    {"BracketLeft", "["},
    {"BracketRight", "]"},
    {"Backslash", "\\"},
    {"Backquote", "`"},
    {"Home", "Home"},
    {"End", "End"},
    {"Delete", "Delete"},
}};

}  // namespace

// Tries the regular patterns first and then searches the table. The length checks keep longer
// codes with the same prefix out of the patterns: "NumpadEnter" fails the Numpad test and is found
// in the table.
std::string keyNameForCode(std::string_view code) {
    auto startsWith = [&](std::string_view prefix) {
        return code.substr(0, prefix.size()) == prefix;
    };
    if (startsWith("Key") && code.size() == 4) return std::string(code.substr(3));
    if (startsWith("Digit") && code.size() == 6) return std::string(code.substr(5));
    if (startsWith("Numpad") && code.size() == 7 && code[6] >= '0' && code[6] <= '9')
        return "Keypad " + std::string(code.substr(6));
    // Function keys keep their code as their name. The digit check turns away "Fn", which has a
    // fitting length.
    if (code.size() >= 2 && code.size() <= 3 && code[0] == 'F' && code[1] >= '1' && code[1] <= '9')
        return std::string(code);
    for (const CodeName& entry : kNamedCodes)
        if (code == entry.code) return entry.name;
    return {};
}

// The browser's handlers, with access to the queue.
struct WebInputHandlers {
    // For all these handlers, returning EM_TRUE makes Emscripten prevent the browser's default
    // action, and EM_FALSE leaves it alone.
    static EM_BOOL mouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto& input = *static_cast<WebInput*>(self);
        // Presses and releases count for the main button only; moves pass whatever their button
        // field says.
        if (e->button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        switch (type) {
            case EMSCRIPTEN_EVENT_MOUSEDOWN:
                input.mouseDown_ = true;
                input.pointer(InputEvent::Type::PointerDown, 0, e->clientX, e->clientY);
                return EM_TRUE;
            case EMSCRIPTEN_EVENT_MOUSEMOVE:
                input.pointer(InputEvent::Type::PointerMove, 0, e->clientX, e->clientY);
                return EM_FALSE;
            case EMSCRIPTEN_EVENT_MOUSEUP:
                // Releases are heard on the whole window but presses only on the canvas, so a
                // click that began elsewhere on the page must not yield a lone PointerUp.
                if (!input.mouseDown_) return EM_FALSE;
                input.mouseDown_ = false;
                input.pointer(InputEvent::Type::PointerUp, 0, e->clientX, e->clientY);
                return EM_TRUE;
            default:
                return EM_FALSE;
        }
    }

    static EM_BOOL touch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto& input = *static_cast<WebInput*>(self);
        // The last case covers a cancelled touch as well as a lifted finger, so a touch the system
        // takes over still ends with a PointerUp.
        InputEvent::Type what = type == EMSCRIPTEN_EVENT_TOUCHSTART  ? InputEvent::Type::PointerDown
                                : type == EMSCRIPTEN_EVENT_TOUCHMOVE ? InputEvent::Type::PointerMove
                                                                     : InputEvent::Type::PointerUp;
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            // The event also lists fingers that did not change. When a second finger lands beside
            // a resting one, only the new one gives a PointerDown. Identifier 0 becomes pointer 1,
            // as 0 is the mouse.
            if (t.isChanged)
                input.pointer(what, static_cast<int>(t.identifier) + 1,
                              static_cast<double>(t.clientX), static_cast<double>(t.clientY));
        }
        return EM_TRUE;
    }

    static EM_BOOL key(int type, const EmscriptenKeyboardEvent* e, void* self) {
        auto& input = *static_cast<WebInput*>(self);
        // Browser shortcuts (reload, zoom, developer tools) keep working.
        if (e->ctrlKey || e->metaKey || e->altKey) return EM_FALSE;
        // The code names the key's place on the keyboard, not the character it types, so bindings
        // stay in the same place under other layouts.
        std::string name = keyNameForCode(e->code);
        if (name.empty()) return EM_FALSE;
        // Function keys and Tab keep their browser meaning too (F5 reloads),
        // but F11 is the game's own fullscreen switch; the other keys would
        // scroll the page or go back.
        bool functionKey = name.size() >= 2 && name[0] == 'F' && name[1] >= '1' && name[1] <= '9';
        bool keepDefault = (functionKey && name != "F11") || name == "Tab";
        // Repeats are not queued, but their default action is still prevented; otherwise holding
        // Space or an arrow would scroll the page.
        if (type == EMSCRIPTEN_EVENT_KEYDOWN && e->repeat) return keepDefault ? EM_FALSE : EM_TRUE;
        input.key(
            type == EMSCRIPTEN_EVENT_KEYDOWN ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
            std::move(name));
        return keepDefault ? EM_FALSE : EM_TRUE;
    }

    static EM_BOOL blur(int, const EmscriptenFocusEvent*, void* self) {
        static_cast<WebInput*>(self)->focusLost();
        return EM_FALSE;
    }

    // Becoming visible again queues nothing. Hiding a tab may also blur the window, so one switch
    // can queue FocusLost twice.
    static EM_BOOL visibility(int, const EmscriptenVisibilityChangeEvent* e, void* self) {
        if (e->hidden) static_cast<WebInput*>(self)->focusLost();
        return EM_FALSE;
    }
};

// Mouse moves and releases are taken from the window so that a drag continues outside the canvas.
// Touches need only the canvas, since the browser keeps sending a touch's events to the element it
// started on.
WebInput::WebInput(const WebCanvas& canvas) : canvas_(canvas) {
    const char* target = canvas.selector().c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_mousedown_callback(target, this, EM_TRUE, &WebInputHandlers::mouse);
    emscripten_set_mousemove_callback(window, this, EM_TRUE, &WebInputHandlers::mouse);
    emscripten_set_mouseup_callback(window, this, EM_TRUE, &WebInputHandlers::mouse);
    emscripten_set_touchstart_callback(target, this, EM_TRUE, &WebInputHandlers::touch);
    emscripten_set_touchmove_callback(target, this, EM_TRUE, &WebInputHandlers::touch);
    emscripten_set_touchend_callback(target, this, EM_TRUE, &WebInputHandlers::touch);
    emscripten_set_touchcancel_callback(target, this, EM_TRUE, &WebInputHandlers::touch);
    emscripten_set_keydown_callback(window, this, EM_TRUE, &WebInputHandlers::key);
    emscripten_set_keyup_callback(window, this, EM_TRUE, &WebInputHandlers::key);
    emscripten_set_blur_callback(window, this, EM_TRUE, &WebInputHandlers::blur);
    emscripten_set_visibilitychange_callback(this, EM_TRUE, &WebInputHandlers::visibility);
}

WebInput::~WebInput() {
    const char* target = canvas_.selector().c_str();
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    // A null callback removes the handler registered for that target and event.
    emscripten_set_mousedown_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_mousemove_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_mouseup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchstart_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchmove_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchend_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_touchcancel_callback(target, nullptr, EM_TRUE, nullptr);
    emscripten_set_keydown_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_keyup_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_blur_callback(window, nullptr, EM_TRUE, nullptr);
    emscripten_set_visibilitychange_callback(nullptr, EM_TRUE, nullptr);
}

// Compares the controller with the state kept from the last poll and queues only the differences.
// A controller that disappears reads as no buttons and no travel, so what was held is released.
void WebInput::pollGamepad() {
    int pressed = 0;
    float travel[2] = {0, 0};
    bool present = read_gamepad(&pressed, &travel[0], &travel[1]) != 0;
    if (!present) pressed = 0;
    for (std::size_t b = 0; b < kPadButtons.size(); ++b) {
        if (!kPadButtons[b]) continue;
        // If the last poll had 1 and this one has 513, only bit 9 differs, and a single KeyDown
        // "Pad:start" is queued.
        bool down = (pressed >> b) & 1, was = (padButtons_ >> b) & 1;
        if (down != was)
            key(down ? InputEvent::Type::KeyDown : InputEvent::Type::KeyUp,
                std::string("Pad:") + kPadButtons[b]);
    }
    padButtons_ = pressed;
    // Triggers as the window backend reports them: their travel, when it has
    // moved by 2 % or reached an end.
    static constexpr const char* kTriggers[2] = {"Pad:lefttrigger", "Pad:righttrigger"};
    for (int t = 0; t < 2; ++t) {
        float now = present ? travel[t] : 0.0f;
        float& last = padTriggers_[t];
        bool first = last < 0;
        bool atEnd = (now == 0.0f || now == 1.0f) && now != last;
        // A first reading of 0 is stored without an event. Later readings are measured against the
        // last reported travel, so slow movement adds up: after 0.50, a reading of 0.51 is skipped
        // and 0.53 is sent. Going from 0.99 to 1 is sent despite the small step, so bindings see
        // the full end.
        if (first ? now == 0.0f : !atEnd && std::fabs(now - last) < 0.02f) {
            if (first) last = now;
            continue;
        }
        last = now;
        InputEvent e;
        // A trigger's return to 0 is a KeyDown too, with x = 0; triggers queue no KeyUp.
        e.type = InputEvent::Type::KeyDown;
        e.key = kTriggers[t];
        e.x = now;
        queue_.push_back(std::move(e));
    }
}

void WebInput::take(std::vector<InputEvent>& out) {
    pollGamepad();
    out.insert(out.end(), std::make_move_iterator(queue_.begin()),
               std::make_move_iterator(queue_.end()));
    // The moved events are still in the queue as emptied shells and must be dropped before the
    // next frame.
    queue_.clear();
}

// Maps a client position to buffer pixels with y up. With the canvas at (10, 20), shown at 400 x
// 300 and drawn at 800 x 600, client (110, 70) becomes x = 100 * 2 = 200 and y = 600 - 50 * 2 =
// 500.
void WebInput::pointer(InputEvent::Type type, int id, double clientX, double clientY) {
    double left = 0, top = 0;
    // Asked anew for each event, because scrolling or a layout change moves the canvas without a
    // change of its size.
    canvas_origin(canvas_.selector().c_str(), &left, &top);
    // Both sizes come from the last fitToPage, which keeps the CSS size at 1 or more, so the
    // division is defined.
    double kx = canvas_.width() / canvas_.cssWidth();
    double ky = canvas_.height() / canvas_.cssHeight();
    InputEvent e;
    e.type = type;
    e.pointer = id;
    e.x = static_cast<float>((clientX - left) * kx);
    e.y = static_cast<float>(canvas_.height() - (clientY - top) * ky);
    queue_.push_back(e);
}

void WebInput::key(InputEvent::Type type, std::string name) {
    InputEvent e;
    e.type = type;
    e.key = std::move(name);
    queue_.push_back(std::move(e));
}

// Queued in order like the rest, so input that came before the loss still reaches the game first.
void WebInput::focusLost() {
    InputEvent e;
    e.type = InputEvent::Type::FocusLost;
    queue_.push_back(e);
}

}  // namespace ts
