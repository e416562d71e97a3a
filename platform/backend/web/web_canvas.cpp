/*
 * Creates a WebGL 2 context on a canvas element, keeps its drawing buffer matched to the size the
 * page shows, and switches the page in and out of fullscreen. Opening makes the context current
 * and does a first fit; the backend then fits again before drawing a frame. The sizes stored by
 * the fit also serve the input code, which scales page positions into buffer pixels with them.
 */
#include "platform/backend/web/web_canvas.h"

#include <emscripten/emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

namespace ts {

namespace {

constexpr double kMaxPixelRatio = 2;

// The page asks for fullscreen itself (the shell's first-tap handler), so the
// whole page goes fullscreen, not the canvas alone: its overlays stay visible.
// clang-format off
EM_JS(void, toggle_page_fullscreen, (), {
    var doc = document;
    if (doc.fullscreenElement || doc.webkitFullscreenElement) {
        (doc.exitFullscreen || doc.webkitExitFullscreen).call(doc);
        return;
    }
    var root = doc.documentElement;
    var ask = root.requestFullscreen || root.webkitRequestFullscreen;
    if (!ask) return;
    var asked = ask.call(root);
    if (asked && asked.catch) asked.catch(function() {});
});
// clang-format on

}  // namespace

std::unique_ptr<WebCanvas> WebCanvas::open(const std::string& selector, std::string& error) {
    std::unique_ptr<WebCanvas> canvas(new WebCanvas());
    canvas->selector_ = selector;
    EmscriptenWebGLContextAttributes attributes;
    emscripten_webgl_init_context_attributes(&attributes);
    attributes.alpha = EM_FALSE;
    attributes.depth = EM_TRUE;
    attributes.stencil = EM_FALSE;
    // No multisampling, as the native window draws: under a software
    // rasteriser four samples cost about half the frame.
    attributes.antialias = EM_FALSE;
    attributes.majorVersion = 2;
    attributes.minorVersion = 0;
    attributes.powerPreference = EM_WEBGL_POWER_PREFERENCE_HIGH_PERFORMANCE;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context =
        emscripten_webgl_create_context(selector.c_str(), &attributes);
    // Zero and negative handles are failures. context_ is still 0 here, so the destructor of the
    // discarded object has nothing to destroy.
    if (context <= 0) {
        error = "this browser offers no WebGL 2 context on " + selector + " (error " +
                std::to_string(context) + ")";
        return nullptr;
    }
    if (emscripten_webgl_make_context_current(context) != EMSCRIPTEN_RESULT_SUCCESS) {
        // The handle has not been stored in context_ yet, so the destructor would not release it.
        emscripten_webgl_destroy_context(context);
        error = "the WebGL 2 context on " + selector + " cannot be made current";
        return nullptr;
    }
    canvas->context_ = context;
    canvas->fitToPage();
    return canvas;
}

WebCanvas::~WebCanvas() {
    if (context_ > 0) emscripten_webgl_destroy_context(context_);
}

void WebCanvas::fitToPage() {
    double w = 0, h = 0;
    emscripten_get_element_css_size(selector_.c_str(), &w, &h);
    // A ratio below 1 (a zoomed-out page) counts as 1. At ratio 3, a 390 x 844 canvas gets a 780 x
    // 1688 buffer.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, kMaxPixelRatio);
    // At least 1, even for a canvas without layout, because the input code divides by these.
    cssWidth_ = std::max(1.0, w);
    cssHeight_ = std::max(1.0, h);
    int pw = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    int ph = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    // Setting a canvas's size clears its drawing buffer even when the numbers stay the same, so it
    // is set only on a change.
    if (pw != width_ || ph != height_) {
        emscripten_set_canvas_element_size(selector_.c_str(), pw, ph);
        width_ = pw;
        height_ = ph;
    }
}

void WebCanvas::toggleFullscreen() {
    toggle_page_fullscreen();
}

void* WebCanvas::lookup(const char* name) {
    return emscripten_webgl_get_proc_address(name);
}

}  // namespace ts
