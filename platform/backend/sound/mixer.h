#pragma once
// The sound mixer behind the window's audio output: the engine's sound
// sources play synthesised clips (chosen by soundKindFor), each at its own
// volume, all scaled by the listener volume; the engine hum's pitch and level
// follow the train's speed. Thread-safe: the audio device's thread mixes
// while the game thread starts and stops voices.
#include <functional>
#include <future>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/sound/sound_synth.h"

namespace ts {

class Mixer : public AudioOutput {
  public:
    // Synthesises every clip at `rate`, on threads of their own where there
    // are threads (the longest, the music, takes about 70 ms): the game starts
    // meanwhile, and a voice whose clip is not made yet starts when it is.
    // `log` receives one line per clip name that matches no sound (it then
    // plays nothing).
    Mixer(int rate, std::function<void(std::string_view)> log);
    // Waits until every clip is made (for tests that listen at once).
    void waitForClips() const;

    void play(int source, std::string_view clip, bool loop, float volume) override;
    void stop(int source) override;
    void setListenerVolume(float volume) override;
    void setVolume(int source, float volume) override;
    // The speed of the driven train, metres per second (sign ignored).
    void setEngineSpeed(float metresPerSecond);

    // Adds `frames` mono samples of the mix to `out` (which the caller zeroes).
    void mix(float* out, int frames);

    int rate() const { return rate_; }
    int voices() const;
    float listenerVolume() const;

  private:
    struct Voice {
        const std::shared_future<Clip>* clip = nullptr;
        std::string kind;
        double position = 0;
        bool loop = false;
        float volume = 1;
    };
    int rate_;
    std::function<void(std::string_view)> log_;
    std::map<std::string, std::shared_future<Clip>, std::less<>> clips_;
    std::set<std::string, std::less<>> unknown_;
    mutable std::mutex mutex_;
    std::map<int, Voice> voices_;
    float listener_ = 1;
    float engineSpeed_ = 0;
};

}  // namespace ts
