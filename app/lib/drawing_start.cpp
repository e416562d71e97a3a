/*
 * Opens a window with its renderer, either directly or on a separate thread that then gives up the
 * GL context so that the caller can adopt it. The thread writes made_ and error_ without a lock,
 * and take() reads them only after joining.
 */
#include "app/lib/drawing_start.h"

#include <future>
#include <utility>

namespace ts {

Drawing openDrawing(const WindowOptions& options, const std::vector<std::filesystem::path>& fonts,
                    std::string& error) {
    Drawing d;
    // The font's files are read while the driver loads.
    std::future<FontLoad> font = std::async(std::launch::async, loadFont, fonts);
    d.window = GlWindow::open(options, error);
    // Leaving early still waits for the font read, because a future from std::async blocks in its
    // destructor.
    if (!d.window) return d;
    d.renderer = Renderer::create(
        &GlWindow::lookup, d.window->es() ? GlFlavour::Es : GlFlavour::Desktop, font.get(), d.note);
    if (!d.renderer) error = "renderer: " + d.note;
    return d;
}

DrawingStart::DrawingStart(Open open)
    : thread_([this, open = std::move(open)] {
          try {
              made_ = open(error_);
          } catch (const std::exception& e) {
              error_ = std::string("cannot start the GL driver: ") + e.what();
          } catch (...) {
              error_ = "cannot start the GL driver: an unknown exception";
          }
          // A GL context can be current on only one thread at a time, so it must be released here
          // before take() can claim it.
          if (made_.window) made_.window->release();
      }) {}

Drawing DrawingStart::take(std::string& error) {
    thread_.join();
    taken_ = true;
    Drawing d = std::move(made_);
    // What the thread made is destroyed here, with its context current.
    if (d.window && !d.window->makeCurrent(error_)) d.renderer.reset();
    if (!d.window || !d.renderer) {
        error = error_.empty() ? "cannot start the GL driver" : error_;
        d.renderer.reset();
        d.window.reset();
    }
    return d;
}

DrawingStart::~DrawingStart() {
    std::string ignored;
    if (!taken_) take(ignored);
}

}  // namespace ts
