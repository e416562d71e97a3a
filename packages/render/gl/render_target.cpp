/*
 * Makes an off-screen framebuffer from an RGBA8 colour buffer and a 24-bit depth buffer. create
 * has to succeed before bind is of use, and it leaves the new target bound; calling it again first
 * deletes the old objects.
 */
#include "packages/render/gl/render_target.h"

namespace ts {

RenderTarget::~RenderTarget() {
    release();
}

void RenderTarget::release() {
    // gl_ stays set after a release; a second one then passes zero names, which GL ignores.
    if (!gl_) return;
    gl_->DeleteFramebuffers(1, &framebuffer_);
    gl_->DeleteRenderbuffers(1, &colour_);
    gl_->DeleteRenderbuffers(1, &depth_);
    framebuffer_ = colour_ = depth_ = 0;
}

bool RenderTarget::create(const Gl& gl, int width, int height, std::string& error) {
    release();
    gl_ = &gl;
    width_ = width;
    height_ = height;
    gl.GenFramebuffers(1, &framebuffer_);
    gl.GenRenderbuffers(1, &colour_);
    gl.GenRenderbuffers(1, &depth_);
    gl.BindRenderbuffer(GL_RENDERBUFFER, colour_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.BindRenderbuffer(GL_RENDERBUFFER, depth_);
    gl.RenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour_);
    gl.FramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    if (gl.CheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        error = "cannot make a " + std::to_string(width) + "x" + std::to_string(height) +
                " framebuffer to draw into";
        // Back to the default framebuffer before the incomplete one is deleted.
        gl.BindFramebuffer(GL_FRAMEBUFFER, 0);
        release();
        return false;
    }
    return true;
}

void RenderTarget::bind() const {
    gl_->BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
}

}  // namespace ts
