#pragma once
// A sound source: plays a clip by name, once or looping. With playOnEnable it
// starts whenever it becomes enabled (a sound object switched on by
// activation), and every source stops when it stops being enabled. A source
// plays on the music or the effects channel; its volume is scaled by that
// channel's volume (Engine::channelVolume), and a change of the channel's
// volume reaches a source that is playing at once.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class SoundSource : public Component {
  public:
    static constexpr const char* kindName = "SoundSource";
    static void describe(KindBuilder<SoundSource>& k);

    std::string clip;
    bool loop = false;
    bool playOnEnable = false;
    float volume = 1;
    bool music = false;  // the music channel, else the effects channel

    void play();
    void stop();
    bool isPlaying() const { return playing_; }
    // Passes a new channel volume on to the sound, when it is playing.
    void applyChannelVolume();

    void enableStep() override;
    void disableStep() override;

  private:
    int id_ = 0;
    bool playing_ = false;
};

}  // namespace ts
