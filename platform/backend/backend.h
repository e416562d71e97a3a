#pragma once
// What a backend provides to the engine: the clock, input, output of the
// picture and the sound, files, and the device services. The headless backend
// (headless_backend.h) is a complete backend without a window; the windowed and
// browser backends implement the same interface.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ts {

class Engine;

// A pointer or touch event in screen pixels, or a key.
struct InputEvent {
    enum class Type { PointerDown, PointerMove, PointerUp, KeyDown, KeyUp, FocusLost, Quit };
    Type type = Type::PointerDown;
    int pointer = 0;  // touch finger id, or 0 for the mouse
    float x = 0, y = 0;
    std::string key;  // key name for key events ("Space", "W", ...)
};

// Sound output. Sources are identified by a number the engine hands out.
class AudioOutput {
  public:
    virtual ~AudioOutput() = default;
    virtual void play(int source, std::string_view clip, bool loop, float volume) = 0;
    virtual void stop(int source) = 0;
    virtual void setListenerVolume(float volume) = 0;
    // Changes the volume of a source that is playing (nothing when it is not).
    virtual void setVolume(int source, float volume) { (void)source, (void)volume; }
};

class Backend {
  public:
    virtual ~Backend() = default;
    virtual std::string_view name() const = 0;

    // Seconds of real time that the next frame covers (fixed in the headless backend).
    virtual double nextFrameTime() = 0;
    // Input since the last frame.
    virtual void pollInput(std::vector<InputEvent>& events) { (void)events; }
    // Shows the frame (nothing headless).
    virtual void present(Engine& engine) { (void)engine; }
    virtual AudioOutput& audio() = 0;

    // Reads a whole file; on failure returns nothing and sets `error`.
    virtual std::optional<std::string> readFile(const std::filesystem::path& path,
                                                std::string& error);
    // Opens an http or https link in the browser; the engine has checked the scheme.
    virtual bool openLink(std::string_view url) = 0;
    // Screen sleep time-out in seconds, -1 for never.
    virtual void setSleepTimeout(int seconds) { (void)seconds; }
    // Asks the application to end after this frame.
    virtual void quit() {}
    // One diagnostic line (standard error by default).
    virtual void logLine(std::string_view line);
};

}  // namespace ts
