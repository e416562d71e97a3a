#include "platform/backend/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace ts {

namespace {

constexpr int kFallbackRate = 44100;
constexpr int kBlockFrames = 2048;

// Makes the page's audio context (suspended until a gesture resumes it);
// its sample rate, or 0 when the browser has no Web Audio.
// clang-format off
EM_JS(int, web_audio_open, (), {
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
        var context = new Context();
        var resume = function() {
            if (context.state == 'suspended' && !document.hidden) context.resume().catch(function() {});
        };
        ['pointerdown', 'touchend', 'keydown'].forEach(function(type) {
            window.addEventListener(type, resume, {capture: true});
        });
        document.addEventListener('visibilitychange', function() {
            if (document.hidden) context.suspend().catch(function() {});
            else resume();
        });
        Module.tsAudio = {context: context, node: null};
        return context.sampleRate | 0;
    } catch (e) {
        return 0;
    }
});

// Connects a processor node that pulls blocks from `audio`.
EM_JS(void, web_audio_connect, (void* audio, int frames), {
    var state = Module.tsAudio;
    var node = state.context.createScriptProcessor(frames, 0, 1);
    node.onaudioprocess = function(event) {
        var out = event.outputBuffer.getChannelData(0);
        if (!state.node) {
            out.fill(0);
            return;
        }
        var samples = _ts_web_audio_render(audio, out.length) >> 2;
        out.set(HEAPF32.subarray(samples, samples + out.length));
    };
    node.connect(state.context.destination);
    state.node = node;
});

EM_JS(void, web_audio_close, (), {
    var state = Module.tsAudio;
    if (!state) return;
    if (state.node) state.node.disconnect();
    state.node = null;
    state.context.close().catch(function() {});
    Module.tsAudio = null;
});
// clang-format on

}  // namespace

WebAudio::WebAudio(std::function<void(std::string_view)> log) {
    int rate = web_audio_open();
    mixer_ = std::make_unique<Mixer>(rate > 0 ? rate : kFallbackRate, log);
    if (rate <= 0) {
        if (log) log("sound: this browser has no Web Audio; playing silent");
        return;
    }
    web_audio_connect(this, kBlockFrames);
    device_ = true;
}

WebAudio::~WebAudio() {
    if (device_) web_audio_close();
}

const float* WebAudio::render(int frames) {
    block_.assign(static_cast<std::size_t>(std::max(0, frames)), 0.0f);
    mixer_->mix(block_.data(), frames);
    return block_.data();
}

}  // namespace ts

// The processor node's callback into the mixer.
extern "C" EMSCRIPTEN_KEEPALIVE const float* ts_web_audio_render(void* audio, int frames) {
    return static_cast<ts::WebAudio*>(audio)->render(frames);
}
