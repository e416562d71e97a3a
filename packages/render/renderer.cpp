/*
 * Sets up the GL side of the renderer, draws frames and saves them as pictures. `create` builds
 * the parts in order, GL entry points first, since the world, the HUD batch and its layer all
 * initialise through them. `render` then draws the world, builds the HUD and ads into one batch
 * and puts that on top, either through the layer or directly, filling the statistics on the way.
 * For a picture, `readPixels` turns the frame top row first, as `writePng` expects, and stb
 * compresses it through `deflateFast`.
 */
#include "packages/render/renderer.h"

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>

#include "packages/render/hud/font.h"
#include "packages/render/hud/hud_batch.h"
#include "packages/render/hud/hud_layer.h"
#include "packages/render/png_deflate.h"
#include "packages/render/world/world_renderer.h"

#if !defined(__EMSCRIPTEN__)
namespace {
// zlib at its fastest level deflates a 1280x720 shot in about a fifth of the
// time of stb's own compressor at its default, for files about as small, and
// in slices on several cores faster still (png_deflate.h).
unsigned char* deflateFast(unsigned char* data, int length, int* outLength, int /*quality*/) {
    const auto size = static_cast<std::size_t>(length);
    std::vector<unsigned char> z = ts::deflateSliced(data, size, ts::deflateSlicesFor(size));
    // Copied into malloc memory because stb releases the buffer with `free`. A null return tells
    // stb that the compression failed.
    auto* out = z.empty() ? nullptr : static_cast<unsigned char*>(std::malloc(z.size()));
    if (!out) return nullptr;
    std::memcpy(out, z.data(), z.size());
    *outLength = static_cast<int>(z.size());
    return out;
}
}  // namespace
// Must be defined before the stb header below, whose implementation picks its compressor when it
// is compiled.
#define STBIW_ZLIB_COMPRESS deflateFast
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace ts {

// Defined here, where the types held by `unique_ptr` are complete; the header only declares them.
Renderer::Renderer() = default;
Renderer::~Renderer() = default;

FontLoad::FontLoad() = default;
FontLoad::FontLoad(FontLoad&&) noexcept = default;
FontLoad& FontLoad::operator=(FontLoad&&) noexcept = default;
FontLoad::~FontLoad() = default;

FontLoad loadFont(const std::vector<std::filesystem::path>& fontFiles) {
    FontLoad f;
    f.font = std::make_unique<Font>();
    f.loaded = f.font->load(fontFiles, f.error);
    return f;
}

std::unique_ptr<Renderer> Renderer::create(GlLookup lookup, GlFlavour flavour,
                                           const std::vector<std::filesystem::path>& fontFiles,
                                           std::string& error) {
    return create(lookup, flavour, loadFont(fontFiles), error);
}

std::unique_ptr<Renderer> Renderer::create(GlLookup lookup, GlFlavour flavour, FontLoad font,
                                           std::string& error) {
    std::unique_ptr<Renderer> r(new Renderer());
    if (!loadGl(r->gl_, lookup, flavour, error)) return nullptr;
    // Read before the font is moved out on the next line. A font that failed to load still leaves
    // a Font object in place, but the HUD is given null instead.
    const bool haveFont = font.loaded && font.font;
    r->font_ = font.font ? std::move(font.font) : std::make_unique<Font>();
    r->world_ = std::make_unique<WorldRenderer>();
    if (!r->world_->init(r->gl_, error)) return nullptr;
    r->hud_ = std::make_unique<HudBatch>();
    if (!r->hud_->init(r->gl_, haveFont ? r->font_.get() : nullptr, error)) return nullptr;
    r->layer_ = std::make_unique<HudLayer>();
    if (!r->layer_->init(r->gl_, error)) return nullptr;
    // Success can still carry a message: callers must test the returned pointer, not `error`, to
    // learn whether creation failed.
    error = haveFont ? "" : font.error;
    return r;
}

// The world goes first so that the HUD lies over it. Of the timings, `hudMilliseconds` covers
// layout and batch building on the CPU, without the drawing.
void Renderer::render(const Engine& engine, int width, int height, const HudState& hud) {
    using Clock = std::chrono::steady_clock;
    const Gl& gl = gl_;
    auto frameStart = Clock::now();
    auto since = [&](Clock::time_point t) {
        return std::chrono::duration<double, std::milli>(t - frameStart).count();
    };
    gl.Viewport(0, 0, width, height);
    gl.ClearColor(0, 0, 0, 1);
    gl.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    world_->draw(engine, width, height);
    if (timingSplit_) {
        stats_.worldIssuedMs = since(Clock::now());
        // GL calls may return before their work is done, so only a time taken after `Finish`
        // includes the drawing itself.
        gl.Finish();
        stats_.worldDrawnMs = since(Clock::now());
    }
    auto start = Clock::now();
    layoutHud(engine, width, height, layout_);
    hud_->begin(width, height);
    drawHud(engine, layout_, hud, *hud_);
    drawAdPlaceholders(width, height, *hud_);
    stats_.hudVertices = hud_->vertexCount();
    stats_.smallestHudText = hud_->smallestText();
    stats_.smallestHudTextRun = hud_->smallestTextRun();
    stats_.hudMilliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    if (hudLayer_) {
        // With TS_NO_HUD set in the environment the batch is still built and counted but not
        // presented through the layer.
        if (!getenv("TS_NO_HUD")) layer_->present(*hud_, width, height);
        stats_.hudRedrawn = layer_->redrawn();
        stats_.hudPartly = layer_->partial();
    } else {
        hud_->draw();
        stats_.hudRedrawn = true;
        stats_.hudPartly = false;
    }
    if (timingSplit_) {
        gl.Finish();
        stats_.hudDrawnMs = since(Clock::now());
    }
    // The HUD counts as one call on top of the world's.
    stats_.drawCalls = world_->stats().drawCalls + 1;
    stats_.worldTriangles = world_->stats().triangles;
    stats_.meshesSkipped = world_->stats().meshesSkipped;
}

std::vector<std::uint8_t> Renderer::readPixels(int width, int height) const {
    std::vector<std::uint8_t> rows(static_cast<std::size_t>(width * height * 4));
    // Rows are packed without padding, matching the stride used for the flip below.
    gl_.PixelStorei(GL_PACK_ALIGNMENT, 1);
    gl_.ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    // GL's rows run bottom-up.
    std::vector<std::uint8_t> out(rows.size());
    // Output row y comes from row height - 1 - y: in a 720-row frame the first row is GL's row
    // 719.
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y)
        std::memcpy(&out[static_cast<std::size_t>(y) * stride],
                    &rows[static_cast<std::size_t>(height - 1 - y) * stride], stride);
    return out;
}

std::string Renderer::describe() const {
    auto str = [&](GLenum e) {
        // `GetString` may return null, which a `std::string` cannot be built from.
        const auto* s = reinterpret_cast<const char*>(gl_.GetString(e));
        return std::string(s ? s : "?");
    };
    return str(GL_VERSION) + " on " + str(GL_RENDERER);
}

// Order is preference, as the first file that loads is used: atlases before the TrueType files,
// the game's own before the system's. An empty `contentDir` leaves the system fonts alone.
std::vector<std::filesystem::path> defaultFontFiles(const std::filesystem::path& contentDir) {
    std::vector<std::filesystem::path> files;
    if (!contentDir.empty()) {
        // The atlas made at build time: installed beside the font; in the build
        // tree beside the content folder.
        files.push_back(contentDir / "fonts" / "DejaVuSans-Bold.atlas");
        files.push_back(contentDir.parent_path() / "fonts" / "DejaVuSans-Bold.atlas");
        files.push_back(contentDir / "fonts" / "DejaVuSans-Bold.ttf");
        // A content folder inside the shipped one (the demos) uses its font.
        files.push_back(contentDir.parent_path() / "fonts" / "DejaVuSans-Bold.ttf");
    }
    files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
    files.emplace_back("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    return files;
}

bool writePng(const std::filesystem::path& file, int width, int height,
              const std::vector<std::uint8_t>& rgba, std::string& error) {
    // No per-row filter: choosing one costs more than it saves on these frames
    // (stb tries all five on every row).
    stbi_write_force_png_filter = 0;
    // The last argument is the stride in bytes: four per pixel, with no gap between rows.
    if (!stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4)) {
        error = file.string() + ": cannot write the PNG: " + std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace ts
