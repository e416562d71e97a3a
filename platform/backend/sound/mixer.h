#pragma once
// The sound mixer behind the window's audio output: the engine's sound
// sources play synthesised clips (chosen by soundKindFor), each at its own
// volume, all scaled by the listener volume; the engine hum's pitch and level
// follow the train's speed. Thread-safe: the audio device's thread mixes
// while the game thread starts and stops voices.
#include <functional>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <string_view>

#include "platform/backend/backend.h"
#include "platform/backend/sound/sound_synth.h"

namespace ts {

// When the clips are synthesised: all as the mixer is made, or each when it
// first plays or makeNextClip() comes to it (the start then waits for none).
enum class ClipSynthesis { AtStart, OnDemand };

class Mixer : public AudioOutput {
  public:
    // Synthesises the clips at `rate`. `log` receives one line per clip name
    // that matches no sound (it then plays nothing).
    Mixer(int rate, std::function<void(std::string_view)> log,
          ClipSynthesis synthesis = ClipSynthesis::AtStart);

    void play(int source, std::string_view clip, bool loop, float volume) override;
    void stop(int source) override;
    void setListenerVolume(float volume) override;
    void setVolume(int source, float volume) override;
    // The speed of the driven train, metres per second (sign ignored).
    void setEngineSpeed(float metresPerSecond);

    // Adds `frames` mono samples of the mix to `out` (which the caller zeroes).
    void mix(float* out, int frames);
    // Synthesises the first clip not made yet, in soundKinds() order; false
    // when every clip is made. Called from the thread that plays.
    bool makeNextClip();

    int rate() const { return rate_; }
    int voices() const;
    float listenerVolume() const;

  private:
    struct Voice {
        const Clip* clip = nullptr;
        std::string kind;
        double position = 0;
        bool loop = false;
        float volume = 1;
    };
    int rate_;
    std::function<void(std::string_view)> log_;
    // Every kind has its entry from the start (voices point into the map);
    // those in `unmade_` are still empty.
    std::map<std::string, Clip, std::less<>> clips_;
    std::set<std::string, std::less<>> unmade_;
    std::set<std::string, std::less<>> unknown_;
    mutable std::mutex mutex_;
    std::map<int, Voice> voices_;
    float listener_ = 1;
    float engineSpeed_ = 0;
};

}  // namespace ts
