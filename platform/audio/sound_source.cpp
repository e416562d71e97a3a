/*
 * Passes a source's fields to the backend's audio output under an id taken from the engine at the
 * first play and kept for later ones. The volume sent is the source's own times its channel's, so
 * 0.5 on a channel at 0.5 plays at 0.25.
 */
#include "platform/audio/sound_source.h"

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts {

void SoundSource::describe(KindBuilder<SoundSource>& k) {
    k.field("clip", &SoundSource::clip)
        .field("loop", &SoundSource::loop)
        .field("playOnEnable", &SoundSource::playOnEnable)
        .field("volume", &SoundSource::volume)
        .field("music", &SoundSource::music);
}

void SoundSource::play() {
    scene().record(TraceKind::SoundPlay, object().name(), clip);
    if (!id_) id_ = engine().newSoundSourceId();
    playing_ = true;
    engine().backend().audio().play(id_, clip, loop, volume * engine().channelVolume(music));
}

void SoundSource::applyChannelVolume() {
    if (playing_ && id_)
        engine().backend().audio().setVolume(id_, volume * engine().channelVolume(music));
}

void SoundSource::stop() {
    scene().record(TraceKind::SoundStop, object().name());
    playing_ = false;
    if (id_) engine().backend().audio().stop(id_);
}

void SoundSource::enableStep() {
    if (playOnEnable) play();
}

void SoundSource::disableStep() {
    // A source that is not playing never reaches the backend here, and unlike stop() this records
    // no trace.
    if (!playing_) return;
    playing_ = false;
    if (id_) engine().backend().audio().stop(id_);
}

}  // namespace ts
