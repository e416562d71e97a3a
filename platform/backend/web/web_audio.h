#pragma once
// Sound in the browser: the window backend's mixer (the game's synthesised
// clips) played through Web Audio, at the audio context's rate: through an
// AudioWorklet node, sent blocks rendered ahead on the page's thread, or,
// where the browser has no AudioWorklet, a script processor node that asks
// for each block.
// Browsers start an audio context suspended until the player touches the page:
// the first tap, click or key resumes it; a hidden page suspends it again.
// Without Web Audio the game plays silent (one log line) and the mixer still
// keeps the voices.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/sound/mixer.h"

namespace ts {

class WebAudio {
  public:
    explicit WebAudio(std::function<void(std::string_view)> log);
    ~WebAudio();
    WebAudio(const WebAudio&) = delete;
    WebAudio& operator=(const WebAudio&) = delete;

    Mixer& mixer() { return *mixer_; }
    bool hasDevice() const { return device_; }

    // The next `frames` mono samples of the mix; the pointer stays valid until
    // the next call.
    const float* render(int frames);

  private:
    std::unique_ptr<Mixer> mixer_;
    std::vector<float> block_;
    bool device_ = false;
};

}  // namespace ts
