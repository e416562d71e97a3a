#pragma once
// A framebuffer of our own (colour and depth renderbuffers) to draw pictures
// into, so that what a shot or a test reads back does not depend on the
// window system's framebuffer (hidden windows, pixel ownership, drivers).
#include <string>

#include "packages/render/gl/gl_api.h"

namespace ts {

class RenderTarget {
  public:
    RenderTarget() = default;
    ~RenderTarget();
    RenderTarget(const RenderTarget&) = delete;
    RenderTarget& operator=(const RenderTarget&) = delete;

    // Makes (or remakes) the target at that size; false with `error` when the
    // context cannot.
    bool create(const Gl& gl, int width, int height, std::string& error);
    // Binds it for drawing and reading.
    void bind() const;
    int width() const { return width_; }
    int height() const { return height_; }

  private:
    void release();
    const Gl* gl_ = nullptr;
    GLuint framebuffer_ = 0, colour_ = 0, depth_ = 0;
    int width_ = 0, height_ = 0;
};

}  // namespace ts
