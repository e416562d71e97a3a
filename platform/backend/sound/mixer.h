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

// When the clips are synthesised: all as the mixer is made, or each when it
// first plays or makeNextClip() comes to it (for the browser, which has no
// threads to make them on while the game starts).
enum class ClipSynthesis { AtStart, OnDemand };

class Mixer : public AudioOutput {
  public:
    // Synthesises every clip at `rate`, on threads of their own where there
    // are threads (the longest, the music, takes about 70 ms): the game starts
    // meanwhile, and a voice whose clip is not made yet starts when it is.
    // With ClipSynthesis::OnDemand, none until they are wanted.
    // `log` receives one line per clip name that matches no sound (it then
    // plays nothing).
    Mixer(int rate, std::function<void(std::string_view)> log,
          ClipSynthesis synthesis = ClipSynthesis::AtStart);
    // Waits until every clip begun is made (for tests that listen at once).
    void waitForClips() const;
    // Synthesises the first clip not begun yet, in soundKinds() order, on
    // this thread; false when every clip is begun.
    bool makeNextClip();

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
    // Every kind has its entry from the start (voices point into the map); a
    // clip made on demand has no future until it is begun.
    std::map<std::string, std::shared_future<Clip>, std::less<>> clips_;
    std::set<std::string, std::less<>> unknown_;
    mutable std::mutex mutex_;
    std::map<int, Voice> voices_;
    float listener_ = 1;
    float engineSpeed_ = 0;
};

}  // namespace ts
