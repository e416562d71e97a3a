/*
 * Keeps the HUD in a screen-sized texture and draws the batch into it again only when its geometry
 * bytes differ from those last drawn. On a change, present() redraws the whole texture or just the
 * changed rectangle, then rebuilds the list of covered tiles; either way it ends in compose(),
 * which blends those tiles over the caller's framebuffer. init() has to succeed first, as the
 * other methods use the GL objects it makes.
 */
#include "packages/render/hud/hud_layer.h"

#include <algorithm>

#include "packages/render/gl/shader.h"
#include "packages/render/hud/hud_batch.h"

namespace ts {

namespace {

constexpr int kTile = 32;  // pixels

// Maps pixels to clip space: on a screen 800 wide, x = 600 becomes 600 / 800 * 2 - 1 = 0.5.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
uniform vec2 uScreen;
void main() { gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0); }
)";

// The texture holds premultiplied colour, pixel for pixel with the screen.
constexpr const char* kFragment = R"(
uniform sampler2D uLayer;
out vec4 fragColour;
void main() { fragColour = texelFetch(uLayer, ivec2(gl_FragCoord.xy), 0); }
)";

}  // namespace

HudLayer::~HudLayer() {
    if (!gl_) return;
    gl_->DeleteProgram(program_);
    gl_->DeleteBuffers(1, &vbo_);
    gl_->DeleteVertexArrays(1, &vao_);
    gl_->DeleteTextures(1, &texture_);
    gl_->DeleteFramebuffers(1, &framebuffer_);
}

// Keeps a pointer to `gl`, which must therefore outlive the layer. The texture has no storage
// until resize() gives it some.
bool HudLayer::init(const Gl& gl, std::string& error) {
    gl_ = &gl;
    program_ = buildProgram(gl, kVertex, kFragment, error);
    if (!program_) return false;
    layerLoc_ = gl.GetUniformLocation(program_, "uLayer");
    screenLoc_ = gl.GetUniformLocation(program_, "uScreen");
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.EnableVertexAttribArray(0);
    // The vertex array records vbo_ here, so compose() need only bind the array, even after new
    // tile data is uploaded.
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 2 * sizeof(float), nullptr);
    gl.BindVertexArray(0);
    gl.GenTextures(1, &texture_);
    gl.GenFramebuffers(1, &framebuffer_);
    return true;
}

bool HudLayer::resize(int width, int height) {
    const Gl& gl = *gl_;
    width_ = width;
    height_ = height;
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // There are no mipmaps, and the default minifying filter would leave the texture incomplete
    // without them.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    GLint previous = 0;
    gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    gl.FramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture_, 0);
    bool complete = gl.CheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
    // The new storage has undefined contents; with drawn_ empty, present() cannot take the partial
    // path over them.
    drawn_.clear();
    return complete;
}

void HudLayer::present(HudBatch& batch, int width, int height) {
    const Gl& gl = *gl_;
    redrawn_ = partial_ = false;
    // The size is stored even when resize() fails, so a failed size is not tried again until the
    // size changes.
    if (width != width_ || height != height_) usable_ = resize(width, height);
    if (!usable_) {
        // No texture to draw into: straight onto the frame.
        batch.draw();
        redrawn_ = true;
        return;
    }
    std::span<const unsigned char> geometry = batch.geometry();
    if (!std::equal(geometry.begin(), geometry.end(), drawn_.begin(), drawn_.end())) {
        GLint previous = 0;
        gl.GetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        gl.BindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
        gl.Viewport(0, 0, width, height);
        // Transparent black adds nothing when composed, so pixels without HUD leave the frame as
        // it was.
        gl.ClearColor(0, 0, 0, 0);
        // The same HUD with some of its shapes changed (a dial, a slider, a
        // number): only the pixels those shapes cover, where they were and
        // where they are, are cleared and drawn again, everything in order.
        PixelRect changed;
        partial_ = !drawn_.empty() && batch.changedSince(drawn_, changed);
        if (partial_) {
            // Clear ignores the viewport but obeys the scissor, which keeps the pixels outside the
            // rectangle.
            gl.Enable(GL_SCISSOR_TEST);
            gl.Scissor(changed.x, changed.y, changed.width, changed.height);
            gl.Clear(GL_COLOR_BUFFER_BIT);
            gl.Disable(GL_SCISSOR_TEST);
            batch.draw(&changed);
        } else {
            gl.Clear(GL_COLOR_BUFFER_BIT);
            batch.draw();
        }
        gl.BindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        // Replaced only after changedSince() has compared against the old bytes.
        drawn_.assign(geometry.begin(), geometry.end());
        // The tiles to lay over: runs of covered tiles along each row.
        int columns = (width + kTile - 1) / kTile, rows = (height + kTile - 1) / kTile;
        std::vector<unsigned char>& marks = marks_;
        batch.markCovered(kTile, columns, rows, marks);
        tiles_.clear();
        for (int y = 0; y < rows; ++y)
            for (int x = 0; x < columns;) {
                if (!marks[static_cast<std::size_t>(y * columns + x)]) {
                    ++x;
                    continue;
                }
                // Marks 0 1 1 0 1 in a row give two quads, x from 32 to 96 and from 128 to 160.
                int end = x;
                while (end < columns && marks[static_cast<std::size_t>(y * columns + end)]) ++end;
                // The last tile may overhang the screen: at width 100 there are 4 columns, and 128
                // is cut to 100.
                auto x0 = static_cast<float>(x * kTile),
                     x1 = static_cast<float>(std::min(width, end * kTile));
                auto y0 = static_cast<float>(y * kTile),
                     y1 = static_cast<float>(std::min(height, (y + 1) * kTile));
                tiles_.insert(tiles_.end(), {x0, y0, x1, y0, x1, y1, x0, y0, x1, y1, x0, y1});
                x = end;
            }
        // The tiles change only with the geometry: uploaded here, not every frame.
        gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
        gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(tiles_.size() * sizeof(float)),
                      tiles_.data(), GL_STATIC_DRAW);
        redrawn_ = true;
    }
    compose();
}

void HudLayer::compose() {
    if (tiles_.empty()) return;
    const Gl& gl = *gl_;
    gl.Viewport(0, 0, width_, height_);
    gl.UseProgram(program_);
    gl.Uniform2f(screenLoc_, static_cast<float>(width_), static_cast<float>(height_));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, texture_);
    gl.Uniform1i(layerLoc_, 0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    gl.Enable(GL_BLEND);
    // The colour is already multiplied by its alpha, so the source factor is one: half-transparent
    // white is stored as 0.5 and adds 0.5, where a source-alpha factor would give 0.25.
    gl.BlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(vao_);
    // Two floats make a vertex, so one run's 12 floats draw 6 vertices.
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(tiles_.size() / 2));
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
}

}  // namespace ts
