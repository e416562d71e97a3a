#pragma once
// The HUD's 2D drawing: rounded boxes, rings, arcs, triangles and SDF text
// collected into one vertex stream per frame and drawn in order in a single
// pass, antialiased in the fragment shader. Pixels, y up, origin bottom-left.
#include <deque>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "packages/render/gl/gl_api.h"
#include "packages/render/mesh/colour.h"
#include "platform/ui/screen_rect.h"

namespace ts {

class Font;

enum class TextAlign { Left, Centre };

// Whole pixels from the bottom-left.
struct PixelRect {
    int x = 0, y = 0, width = 0, height = 0;
};

class HudBatch {
  public:
    bool init(const Gl& gl, const Font* font, std::string& error);
    ~HudBatch();

    void begin(int width, int height);
    // Sends everything to the bound framebuffer.
    void flush();
    // Draws what was collected into the bound framebuffer, keeping it; with
    // `clip`, only the pixels inside it.
    void draw(const PixelRect* clip = nullptr);
    // The collected geometry as bytes (to tell whether a frame's HUD is the last one's).
    std::span<const unsigned char> geometry() const {
        return {reinterpret_cast<const unsigned char*>(vertices_.data()),
                vertices_.size() * sizeof(V)};
    }
    // Marks (1) the `tile` x `tile` pixel squares, `columns` to a row from
    // the bottom-left, that some collected triangle's bounds touch.
    void markCovered(int tile, int columns, int rows, std::vector<unsigned char>& marks) const;
    // Where the collected geometry differs from `before` (geometry() of an
    // earlier frame): the pixels of every triangle that changed, where it was
    // and where it is. False when the two differ in their number of vertices
    // (another HUD: draw it all).
    bool changedSince(std::span<const unsigned char> before, PixelRect& changed) const;

    // A box with rounded corners (radius in pixels); `soft` blurs the edge
    // (shadows and glows).
    void roundedBox(const ScreenBox& box, float radius, Colour colour, float soft = 0);
    // Only the outline of a rounded box, `width` pixels wide.
    void roundedOutline(const ScreenBox& box, float radius, float width, Colour colour);
    // A box shaded from `top` to `bottom` (square corners: backdrops).
    void verticalGradient(const ScreenBox& box, Colour top, Colour bottom);
    void circle(float cx, float cy, float radius, Colour colour, float soft = 0);
    void ring(float cx, float cy, float radius, float width, Colour colour);
    // A ring filled clockwise from the top through `fraction` of `sweep`
    // degrees, starting at `startDegrees` (0: up, clockwise).
    void arc(float cx, float cy, float radius, float width, float startDegrees, float sweepDegrees,
             Colour colour);
    void triangle(float x0, float y0, float x1, float y1, float x2, float y2, Colour colour);
    // A thick line with round ends.
    void line(float x0, float y0, float x1, float y1, float width, Colour colour);

    // One line of text with its baseline at y; returns the advance.
    float text(std::string_view text, float x, float baseline, float size, Colour colour,
               bool outline = false);
    // Text laid out inside a box: wrapped at the box width (explicit "\n"
    // breaks kept), shrunk to fit its height, centred vertically.
    void textInBox(std::string_view text, const ScreenBox& box, float size, Colour colour,
                   TextAlign align, bool outline);
    // As textInBox, but never smaller than `least`: where the box cannot hold
    // the text at that size it grows taller about its centre to take more
    // lines (a word wider than the box broken with a hyphen), kept on the
    // screen.
    void textAtLeast(std::string_view text, const ScreenBox& box, float size, float least,
                     Colour colour, TextAlign align, bool outline);
    // The box textAtLeast draws `text` in at `size`.
    ScreenBox boxHolding(std::string_view text, const ScreenBox& box, float size) const;
    // The size textInBox would draw `text` at in a box of that size.
    float fittedSize(std::string_view text, float width, float height, float size) const;
    const Font* font() const { return font_; }
    // The smallest text size (pixels) drawn since begin, and that text (for
    // checking that every label stays readable); 0 when none was drawn.
    float smallestText() const { return smallestText_; }
    const std::string& smallestTextRun() const { return smallestTextRun_; }
    // One line of text drawn since begin: its size, the box from its pen start
    // to its advance and from its descent to its ascent, and the element it
    // was drawn for (setOwner), for probes of sizes and overlap.
    struct TextRun {
        const void* owner;
        float size;
        ScreenBox extent;
        std::string text;
    };
    const std::vector<TextRun>& textRuns() const { return textRuns_; }
    // The element the text drawn from now on belongs to.
    void setOwner(const void* owner) { owner_ = owner; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }

  private:
    struct V {
        float x, y, u, v;
        Colour colour;
        float p0, p1, p2, p3;  // shape parameters
        float mode;
    };
    void quad(float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1,
              Colour c, float p0, float p1, float p2, float p3, float mode);
    const Gl* gl_ = nullptr;
    const Font* font_ = nullptr;
    GLuint program_ = 0, vao_ = 0, vbo_ = 0, atlas_ = 0;
    GLint screenLoc_ = -1, atlasLoc_ = -1;
    int width_ = 0, height_ = 0;
    std::vector<V> vertices_;
    float smallestText_ = 0;
    std::string smallestTextRun_;
    std::vector<TextRun> textRuns_;
    std::vector<TextRun> spareRuns_;  // last frame's, their text's room kept
    const void* owner_ = nullptr;
    bool breakWords_ = false;  // while textAtLeast draws into a grown box
    // Wrapped text, room kept between frames: the lines, and the hyphenated
    // parts of words broken to fit.
    mutable std::vector<std::string_view> lines_;
    mutable std::deque<std::string> pieces_;
};

}  // namespace ts
