#pragma once
// The windowed backend: real time from SDL's clock, input from SDL's events
// (see sdl_input.h), the frame shown through a draw function and a buffer
// swap, sound from the audio device, links through xdg-open. Works on a real
// display or offscreen.
#include <functional>
#include <memory>
#include <string>

#include "platform/backend/backend.h"
#include "platform/backend/sdl/gl_window.h"
#include "platform/backend/sdl/link_opener.h"
#include "platform/backend/sdl/sdl_audio.h"
#include "platform/backend/sdl/sdl_input.h"

namespace ts {

class SdlBackend : public Backend {
  public:
    // Draws a frame of the drawable's size into the current framebuffer.
    using DrawFrame = std::function<void(Engine&, int width, int height)>;

    // The window must outlive the backend.
    SdlBackend(GlWindow& window, DrawFrame draw);
    ~SdlBackend() override;

    std::string_view name() const override { return "sdl"; }
    // Real seconds since the last call (at most 0.1 s, so a stall is not a jump).
    double nextFrameTime() override;
    void pollInput(std::vector<InputEvent>& events) override;
    void present(Engine& engine) override;
    AudioOutput& audio() override { return audio_->mixer(); }
    bool openLink(std::string_view url) override;
    void setSleepTimeout(int seconds) override;
    void quit() override { quit_ = true; }

    bool quitRequested() const { return quit_; }
    Mixer& mixer() { return audio_->mixer(); }
    GlWindow& window() { return window_; }

  private:
    GlWindow& window_;
    DrawFrame draw_;
    std::unique_ptr<SdlAudio> audio_;
    InputTranslator input_;
    LinkOpener links_;
    unsigned long long lastCounter_ = 0;
    bool quit_ = false;
};

}  // namespace ts
