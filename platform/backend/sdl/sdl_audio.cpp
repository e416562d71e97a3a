#include "platform/backend/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <cstring>
#include <string>

namespace ts {

namespace {
constexpr int kRate = 44100;
}

SdlAudio::SdlAudio(const std::function<void(std::string_view)>& log) {
    mixer_ = std::make_unique<Mixer>(kRate, log);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (log)
            log(std::string("sound: no audio device (") + SDL_GetError() + "); playing silent");
        return;
    }
    SDL_AudioSpec want{}, have{};
    want.freq = kRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &SdlAudio::fill;
    want.userdata = this;
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (!device_) {
        if (log)
            log(std::string("sound: no audio device (") + SDL_GetError() + "); playing silent");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    SDL_PauseAudioDevice(device_, 0);
}

SdlAudio::~SdlAudio() {
    if (device_) {
        SDL_CloseAudioDevice(device_);
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

void SdlAudio::fill(void* self, unsigned char* stream, int bytes) {
    auto* audio = static_cast<SdlAudio*>(self);
    int frames = bytes / static_cast<int>(2 * sizeof(float));
    audio->mono_.assign(static_cast<std::size_t>(frames), 0.0f);
    audio->mixer_->mix(audio->mono_.data(), frames);
    auto* out = reinterpret_cast<float*>(stream);
    for (int i = 0; i < frames; ++i)
        out[2 * i] = out[2 * i + 1] = audio->mono_[static_cast<std::size_t>(i)];
}

}  // namespace ts
