#include "platform/backend/sdl/sdl_audio.h"

#include <SDL2/SDL.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

namespace ts {

namespace {
constexpr int kRate = 44100;

bool present(const std::filesystem::path& p) {
    std::error_code error;
    return std::filesystem::exists(p, error);
}

// Whether a sound could play here: a sound server's socket, or a sound card's
// playback device. Where neither is, opening the audio device only makes the
// audio libraries print their own complaints; the game says so in one line.
// An audio driver chosen in SDL_AUDIODRIVER is always tried.
bool soundPossible() {
#ifdef __linux__
    if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir = runtime;
        if (present(dir / "pulse" / "native") || present(dir / "pipewire-0")) return true;
    }
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/snd", error))
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    return false;
#else
    return true;
#endif
}
}  // namespace

SdlAudio::SdlAudio(const std::function<void(std::string_view)>& log) {
    mixer_ = std::make_unique<Mixer>(kRate, log);
    if (!soundPossible()) {
        if (log) log("sound: no sound card or sound server here; playing silent");
        return;
    }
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
