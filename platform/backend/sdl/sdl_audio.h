#pragma once
// The audio device: SDL2 plays the mixer's output. Without a device the game
// plays silent (one log line); the mixer still keeps the voices.
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/backend/sound/mixer.h"

namespace ts {

class SdlAudio {
  public:
    explicit SdlAudio(const std::function<void(std::string_view)>& log);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    Mixer& mixer() { return *mixer_; }
    bool hasDevice() const { return device_ != 0; }

  private:
    static void fill(void* self, unsigned char* stream, int bytes);
    std::unique_ptr<Mixer> mixer_;
    unsigned device_ = 0;
    std::vector<float> mono_;
};

}  // namespace ts
