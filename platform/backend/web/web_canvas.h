#pragma once
// The page's canvas with a WebGL 2 context (the OpenGL ES 3.0 subset the
// renderer is written against). The drawing buffer follows the canvas's size
// on the page times the device pixel ratio, at most 2: a phone's screen then
// stays sharp without drawing many more pixels than anyone can see.
#include <memory>
#include <string>

namespace ts {

class WebCanvas {
  public:
    // The canvas matched by `selector` ("#canvas") with a current WebGL 2
    // context; null with `error` set when the browser offers none.
    static std::unique_ptr<WebCanvas> open(const std::string& selector, std::string& error);
    ~WebCanvas();
    WebCanvas(const WebCanvas&) = delete;
    WebCanvas& operator=(const WebCanvas&) = delete;

    // Sizes the drawing buffer to the canvas as the page shows it now (after
    // a resize, a rotation or a fullscreen change).
    void fitToPage();
    // The drawing buffer in pixels.
    int width() const { return width_; }
    int height() const { return height_; }
    // The canvas on the page in CSS pixels (pointer positions).
    double cssWidth() const { return cssWidth_; }
    double cssHeight() const { return cssHeight_; }
    const std::string& selector() const { return selector_; }

    // Asks for the page in fullscreen, or leaves fullscreen.
    void toggleFullscreen();

    // Looks up a GL entry point of the context.
    static void* lookup(const char* name);

  private:
    WebCanvas() = default;
    std::string selector_;
    int context_ = 0;
    int width_ = 0, height_ = 0;
    double cssWidth_ = 0, cssHeight_ = 0;
};

}  // namespace ts
