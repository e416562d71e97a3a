#pragma once
// The browser backend: real time from the page's clock, input from the page's
// events (web_input.h), the frame drawn into the canvas's WebGL 2 context
// (web_canvas.h; the browser shows it when the frame callback returns), sound
// through Web Audio (web_audio.h), links in a new tab, and the screen kept
// awake through the wake lock where the browser has one. Content files are
// read from the packed file system like files on disk.
#include <functional>
#include <memory>

#include "platform/backend/backend.h"
#include "platform/backend/web/web_audio.h"
#include "platform/backend/web/web_canvas.h"
#include "platform/backend/web/web_input.h"

namespace ts {

class WebBackend : public Backend {
  public:
    // Draws a frame of the drawing buffer's size into the current framebuffer.
    using DrawFrame = std::function<void(Engine&, int width, int height)>;

    // The canvas must outlive the backend.
    WebBackend(WebCanvas& canvas, DrawFrame draw);

    std::string_view name() const override { return "web"; }
    // Real seconds since the last call (at most 0.1 s, so a stall or a
    // hidden tab is not a jump).
    double nextFrameTime() override;
    void pollInput(std::vector<InputEvent>& events) override;
    void present(Engine& engine) override;
    AudioOutput& audio() override { return audio_->mixer(); }
    bool openLink(std::string_view url) override;
    void setSleepTimeout(int seconds) override;
    void quit() override { quit_ = true; }
    // To the page's log (Module.tsOnLog when the page has one) and the console.
    void logLine(std::string_view line) override;

    bool quitRequested() const { return quit_; }
    Mixer& mixer() { return audio_->mixer(); }
    WebCanvas& canvas() { return canvas_; }

  private:
    WebCanvas& canvas_;
    DrawFrame draw_;
    std::unique_ptr<WebAudio> audio_;
    WebInput input_;
    double lastMs_ = 0;
    bool quit_ = false;
};

}  // namespace ts
