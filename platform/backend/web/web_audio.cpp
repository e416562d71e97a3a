#include "platform/backend/web/web_audio.h"

#include <emscripten/emscripten.h>

#include <algorithm>

namespace ts {

namespace {

constexpr int kFallbackRate = 44100;
constexpr int kBlockFrames = 2048;  // a script processor's block; the worklet holds two ahead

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

// Connects the mixer to the speakers: an AudioWorklet node where the browser
// has one, fed from here with blocks the mixer renders ahead (the worklet's
// thread cannot call into the game); a script processor node, which pulls
// each block on the page's thread, where it has none or the worklet fails.
// Module.tsAudio.kind says which ("worklet", "script-processor").
EM_JS(void, web_audio_connect, (void* audio, int frames), {
    var state = Module.tsAudio;
    state.blocks = 0;     // blocks the mixer has rendered
    state.underruns = 0;  // worklet quanta that ran out of samples
    var render = function(count) {
        var samples = _ts_web_audio_render(audio, count) >> 2;
        state.blocks++;
        return HEAPF32.subarray(samples, samples + count);
    };
    var processor = function() {
        var node = state.context.createScriptProcessor(frames, 0, 1);
        node.onaudioprocess = function(event) {
            var out = event.outputBuffer.getChannelData(0);
            if (state.node !== node) {
                out.fill(0);
                return;
            }
            out.set(render(out.length));
        };
        node.connect(state.context.destination);
        state.node = node;
        state.kind = 'script-processor';
    };
    if (!state.context.audioWorklet || typeof AudioWorkletNode === 'undefined') {
        processor();
        return;
    }
    // The worklet plays the blocks it is sent in order, silence when it runs
    // dry, and says every few quanta how many samples it still holds.
    var code = [
        'class TracksideMixer extends AudioWorkletProcessor {',
        '  constructor() {',
        '    super();',
        '    this.blocks = []; this.offset = 0; this.held = 0; this.sinceTold = 0; this.dry = 0;',
        '    this.port.onmessage = (e) => { this.blocks.push(e.data); this.held += e.data.length; };',
        '  }',
        '  process(inputs, outputs) {',
        '    const out = outputs[0][0];',
        '    let i = 0;',
        '    while (i < out.length && this.blocks.length) {',
        '      const block = this.blocks[0];',
        '      const n = Math.min(out.length - i, block.length - this.offset);',
        '      out.set(block.subarray(this.offset, this.offset + n), i);',
        '      i += n; this.offset += n; this.held -= n;',
        '      if (this.offset === block.length) { this.blocks.shift(); this.offset = 0; }',
        '    }',
        '    if (i < out.length) { out.fill(0, i); this.dry++; }',
        '    this.sinceTold += out.length;',
        '    if (this.sinceTold >= 256) { this.sinceTold = 0; this.port.postMessage([this.held, this.dry]); }',
        '    return true;',
        '  }',
        '}',
        "registerProcessor('trackside-mixer', TracksideMixer);",
    ].join('\n');
    var url = URL.createObjectURL(new Blob([code], {type: 'text/javascript'}));
    state.kind = 'loading';
    state.context.audioWorklet.addModule(url).then(function() {
        if (Module.tsAudio !== state) return;  // closed meanwhile
        var node = new AudioWorkletNode(state.context, 'trackside-mixer', {
            numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [1]});
        // About 85 ms ahead at 48 kHz: enough for a slow frame on a phone.
        var ahead = frames * 2;
        var fill = function(held) {
            for (var want = ahead - held; want > 0; want -= frames) {
                var block = render(Math.min(want, frames)).slice();
                node.port.postMessage(block, [block.buffer]);
            }
        };
        node.port.onmessage = function(e) {
            state.underruns = e.data[1];
            if (state.node === node) fill(e.data[0]);
        };
        state.node = node;
        state.kind = 'worklet';
        fill(0);
        node.connect(state.context.destination);
    }).catch(function(e) {
        console.warn('sound: no AudioWorklet (' + e + '); using a script processor');
        if (Module.tsAudio === state) processor();
    }).finally(function() {
        URL.revokeObjectURL(url);
    });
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
    // The clips are made as they are first played, or one a frame after the
    // first frame: the page's start waits for none of them.
    mixer_ = std::make_unique<Mixer>(rate > 0 ? rate : kFallbackRate, log, ClipSynthesis::OnDemand);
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
