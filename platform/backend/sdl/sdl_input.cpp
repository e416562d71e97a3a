/*
 * Turns SDL events into the engine's input events. Pointer positions become drawable pixels with y
 * counted up from the bottom; keys, pad buttons and triggers become named key events. One SDL
 * event gives at most one input event, and kinds without a case give none. Between calls triggers_
 * keeps the last travel reported for a trigger axis, so that small changes can be held back.
 */
#include "platform/backend/sdl/sdl_input.h"

#include <SDL2/SDL.h>

#include <cmath>
#include <string>

namespace ts {

namespace {

InputEvent pointer(InputEvent::Type type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointer = id;
    e.x = x;
    e.y = y;
    return e;
}

InputEvent key(InputEvent::Type type, std::string name, float value = 0) {
    InputEvent e;
    e.type = type;
    e.key = std::move(name);
    // Key events have no position, so x carries a trigger's travel and is 0 for plain keys and
    // buttons.
    e.x = value;
    return e;
}

}  // namespace

void InputTranslator::translate(const SDL_Event& e, const PointerSpace& s,
                                std::vector<InputEvent>& out) {
    // A drawable 2560 wide on a window 1280 wide gives kx = 2. The floor of 1 prevents a division
    // by zero when the window has no size.
    float kx = static_cast<float>(s.drawableWidth) / static_cast<float>(std::max(1, s.windowWidth));
    float ky =
        static_cast<float>(s.drawableHeight) / static_cast<float>(std::max(1, s.windowHeight));
    auto fromWindow = [&](int x, int y, InputEvent::Type type) {
        // With ky = 2 and a drawable 1440 high, window y = 100 becomes 1440 - 200 = 1240.
        out.push_back(pointer(type, 0, static_cast<float>(x) * kx,
                              static_cast<float>(s.drawableHeight) - static_cast<float>(y) * ky));
    };
    auto fromFinger = [&](const SDL_TouchFingerEvent& f, InputEvent::Type type) {
        // Adding 1 keeps finger 0 apart from the mouse, which is pointer 0. SDL gives finger
        // positions as fractions of the window: y = 0.25 at 1440 pixels becomes 0.75 * 1440 =
        // 1080.
        out.push_back(pointer(type, static_cast<int>(f.fingerId) + 1,
                              f.x * static_cast<float>(s.drawableWidth),
                              (1 - f.y) * static_cast<float>(s.drawableHeight)));
    };
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // SDL_TOUCH_MOUSEID marks mouse events that SDL makes from touches; passing them on
            // would report a touch twice.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                fromWindow(e.button.x, e.button.y, InputEvent::Type::PointerDown);
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT)
                fromWindow(e.button.x, e.button.y, InputEvent::Type::PointerUp);
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                fromWindow(e.motion.x, e.motion.y, InputEvent::Type::PointerMove);
            break;
        case SDL_FINGERDOWN:
            fromFinger(e.tfinger, InputEvent::Type::PointerDown);
            break;
        case SDL_FINGERMOTION:
            fromFinger(e.tfinger, InputEvent::Type::PointerMove);
            break;
        case SDL_FINGERUP:
            fromFinger(e.tfinger, InputEvent::Type::PointerUp);
            break;
        case SDL_KEYDOWN:
            // SDL repeats the key-down event while a key is held; the repeats are dropped, so a
            // hold gives a single KeyDown.
            if (!e.key.repeat)
                out.push_back(key(InputEvent::Type::KeyDown, SDL_GetKeyName(e.key.keysym.sym)));
            break;
        case SDL_KEYUP:
            out.push_back(key(InputEvent::Type::KeyUp, SDL_GetKeyName(e.key.keysym.sym)));
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const char* name = SDL_GameControllerGetStringForButton(
                static_cast<SDL_GameControllerButton>(e.cbutton.button));
            // The prefix keeps pad buttons apart from keyboard names; a button SDL cannot name
            // becomes "Pad:?".
            out.push_back(key(e.type == SDL_CONTROLLERBUTTONDOWN ? InputEvent::Type::KeyDown
                                                                 : InputEvent::Type::KeyUp,
                              std::string("Pad:") + (name ? name : "?")));
            break;
        }
        case SDL_CONTROLLERAXISMOTION: {
            int axis = e.caxis.axis;
            if (axis != SDL_CONTROLLER_AXIS_TRIGGERLEFT && axis != SDL_CONTROLLER_AXIS_TRIGGERRIGHT)
                break;
            float travel = std::max(0.0f, static_cast<float>(e.caxis.value) / 32767.0f);
            auto [it, fresh] = triggers_.try_emplace(axis, -1.0f);
            // After 0.50, a travel of 0.51 is dropped and 0.53 passes. The stored value changes
            // only when an event goes out, so slow movement adds up until it passes. The ends 0
            // and 1 are exempt, or the last small step to a full press or release could be lost.
            if (!fresh && std::abs(it->second - travel) < 0.02f && travel > 0 && travel < 1) break;
            it->second = travel;
            // Letting go of a trigger is also a KeyDown, with travel 0; no KeyUp is sent for it.
            out.push_back(key(
                InputEvent::Type::KeyDown,
                axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT ? "Pad:lefttrigger" : "Pad:righttrigger",
                travel));
            break;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // SDL sends a pad's events only while it is open. In this event `which` is a device
            // index, as the call expects.
            SDL_GameControllerOpen(e.cdevice.which);
            break;
        case SDL_WINDOWEVENT:
            // Both window events give FocusLost, so the receiver has to cope with getting it twice
            // in a row.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                InputEvent f;
                f.type = InputEvent::Type::FocusLost;
                out.push_back(f);
            }
            break;
        case SDL_QUIT: {
            InputEvent q;
            q.type = InputEvent::Type::Quit;
            out.push_back(q);
            break;
        }
        default:
            break;
    }
}

}  // namespace ts
