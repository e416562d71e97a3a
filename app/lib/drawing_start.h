#pragma once
// The GL driver started on a thread of its own: loading the driver, making
// the context and the renderer (shaders, font atlas) take longer than reading
// the content and building the first scene, so the shot does both at once and
// the thread hands the context over when it is done.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "packages/render/renderer.h"
#include "platform/backend/sdl/gl_window.h"

namespace ts {

// A window with its context and the renderer drawing in it; the renderer is
// destroyed first, while its context still exists.
struct Drawing {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Renderer> renderer;
    std::string note;  // the renderer's note (no font found), empty if none
};

// Opens the window and makes the renderer on the calling thread; a null
// window or renderer with `error` set (one line) on failure.
Drawing openDrawing(const WindowOptions& options, const std::vector<std::filesystem::path>& fonts,
                    std::string& error);

class DrawingStart {
  public:
    using Open = std::function<Drawing(std::string& error)>;
    // Runs `open` on a thread of its own (openDrawing, unless a test passes
    // its own); the context it makes is released there for take().
    explicit DrawingStart(Open open);
    // Waits for the thread and makes the context current on the calling
    // thread. A failure on the thread, a thrown exception included, comes
    // back as a null renderer with `error` set. Call at most once.
    Drawing take(std::string& error);
    // Waits for the thread if take() was not called and destroys what it made.
    ~DrawingStart();
    DrawingStart(const DrawingStart&) = delete;
    DrawingStart& operator=(const DrawingStart&) = delete;

  private:
    Drawing made_;
    std::string error_;
    bool taken_ = false;
    GlThread thread_;
};

}  // namespace ts
