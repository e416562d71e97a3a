/*
 * Turns the engine's sound sources into one mono stream. The constructor starts a clip for each
 * name in soundKinds(), play puts a voice for one of those clips in voices_ under its source
 * number, and mix adds the voices whose clips are ready to the buffer. clips_ gets its last entry
 * in the constructor, so it is read without the lock and voices may hold pointers into it. mutex_
 * guards the voices, the listener volume and the engine speed.
 */
#include "platform/backend/sound/mixer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <system_error>

namespace ts {

namespace {

std::shared_future<Clip> startClip(const std::string& kind, int rate) {
#if !defined(__EMSCRIPTEN__)
    // std::async throws when no thread can be started; the clip is then made on the calling
    // thread, which waits for it.
    try {
        return std::async(std::launch::async, [kind, rate] { return synthesise(kind, rate); });
    } catch (const std::system_error&) {
        // No thread to be had: made here and now.
    }
#endif
    std::promise<Clip> made;
    made.set_value(synthesise(kind, rate));
    return made.get_future();
}

bool ready(const std::shared_future<Clip>& clip) {
    // A zero timeout asks without waiting, so the audio thread does not block on a clip still
    // being made.
    return clip.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

}  // namespace

Mixer::Mixer(int rate, std::function<void(std::string_view)> log)
    : rate_(rate), log_(std::move(log)) {
    for (const std::string& kind : soundKinds()) clips_[kind] = startClip(kind, rate);
}

void Mixer::waitForClips() const {
    for (const auto& entry : clips_) entry.second.wait();
}

void Mixer::play(int source, std::string_view clip, bool loop, float volume) {
    std::string kind = soundKindFor(clip);
    auto it = clips_.find(kind);
    if (it == clips_.end()) {
        if (unknown_.insert(std::string(clip)).second && log_)
            log_("sound: no sound for clip \"" + std::string(clip) + "\"; it plays silent");
        return;
    }
    std::lock_guard lock(mutex_);
    // A source has one voice: playing on it again replaces the old one and starts from sample 0.
    voices_[source] = Voice{&it->second, kind, 0, loop, std::clamp(volume, 0.0f, 1.0f)};
}

void Mixer::stop(int source) {
    std::lock_guard lock(mutex_);
    voices_.erase(source);
}

void Mixer::setVolume(int source, float volume) {
    std::lock_guard lock(mutex_);
    if (auto it = voices_.find(source); it != voices_.end())
        it->second.volume = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setListenerVolume(float volume) {
    std::lock_guard lock(mutex_);
    listener_ = std::clamp(volume, 0.0f, 1.0f);
}

void Mixer::setEngineSpeed(float metresPerSecond) {
    std::lock_guard lock(mutex_);
    engineSpeed_ = std::abs(metresPerSecond);
}

int Mixer::voices() const {
    std::lock_guard lock(mutex_);
    return static_cast<int>(voices_.size());
}

float Mixer::listenerVolume() const {
    std::lock_guard lock(mutex_);
    return listener_;
}

void Mixer::mix(float* out, int frames) {
    std::lock_guard lock(mutex_);
    if (listener_ <= 0) {
        for (auto it = voices_.begin(); it != voices_.end();) {
            // Time passes for one-shots while muted.
            Voice& v = it->second;
            if (!ready(*v.clip)) {
                ++it;
                continue;
            }
            // A muted loop's position may run far past the clip's end; the fmod below brings it
            // back once sound returns.
            v.position += frames;
            if (!v.loop && v.position >= static_cast<double>(v.clip->get().samples.size()))
                it = voices_.erase(it);
            else
                ++it;
        }
        return;
    }
    // Full effect from 25 m/s up. At 12.5 m/s speed is 0.5, so the hum steps 1.2 samples per frame
    // at 0.775 of its gain.
    float speed = std::min(engineSpeed_ / 25.0f, 1.0f);
    for (auto it = voices_.begin(); it != voices_.end();) {
        Voice& v = it->second;
        if (!ready(*v.clip)) {
            ++it;
            continue;
        }
        const std::vector<float>& s = v.clip->get().samples;
        // With no samples, the fmod and the modulo below would have a zero divisor.
        if (s.empty()) {
            it = voices_.erase(it);
            continue;
        }
        double step = 1;
        float gain = v.volume * listener_;
        if (v.kind == "engine") {
            step = 0.75 + 0.9 * speed;
            gain *= 0.55f + 0.45f * speed;
        }
        bool finished = false;
        const auto size = static_cast<double>(s.size());
        for (int i = 0; i < frames; ++i) {
            if (v.position >= size) {
                if (!v.loop) {
                    finished = true;
                    break;
                }
                // Keeps the fraction, so the pitch holds across the seam: 100.65 in a clip of 100
                // samples becomes 0.65.
                v.position = std::fmod(v.position, size);
            }
            auto k = static_cast<std::size_t>(v.position);
            float frac = static_cast<float>(v.position - static_cast<double>(k));
            // The last sample blends towards the first, which also keeps k + 1 inside the clip.
            float a = s[k], b = s[(k + 1) % s.size()];
            out[i] += gain * (a + (b - a) * frac);
            v.position += step;
        }
        if (finished)
            it = voices_.erase(it);
        else
            ++it;
    }
    // A gentle limiter keeps many voices from clipping.
    for (int i = 0; i < frames; ++i) out[i] = std::tanh(out[i]);
}

}  // namespace ts
