#include "platform/backend/web/web_backend.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <string>

namespace ts {

namespace {

// clang-format off
// With "noopener" window.open returns null whether or not the tab opened, so
// it is opened without, and the new tab's link back to this page is cut at
// once, before its document loads: null then means a popup blocker refused.
EM_JS(int, open_in_new_tab, (const char* url), {
    var opened = null;
    try {
        opened = window.open(UTF8ToString(url), '_blank');
    } catch (e) {
        return 0;
    }
    if (!opened) return 0;
    try {
        opened.opener = null;
    } catch (e) {
    }
    return 1;
});
// clang-format on

// clang-format off
EM_JS(void, keep_screen_awake, (int awake), {
    var lock = Module.tsWakeLock;
    if (!awake) {
        if (lock) lock.release().catch(function() {});
        Module.tsWakeLock = null;
        return;
    }
    if (lock || !navigator.wakeLock) return;
    navigator.wakeLock.request('screen')
        .then(function(l) { Module.tsWakeLock = l; })
        .catch(function() {});
});
// clang-format on

// clang-format off
EM_JS(void, page_log, (const char* line), {
    var text = UTF8ToString(line);
    if (Module.tsOnLog) Module.tsOnLog(text);
    else console.log(text);
});
// clang-format on

}  // namespace

WebBackend::WebBackend(WebCanvas& canvas, DrawFrame draw)
    : canvas_(canvas), draw_(std::move(draw)), input_(canvas) {
    audio_ = std::make_unique<WebAudio>([this](std::string_view line) { logLine(line); });
    lastMs_ = emscripten_get_now();
}

double WebBackend::nextFrameTime() {
    double now = emscripten_get_now();
    double seconds = (now - lastMs_) / 1000.0;
    lastMs_ = now;
    return std::clamp(seconds, 0.0, 0.1);
}

void WebBackend::pollInput(std::vector<InputEvent>& events) {
    input_.take(events);
}

void WebBackend::present(Engine& engine) {
    canvas_.fitToPage();
    if (draw_) draw_(engine, canvas_.width(), canvas_.height());
}

bool WebBackend::openLink(std::string_view url) {
    if (open_in_new_tab(std::string(url).c_str())) return true;
    logLine("openLink: the browser blocked the new tab for " + std::string(url));
    return false;
}

void WebBackend::setSleepTimeout(int seconds) {
    keep_screen_awake(seconds < 0 ? 1 : 0);
}

void WebBackend::logLine(std::string_view line) {
    page_log(std::string(line).c_str());
}

}  // namespace ts
