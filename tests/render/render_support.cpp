/*
 * Draws fixture scenes without a visible window and hands the pixels back for tests to probe. One
 * GL window and one renderer serve the whole process, made on first use, while each fixture game
 * has an engine of its own with the kinds registered and a scene loaded and run for some frames. A
 * render goes through the shared renderer into a framebuffer kept between calls, so what the
 * renderer holds from one picture carries over to the next. Failed setup throws, which ends the
 * test that asked for it.
 */
#include "render_support.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

#include "packages/rail/rail_kinds.h"
#include "packages/render/camera.h"
#include "packages/render/gl/render_target.h"
#include "packages/render/model.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/sound_source.h"
#include "platform/backend/sdl/gl_window.h"
#include "platform/content/content_catalog.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"

// Mesa and SDL keep some allocations for the life of the process; the leak
// checker of the sanitizer build is told to look past them.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the name the sanitizer looks up
extern "C" const char* __lsan_default_suppressions() {
    // One pattern to a line, each matched against the function, source and module names in a
    // leak's stack.
    return "leak:libGLX_mesa\nleak:libEGL_mesa\nleak:libgallium\nleak:libLLVM\nleak:dri\nleak:"
           "libSDL2\n"
           "leak:libdbus\nleak:libglapi\nleak:libGLdispatch\n";
}

namespace ts::test {

namespace {

// The renderer is declared after the window, so it would be destroyed first, while the window's
// context still exists.
struct Shared {
    std::unique_ptr<GlWindow> window;
    std::unique_ptr<Renderer> renderer;
};

// Made once and never torn down: closing the context would unload the GL
// driver before the leak checker could name the driver's own allocations.
Shared& shared() {
    // Runs on the first call only. If it throws, the static stays unset and the next call tries
    // again.
    static Shared* s = new Shared([] {
        Shared out;
        WindowOptions options;
        options.offscreen = true;
        std::string error;
        out.window = GlWindow::open(options, error);
        if (!out.window) throw std::runtime_error("offscreen window: " + error);
        // Needs the open window: the GL functions are looked up through it, and its context
        // decides between the ES and desktop flavours.
        out.renderer = Renderer::create(&GlWindow::lookup,
                                        out.window->es() ? GlFlavour::Es : GlFlavour::Desktop,
                                        defaultFontFiles(TRACKSIDE_SOURCE_DIR "/content"), error);
        if (!out.renderer) throw std::runtime_error("renderer: " + error);
        return out;
    }());
    return *s;
}

}  // namespace

Renderer& offscreenRenderer() {
    return *shared().renderer;
}

FixtureGame::FixtureGame(const std::string& scene, int frames) {
    // The kinds are registered before the catalog and the scene are loaded, so that they are known
    // when the scene's objects are made.
    KindRegistry& kinds = engine.kinds();
    kinds.add<BoxCollider>();
    kinds.add<RigidBody>();
    kinds.add<Button>();
    kinds.add<Image>();
    kinds.add<Slider>();
    kinds.add<Toggle>();
    kinds.add<TextLabel>();
    kinds.add<ScreenRect>();
    kinds.add<LargeTextRect>();
    kinds.add<SoundSource>();
    kinds.add<AnimationController>();
    kinds.add<Camera>();
    kinds.add<Model>();
    registerRailKinds(kinds);
    ContentCatalog catalog;
    std::vector<std::string> errors;
    std::filesystem::path dir = TRACKSIDE_SOURCE_DIR "/tests/render/fixtures";
    if (!catalog.load(backend, dir, errors))
        throw std::runtime_error(errors.empty() ? "catalog" : errors.front());
    registerBuildList(engine, catalog, dir);
    if (!engine.loadSceneNow(scene)) throw std::runtime_error("cannot load " + scene);
    for (int i = 0; i < frames; ++i) engine.runFrame(1.0 / 60);
}

// Never returns null: no active scene or an unknown name throws, so callers can chain on the
// result.
SceneObject* FixtureGame::object(const std::string& name) const {
    SceneObject* o = engine.activeScene() ? engine.activeScene()->findObject(name) : nullptr;
    if (!o) throw std::runtime_error("no object " + name);
    return o;
}

Picture::Rgb Picture::at(int x, int y) const {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    // Callers count y up from the bottom, but the rows are stored from the top. In a 1280 by 720
    // picture, (1000, 700) is row 19, and its red byte is at (19 * 1280 + 1000) * 4 = 101280.
    std::size_t i = (static_cast<std::size_t>(height - 1 - y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
}

Picture render(const Engine& engine, int width, int height, const HudState& hud) {
    Renderer& r = offscreenRenderer();
    // Into a framebuffer of the picture's size, as the shot command draws.
    static RenderTarget* target = new RenderTarget();
    std::string error;
    // The framebuffer is made again only when the size changes.
    if (target->width() != width || target->height() != height)
        if (!target->create(r.gl(), width, height, error)) throw std::runtime_error(error);
    target->bind();
    r.render(engine, width, height, hud);
    Picture p;
    p.width = width;
    p.height = height;
    p.rgba = r.readPixels(width, height);
    return p;
}

// The largest difference in one channel, not the sum: (46, 158, 91) against (40, 160, 91) gives 6.
int difference(Picture::Rgb a, Picture::Rgb b) {
    return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace ts::test
