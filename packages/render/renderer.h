#pragma once
// The renderer: one per GL context. Each frame draws the world from the
// chosen camera, then the HUD and the advertising placeholders over it.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "packages/render/gl/gl_api.h"
#include "packages/render/hud/hud_renderer.h"

namespace ts {

class Engine;
class WorldRenderer;
class HudBatch;
class HudLayer;
class Font;

struct RenderStats {
    int drawCalls = 0;
    long long worldTriangles = 0;
    int meshesSkipped = 0;  // outside the view
    long long hudVertices = 0;
    double hudMilliseconds = 0;  // CPU time laying out and building the HUD
    bool hudRedrawn = false;     // the HUD changed and was drawn afresh
    bool hudPartly = false;      // ... only where it changed
    // With setTimingSplit(true), milliseconds from the start of the frame:
    // the world's GL calls issued, the world drawn (GL finished), and the
    // HUD and ads drawn over it (GL finished).
    double worldIssuedMs = 0, worldDrawnMs = 0, hudDrawnMs = 0;
    float smallestHudText = 0;  // pixels: the smallest text of the HUD and ads
    std::string smallestHudTextRun;
};

// The HUD font read from its files (Font::load): reading and checking files
// needs no GL context, so a caller may do it on another thread while the
// context is made, then hand it to Renderer::create.
struct FontLoad {
    FontLoad();
    FontLoad(FontLoad&&) noexcept;
    FontLoad& operator=(FontLoad&&) noexcept;
    ~FontLoad();
    std::unique_ptr<Font> font;
    bool loaded = false;
    std::string error;  // why no file loaded
};
FontLoad loadFont(const std::vector<std::filesystem::path>& fontFiles);

class Renderer {
  public:
    ~Renderer();
    // Loads the GL entry points, compiles the shaders and bakes the font (the
    // first of `fontFiles` that loads). Null with `error` set on failure; a
    // missing font is not a failure (text is then not drawn, `error` says why).
    static std::unique_ptr<Renderer> create(GlLookup lookup, GlFlavour flavour,
                                            const std::vector<std::filesystem::path>& fontFiles,
                                            std::string& error);
    // The same with the font already read.
    static std::unique_ptr<Renderer> create(GlLookup lookup, GlFlavour flavour, FontLoad font,
                                            std::string& error);

    // Draws a frame of `width` x `height` pixels into the bound framebuffer.
    void render(const Engine& engine, int width, int height, const HudState& hud = {});
    // The pixels of the bound framebuffer, RGBA, top row first.
    std::vector<std::uint8_t> readPixels(int width, int height) const;
    const RenderStats& stats() const { return stats_; }
    // Finishes the GL work after the world and after the HUD of each frame
    // and times both (RenderStats::worldIssuedMs...): for measuring only,
    // since it stalls the pipeline.
    void setTimingSplit(bool on) { timingSplit_ = on; }
    // Whether the HUD goes through its texture, kept between frames (the
    // default). A picture drawn once (the shot) and the window's first frame
    // draw it straight onto the frame instead: the texture pays only when a
    // HUD is shown again, and laying it over costs the software renderer a
    // program of its own to compile at its first draw. Straight, the HUD's
    // edges where its shapes overlap may differ from the texture's by a few
    // levels of 255.
    void setHudLayer(bool on) { hudLayer_ = on; }
    // The HUD of the last frame drawn (its text runs, for probes).
    const HudBatch& hud() const { return *hud_; }
    const Gl& gl() const { return gl_; }
    // The GL version and renderer strings.
    std::string describe() const;

  private:
    Renderer();
    Gl gl_;
    std::unique_ptr<Font> font_;
    std::unique_ptr<WorldRenderer> world_;
    std::unique_ptr<HudBatch> hud_;
    std::unique_ptr<HudLayer> layer_;
    HudLayout layout_;  // this frame's, its room kept between frames
    RenderStats stats_;
    bool timingSplit_ = false;
    bool hudLayer_ = true;
};

// The font files the game looks for, in order: the game's own copy in the
// content folder (or in the one around it, for the demos kept inside the
// shipped content), then the system's DejaVu Sans; with them the atlas
// files made at build time (Font::load).
std::vector<std::filesystem::path> defaultFontFiles(const std::filesystem::path& contentDir);

// Writes RGBA pixels (top row first) as a PNG; false with `error` on failure.
bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error);

}  // namespace ts
