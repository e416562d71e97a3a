/*
 * Collects the HUD's shapes and text as triangles in one vertex list and draws them in a single
 * call. After init, begin sets the screen size and empties the list, the shape and text methods
 * append in call order, which is also the order of blending, and draw or flush uploads and renders
 * the list. Coordinates are pixels with y up. Each vertex carries a mode and four parameters from
 * which the fragment shader works out coverage, so all shapes share one program. Boxed text goes
 * through wrap, whose results live in the shared scratch lists lines_ and pieces_.
 */
#include "packages/render/hud/hud_batch.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <deque>

#include "packages/render/gl/shader.h"
#include "packages/render/hud/font.h"

namespace ts {

namespace {

// Must match the numbers tested in the fragment shader. The mode is equal on all corners of a
// triangle, so interpolation leaves it constant.
constexpr float kBox = 0, kText = 1, kPlain = 2, kOutline = 3, kArc = 4;

// The locations are the attribute indices init sets up. Pixels become clip coordinates: x = 320 on
// a screen 1280 wide gives 320 / 1280 * 2 - 1 = -0.5, and y = 0 is the bottom edge.
constexpr const char* kVertex = R"(
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aShape;
layout(location = 4) in float aMode;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColour;
out vec4 vShape;
out float vMode;
void main() {
    vUv = aUv;
    vColour = aColour;
    vShape = aShape;
    vMode = aMode;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// Box modes: vUv is the offset from the box centre in pixels, vShape holds
// the half size, the corner radius and the softness (or outline width, or
// for arcs the start and sweep in radians).
constexpr const char* kFragment = R"(
in vec2 vUv;
in vec4 vColour;
in vec4 vShape;
in float vMode;
uniform sampler2D uAtlas;
out vec4 fragColour;
float boxDistance(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    int mode = int(vMode + 0.5);
    if (mode == 2) {
        fragColour = vColour;
        return;
    }
    float alpha = 1.0;
    vec3 colour = vColour.rgb;
    if (mode == 0) {
        float d = boxDistance(vUv, vShape.xy, vShape.z);
        float soft = max(vShape.w, 0.6);
        alpha = 1.0 - smoothstep(-soft, soft, d);
    } else if (mode == 1) {
        float d = texture(uAtlas, vUv).r;
        float w = max(fwidth(d) * 0.7, 0.01);
        float fill = smoothstep(0.5 - w, 0.5 + w, d);
        if (vShape.x > 0.0) {
            float edge = smoothstep(0.5 - vShape.x - w, 0.5 - vShape.x + w, d);
            colour = mix(vec3(0.02, 0.03, 0.05), colour, fill);
            alpha = max(fill, edge * 0.75);
        } else {
            alpha = fill;
        }
    } else if (mode == 3) {
        float d = boxDistance(vUv, vShape.xy, vShape.z);
        alpha = 1.0 - smoothstep(vShape.w * 0.5 - 0.6, vShape.w * 0.5 + 0.6, abs(d + vShape.w * 0.5));
    } else if (mode == 4) {
        // Ring of outer radius vShape.x and width vShape.y, from angle vShape.z through vShape.w.
        float r = length(vUv);
        float ring = 1.0 - smoothstep(vShape.y * 0.5 - 0.6, vShape.y * 0.5 + 0.6,
                                      abs(r - vShape.x + vShape.y * 0.5));
        float a = atan(vUv.x, vUv.y);
        a = mod(a - vShape.z + 12.566371, 6.283185);
        float inside = clamp((vShape.w - a) * r, 0.0, 1.0) * clamp(a * r + 1.0, 0.0, 1.0);
        alpha = ring * inside;
    }
    fragColour = vec4(colour, vColour.a * alpha);
}
)";

}  // namespace

HudBatch::~HudBatch() {
    if (!gl_) return;
    gl_->DeleteProgram(program_);
    gl_->DeleteBuffers(1, &vbo_);
    gl_->DeleteVertexArrays(1, &vao_);
    gl_->DeleteTextures(1, &atlas_);
}

// Keeps pointers to `gl` and `font`, so both must outlive the batch. The atlas is uploaded once,
// here. A null or empty font still succeeds: shapes draw and text() returns 0.
bool HudBatch::init(const Gl& gl, const Font* font, std::string& error) {
    gl_ = &gl;
    font_ = font;
    program_ = buildProgram(gl, kVertex, kFragment, error);
    if (!program_) return false;
    screenLoc_ = gl.GetUniformLocation(program_, "uScreen");
    atlasLoc_ = gl.GetUniformLocation(program_, "uAtlas");
    gl.GenVertexArrays(1, &vao_);
    gl.GenBuffers(1, &vbo_);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto stride = static_cast<GLsizei>(sizeof(V));
    gl.EnableVertexAttribArray(0);
    gl.VertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(V, x)));
    gl.EnableVertexAttribArray(1);
    gl.VertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(V, u)));
    gl.EnableVertexAttribArray(2);
    gl.VertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride,
                           reinterpret_cast<void*>(offsetof(V, colour)));
    gl.EnableVertexAttribArray(3);
    gl.VertexAttribPointer(3, 4, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(V, p0)));
    gl.EnableVertexAttribArray(4);
    gl.VertexAttribPointer(4, 1, GL_FLOAT, GL_FALSE, stride,
                           reinterpret_cast<void*>(offsetof(V, mode)));
    gl.BindVertexArray(0);

    gl.GenTextures(1, &atlas_);
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    // Rows are one byte a pixel; the default alignment of 4 would expect padding at widths not
    // divisible by 4.
    gl.PixelStorei(GL_UNPACK_ALIGNMENT, 1);
    if (font && !font->atlas().empty()) {
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, font->atlasWidth(), font->atlasHeight(), 0, GL_RED,
                      GL_UNSIGNED_BYTE, font->atlas().data());
    } else {
        const std::uint8_t empty = 0;
        gl.TexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &empty);
    }
    // There are no mipmaps, and the default minifying filter would need them.
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    gl.TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return true;
}

void HudBatch::begin(int width, int height) {
    width_ = width;
    height_ = height;
    vertices_.clear();
    smallestText_ = 0;
    smallestTextRun_.clear();
    // The old runs are parked rather than freed, so that text() can reuse their string storage.
    for (TextRun& run : textRuns_) spareRuns_.push_back(std::move(run));
    textRuns_.clear();
    owner_ = nullptr;
}

// Shapes added afterwards land on top of whatever is drawn in between. The recorded text runs and
// smallest size stay until begin.
void HudBatch::flush() {
    draw();
    vertices_.clear();
}

// Keeps the vertices, so the same list can be drawn again with another clip; a null `clip` means
// the whole screen. The depth test and culling are left off, so code that needs them must turn
// them on again.
void HudBatch::draw(const PixelRect* clip) {
    if (vertices_.empty()) return;
    const Gl& gl = *gl_;
    gl.Viewport(0, 0, width_, height_);
    gl.UseProgram(program_);
    gl.Uniform2f(screenLoc_, static_cast<float>(width_), static_cast<float>(height_));
    gl.ActiveTexture(GL_TEXTURE0);
    gl.BindTexture(GL_TEXTURE_2D, atlas_);
    gl.Uniform1i(atlasLoc_, 0);
    gl.Disable(GL_DEPTH_TEST);
    gl.Disable(GL_CULL_FACE);
    if (clip) {
        gl.Enable(GL_SCISSOR_TEST);
        gl.Scissor(clip->x, clip->y, clip->width, clip->height);
    } else {
        gl.Disable(GL_SCISSOR_TEST);
    }
    gl.Enable(GL_BLEND);
    // Colour over, alpha added up: the result is premultiplied, so that a HUD
    // drawn into a clear texture lays over the frame as it would directly.
    gl.BlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    gl.BindVertexArray(vao_);
    gl.BindBuffer(GL_ARRAY_BUFFER, vbo_);
    gl.BufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(V)),
                  vertices_.data(), GL_STREAM_DRAW);
    gl.DrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices_.size()));
    gl.BindVertexArray(0);
    gl.Disable(GL_BLEND);
    gl.Disable(GL_SCISSOR_TEST);
}

// Compares the list with a byte copy of an earlier one, triangle by triangle, and gives the
// rectangle around those that differ. False means the sizes differ and triangles cannot be paired;
// true with an empty rectangle means nothing changed.
bool HudBatch::changedSince(std::span<const unsigned char> before, PixelRect& changed) const {
    if (before.size() != vertices_.size() * sizeof(V)) return false;
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    auto grow = [&](const V* t) {
        for (int k = 0; k < 3; ++k) {
            x0 = std::min(x0, t[k].x);
            y0 = std::min(y0, t[k].y);
            x1 = std::max(x1, t[k].x);
            y1 = std::max(y1, t[k].y);
        }
    };
    constexpr std::size_t kTriangle = 3 * sizeof(V);
    for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const unsigned char* old = before.data() + i * sizeof(V);
        // Unchanged bits draw the same pixels: a byte compare is what is meant.
        // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison)
        if (std::memcmp(old, &vertices_[i], kTriangle) == 0) continue;
        V was[3];
        std::memcpy(was, old, kTriangle);
        // Both places count: the old one has to be cleared and the new one painted.
        grow(was);
        grow(&vertices_[i]);
    }
    if (x1 < x0) {
        changed = {};
        return true;
    }
    // Whole pixels around the bounds, a pixel wider for the antialiased edges.
    int left = std::max(0, static_cast<int>(std::floor(x0)) - 1);
    int bottom = std::max(0, static_cast<int>(std::floor(y0)) - 1);
    int right = std::min(width_, static_cast<int>(std::ceil(x1)) + 1);
    int top = std::min(height_, static_cast<int>(std::ceil(y1)) + 1);
    // Bounds from x 10.4 to 20.2 give left 9 and right 22, a width of 13. Triangles wholly off the
    // screen can put right before left, hence the floor of 0.
    changed = {left, bottom, std::max(0, right - left), std::max(0, top - bottom)};
    return true;
}

// Marks the tiles that a visible triangle's bounding box touches, row by row from the bottom. The
// box may take in tiles the triangle itself misses.
void HudBatch::markCovered(int tile, int columns, int rows,
                           std::vector<unsigned char>& marks) const {
    marks.assign(static_cast<std::size_t>(columns * rows), 0);
    for (std::size_t i = 0; i + 2 < vertices_.size(); i += 3) {
        const V& a = vertices_[i];
        const V& b = vertices_[i + 1];
        const V& c = vertices_[i + 2];
        if (a.colour.a == 0 && b.colour.a == 0 && c.colour.a == 0) continue;
        // floor, not a plain cast: -0.5 has to land in cell -1, which the loops skip, and not in
        // cell 0. With tiles of 32, x from 40 to 100 marks columns 1 to 3.
        auto cell = [tile](float v) {
            return static_cast<int>(std::floor(v / static_cast<float>(tile)));
        };
        int x0 = std::max(0, cell(std::min({a.x, b.x, c.x}))),
            x1 = std::min(columns - 1, cell(std::max({a.x, b.x, c.x})));
        int y0 = std::max(0, cell(std::min({a.y, b.y, c.y}))),
            y1 = std::min(rows - 1, cell(std::max({a.y, b.y, c.y})));
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) marks[static_cast<std::size_t>(y * columns + x)] = 1;
    }
}

// Adds a rectangle as two triangles sharing the diagonal a-d. u and v run across it, while the
// colour, parameters and mode are the same at each corner and so reach the shader unchanged.
void HudBatch::quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
                    Colour c, float p0, float p1, float p2, float p3, float mode) {
    V a{x0, y0, u0, v0, c, p0, p1, p2, p3, mode};
    V b{x1, y0, u1, v0, c, p0, p1, p2, p3, mode};
    V d{x1, y1, u1, v1, c, p0, p1, p2, p3, mode};
    V e{x0, y1, u0, v1, c, p0, p1, p2, p3, mode};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void HudBatch::roundedBox(const ScreenBox& box, float radius, Colour colour, float soft) {
    float hw = (box.x1 - box.x0) / 2, hh = (box.y1 - box.y0) / 2;
    if (hw <= 0 || hh <= 0 || colour.a == 0) return;
    // At this limit the box becomes a capsule or a circle.
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    if (radius <= 0 && soft <= 0) {
        // Square and sharp (backdrops, the dimming of modal panels): no
        // distance to work out per pixel.
        V a{box.x0, box.y0, 0, 0, colour, 0, 0, 0, 0, kPlain};
        V b{box.x1, box.y0, 0, 0, colour, 0, 0, 0, 0, kPlain};
        V d{box.x1, box.y1, 0, 0, colour, 0, 0, 0, 0, kPlain};
        V e{box.x0, box.y1, 0, 0, colour, 0, 0, 0, 0, kPlain};
        vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
        return;
    }
    // The quad reaches past the box because the shader fades across the edge. A 100 by 40 box with
    // soft 0 becomes 102 by 42, with offsets from -51 to 51; at offset 50 the distance is 0 and
    // the alpha one half.
    float pad = soft + 1;
    quad(box.x0 - pad, box.y0 - pad, box.x1 + pad, box.y1 + pad, -hw - pad, -hh - pad, hw + pad,
         hh + pad, colour, hw, hh, radius, soft, kBox);
}

// The line lies inside the box: the shader centres it half its width in from the edge.
void HudBatch::roundedOutline(const ScreenBox& box, float radius, float width, Colour colour) {
    float hw = (box.x1 - box.x0) / 2, hh = (box.y1 - box.y0) / 2;
    if (hw <= 0 || hh <= 0 || colour.a == 0) return;
    radius = std::clamp(radius, 0.0f, std::min(hw, hh));
    // Only the band along the edge is shaded: four strips as deep as the
    // corner (or the line), which together hold the whole outline.
    float t = std::min(std::max(radius, width) + 1, std::min(hw, hh) + 1);
    float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    // Offsets are taken from the centre of the whole box, so each strip sees the same distances as
    // a single quad would.
    auto part = [&](float x0, float y0, float x1, float y1) {
        quad(x0, y0, x1, y1, x0 - cx, y0 - cy, x1 - cx, y1 - cy, colour, hw, hh, radius, width,
             kOutline);
    };
    float X0 = box.x0 - 1, X1 = box.x1 + 1, Y0 = box.y0 - 1, Y1 = box.y1 + 1;
    // Where opposite strips would meet or overlap, one quad takes their place; overlapping strips
    // would blend the line twice.
    if (Y1 - Y0 <= 2 * (t + 1) || X1 - X0 <= 2 * (t + 1)) return part(X0, Y0, X1, Y1);
    // For a 100 by 60 box with radius 8 and width 2, t is 9 and each strip is 10 deep, counting
    // the pixel outside the box.
    part(X0, Y1 - t - 1, X1, Y1);
    part(X0, Y0, X1, Y0 + t + 1);
    part(X0, Y0 + t + 1, X0 + t + 1, Y1 - t - 1);
    part(X1 - t - 1, Y0 + t + 1, X1, Y1 - t - 1);
}

// The colours sit at the corners and the GPU blends between them. One transparent end is allowed,
// for a fade to nothing.
void HudBatch::verticalGradient(const ScreenBox& box, Colour top, Colour bottom) {
    if (box.x1 <= box.x0 || box.y1 <= box.y0 || (top.a == 0 && bottom.a == 0)) return;
    V a{box.x0, box.y0, 0, 0, bottom, 0, 0, 0, 0, kPlain};
    V b{box.x1, box.y0, 0, 0, bottom, 0, 0, 0, 0, kPlain};
    V d{box.x1, box.y1, 0, 0, top, 0, 0, 0, 0, kPlain};
    V e{box.x0, box.y1, 0, 0, top, 0, 0, 0, 0, kPlain};
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

void HudBatch::circle(float cx, float cy, float r, Colour colour, float soft) {
    roundedBox({cx - r, cy - r, cx + r, cy + r}, r, colour, soft);
}

// `r` is the outer radius. Here the strips would always meet, so the outline comes out as one quad
// of side 2r + 2.
void HudBatch::ring(float cx, float cy, float r, float width, Colour colour) {
    roundedOutline({cx - r, cy - r, cx + r, cy + r}, r, width, colour);
}

// `start` and `sweep` are in degrees. The shader measures with atan(x, y), so 0 points up and
// angles grow clockwise: start 270 with sweep 90 runs from the left to the top. The band reaches
// `width` inwards from `r`.
void HudBatch::arc(float cx, float cy, float r, float width, float start, float sweep,
                   Colour colour) {
    constexpr float rad = 3.14159265f / 180;
    quad(cx - r - 1, cy - r - 1, cx + r + 1, cy + r + 1, -r - 1, -r - 1, r + 1, r + 1, colour, r,
         width, start * rad, sweep * rad, kArc);
}

// Any corner order will do, since draw turns culling off. The plain mode gives no softened edges.
void HudBatch::triangle(float x0, float y0, float x1, float y1, float x2, float y2, Colour c) {
    V a{x0, y0, 0, 0, c, 0, 0, 0, 0, kPlain};
    V b{x1, y1, 0, 0, c, 0, 0, 0, 0, kPlain};
    V d{x2, y2, 0, 0, c, 0, 0, 0, 0, kPlain};
    vertices_.insert(vertices_.end(), {a, b, d});
}

void HudBatch::line(float x0, float y0, float x1, float y1, float width, Colour c) {
    // A rotated rounded box: two triangles carrying the box's own frame.
    float dx = x1 - x0, dy = y1 - y0, len = std::sqrt(dx * dx + dy * dy);
    // Two equal points give no direction, and the division below would be by 0; a dot stands in
    // for the line.
    if (len <= 0) return circle(x0, y0, width / 2, c);
    // Half the width is added at each end for the round caps. From (0, 0) to (30, 40) at width 4
    // the direction is (0.6, 0.8), hw is 27 and hh is 2.
    float ux = dx / len, uy = dy / len, hw = len / 2 + width / 2, hh = width / 2;
    float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, pw = hw + 1, ph = hh + 1;
    auto corner = [&](float lx, float ly) {
        // The position is rotated but lx and ly are not, so the shader's upright box distance
        // holds at any angle.
        return V{cx + ux * lx - uy * ly, cy + uy * lx + ux * ly, lx, ly, c, hw, hh, hh, 0, kBox};
    };
    V a = corner(-pw, -ph), b = corner(pw, -ph), d = corner(pw, ph), e = corner(-pw, ph);
    vertices_.insert(vertices_.end(), {a, b, d, a, d, e});
}

// Draws one line from `x` along the baseline and returns how far the pen moved. Line breaks are
// not handled here; textInBox splits at them first. Each non-empty run is also recorded with its
// owner, size and extent.
float HudBatch::text(std::string_view s, float x, float baseline, float size, Colour colour,
                     bool outline) {
    if (!font_ || font_->atlas().empty()) return 0;
    if (!s.empty() && (smallestText_ == 0 || size < smallestText_)) {
        smallestText_ = size;
        smallestTextRun_.assign(s);
    }
    float k = size / font_->baseSize();
    float pen = x;
    // The outline band, in distance-field units, about 12% of the size.
    float band = outline ? 0.16f : 0;
    for (std::size_t i = 0; i < s.size();) {
        const Glyph& g = font_->glyph(nextCodepoint(s, i));
        // A glyph without pixels, such as the space, has equal u0 and u1 and only moves the pen.
        // v1 goes with the lower edge, because atlas rows run downwards and y upwards.
        if (g.u1 > g.u0)
            quad(pen + g.x0 * k, baseline + g.y0 * k, pen + g.x1 * k, baseline + g.y1 * k, g.u0,
                 g.v1, g.u1, g.v0, colour, band, 0, 0, 0, kText);
        pen += g.advance * k;
    }
    if (!s.empty()) {
        // Last frame's runs lend their text's room.
        TextRun run;
        if (!spareRuns_.empty()) {
            run = std::move(spareRuns_.back());
            spareRuns_.pop_back();
        }
        run.owner = owner_;
        run.size = size;
        run.extent = {x, baseline + font_->descent() * k, pen, baseline + font_->ascent() * k};
        run.text.assign(s);
        textRuns_.push_back(std::move(run));
    }
    return pen - x;
}

namespace {

// A word wider than `width` split into parts that fit, each but the last ending in a hyphen.
std::vector<std::string> splitWord(const Font& font, std::string_view word, float size,
                                   float width) {
    std::vector<std::string> parts;
    std::string rest(word);
    while (font.measure(rest, size) > width) {
        // The longest prefix that fits with its hyphen, leaving three letters
        // on each side (a shorter word stays whole and widens its box).
        std::vector<std::size_t> ends;  // the end of each code point
        // Cuts are made only at these offsets, so no multi-byte character is split.
        for (std::size_t i = 0; i < rest.size();) {
            nextCodepoint(rest, i);
            ends.push_back(i);
        }
        std::size_t cut = 0;
        // Six code points can split three and three (k = 2, 5 < 6); five cannot, and stay whole.
        for (std::size_t k = 2; k + 3 < ends.size(); ++k) {
            if (font.measure(rest.substr(0, ends[k]) + "-", size) > width) break;
            cut = ends[k];
        }
        // No allowed cut fits, so the rest stays too wide; going on would loop for ever.
        if (cut == 0) break;
        parts.push_back(rest.substr(0, cut) + "-");
        rest = rest.substr(cut);
    }
    parts.push_back(rest);
    return parts;
}

// Splits into lines no wider than `width` at `size`, breaking at spaces (the
// space at a break is dropped) and, with `breakWords`, inside a word wider
// than the line. Each line is a part of `text`, or of `pieces` for the
// hyphenated parts of a broken word.
void wrap(const Font& font, std::string_view text, float size, float width, bool breakWords,
          std::vector<std::string_view>& lines, std::deque<std::string>& pieces) {
    lines.clear();
    // A deque, because adding to it leaves earlier strings where they are, and `lines` holds views
    // of them. Those views end with the next call.
    pieces.clear();
    std::size_t start = 0;
    // With <=, a final newline still produces its empty line. Blank lines in the middle are kept;
    // those at the end are dropped below.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string_view para = text.substr(
            start, end == std::string_view::npos ? std::string_view::npos : end - start);
        std::string_view line;
        std::size_t pos = 0;
        while (pos <= para.size()) {
            std::size_t space = para.find(' ', pos);
            std::size_t wordEnd = space == std::string_view::npos ? para.size() : space;
            std::string_view word = para.substr(pos, wordEnd - pos);
            // The line so far with this word: the text from the line's start.
            std::string_view candidate =
                line.empty()
                    ? word
                    : para.substr(static_cast<std::size_t>(line.data() - para.data()),
                                  wordEnd - static_cast<std::size_t>(line.data() - para.data()));
            if (!line.empty() && font.measure(candidate, size) > width) {
                lines.push_back(line);
                line = word;
            } else {
                line = candidate;
            }
            if (breakWords && font.measure(line, size) > width) {
                // Only the hyphenated parts go to `pieces`. `line` must stay a view into `para`,
                // since the next candidate is found from its address.
                std::vector<std::string> parts = splitWord(font, line, size, width);
                for (std::size_t k = 0; k + 1 < parts.size(); ++k)
                    lines.push_back(pieces.emplace_back(std::move(parts[k])));
                // The last part is the end of the word as it stands in the text.
                line = line.substr(line.size() - parts.back().size());
            }
            if (space == std::string_view::npos) break;
            pos = space + 1;
        }
        lines.push_back(line);
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
}

}  // namespace

// Shrinks by 15% at a time until the wrapped text fits: 20, 17, 14.45, 12.28, 10.44, 8.87, 7.54.
// It gives up at the first size below 8 or after eight steps, so the result may still not fit.
// Though const, it overwrites lines_ and pieces_.
float HudBatch::fittedSize(std::string_view s, float width, float height, float size) const {
    if (!font_ || s.empty() || width <= 2 || height <= 2) return size;
    for (int attempt = 0; attempt < 8; ++attempt) {
        std::vector<std::string_view>& lines = lines_;
        wrap(*font_, s, size, width, breakWords_, lines, pieces_);
        float lineHeight = font_->lineHeight() * size / font_->baseSize();
        float widest = 0;
        for (const auto& l : lines) widest = std::max(widest, font_->measure(l, size));
        if ((lineHeight * static_cast<float>(lines.size()) <= height && widest <= width) ||
            size < 8)
            break;
        size *= 0.85f;
    }
    return size;
}

void HudBatch::textInBox(std::string_view s, const ScreenBox& box, float size, Colour colour,
                         TextAlign align, bool outline) {
    if (!font_ || s.empty()) return;
    float w = box.x1 - box.x0, h = box.y1 - box.y0;
    if (w <= 2 || h <= 2) return;
    size = fittedSize(s, w, h, size);
    // Wrapped again, as fittedSize may have shrunk the size once more after its last wrap.
    wrap(*font_, s, size, w, breakWords_, lines_, pieces_);
    const std::vector<std::string_view>& lines = lines_;
    float lineHeight = font_->lineHeight() * size / font_->baseSize();
    float k = size / font_->baseSize();
    float total = lineHeight * static_cast<float>(lines.size());
    float top = (box.y0 + box.y1) / 2 + total / 2;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float baseline = top - lineHeight * static_cast<float>(i) - font_->ascent() * k;
        float lw = font_->measure(lines[i], size);
        float x = align == TextAlign::Centre ? (box.x0 + box.x1) / 2 - lw / 2 : box.x0;
        text(lines[i], x, baseline, size, colour, outline);
    }
}

// Grows the box around its centre to hold the text at exactly `size`. Words are broken here
// whatever breakWords_ says, so the drawing has to break them too, as textAtLeast does.
ScreenBox HudBatch::boxHolding(std::string_view s, const ScreenBox& box, float size) const {
    if (!font_ || s.empty()) return box;
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    wrap(*font_, s, size, std::max(w, 1.0f), true, lines_, pieces_);
    const std::vector<std::string_view>& lines = lines_;
    float widest = 0;
    for (const auto& l : lines) widest = std::max(widest, font_->measure(l, size));
    const float lineHeight = font_->lineHeight() * size / font_->baseSize();
    // A little to spare, so that the measured lines are not wrapped or shrunk again.
    const float needW = std::max(w, widest + 1), needH = std::max(h, lineHeight * lines.size() + 1);
    const float cx = (box.x0 + box.x1) / 2, cy = (box.y0 + box.y1) / 2;
    ScreenBox out{cx - needW / 2, cy - needH / 2, cx + needW / 2, cy + needH / 2};
    // Kept on the screen: moved in from an edge it would cross.
    const auto W = static_cast<float>(width_), H = static_cast<float>(height_);
    if (W > 0 && H > 0) {
        // A box from 1200 to 1300 on a screen 1280 wide moves by -20. A crossing on the left is
        // dealt with first.
        const float dx = out.x0 < 0 ? -out.x0 : std::min(0.0f, W - out.x1);
        const float dy = out.y0 < 0 ? -out.y0 : std::min(0.0f, H - out.y1);
        out = {out.x0 + dx, out.y0 + dy, out.x1 + dx, out.y1 + dy};
    }
    return out;
}

void HudBatch::textAtLeast(std::string_view s, const ScreenBox& box, float size, float least,
                           Colour colour, TextAlign align, bool outline) {
    if (!font_ || s.empty()) return;
    const float w = box.x1 - box.x0, h = box.y1 - box.y0;
    // With size 20 and least 14, the steps 17 and 14.45 are accepted; if the text needs 12.28, the
    // box grows instead and the text is drawn at 14. The 0.01 absorbs rounding.
    if (least <= 0 || fittedSize(s, w, h, size) >= least - 0.01f)
        return textInBox(s, box, size, colour, align, outline);
    // Set so that textInBox wraps just as boxHolding measured, and cleared afterwards, or later
    // text would have its words broken too.
    breakWords_ = true;
    textInBox(s, boxHolding(s, box, least), least, colour, align, outline);
    breakWords_ = false;
}

}  // namespace ts
