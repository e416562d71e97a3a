#pragma once
// A complete backend without window or sound device: a fixed-rate clock that
// runs as fast as the machine allows, sound sources whose state is kept but
// not mixed, files from disk, links recorded instead of opened.
#include <map>
#include <string>
#include <vector>

#include "platform/backend/backend.h"

namespace ts {

class HeadlessAudio : public AudioOutput {
  public:
    struct Voice {
        std::string clip;
        bool loop = false;
        float volume = 1;
    };
    void play(int source, std::string_view clip, bool loop, float volume) override;
    void stop(int source) override;
    void setListenerVolume(float volume) override { listener_ = volume; }
    void setVolume(int source, float volume) override {
        if (auto it = playing_.find(source); it != playing_.end()) it->second.volume = volume;
    }

    const std::map<int, Voice>& playing() const { return playing_; }
    float listenerVolume() const { return listener_; }

  private:
    std::map<int, Voice> playing_;
    float listener_ = 1;
};

class HeadlessBackend : public Backend {
  public:
    explicit HeadlessBackend(double fps = 60) : frameTime_(1.0 / fps) {}
    std::string_view name() const override { return "headless"; }
    double nextFrameTime() override { return frameTime_; }
    void setFps(double fps) { frameTime_ = 1.0 / fps; }
    AudioOutput& audio() override { return audio_; }
    HeadlessAudio& headlessAudio() { return audio_; }
    bool openLink(std::string_view url) override {
        links_.emplace_back(url);
        return true;
    }
    void setSleepTimeout(int seconds) override { sleepTimeout_ = seconds; }
    void quit() override { quit_ = true; }

    const std::vector<std::string>& links() const { return links_; }
    int sleepTimeout() const { return sleepTimeout_; }
    bool quitRequested() const { return quit_; }

  private:
    double frameTime_;
    HeadlessAudio audio_;
    std::vector<std::string> links_;
    int sleepTimeout_ = 0;
    bool quit_ = false;
};

}  // namespace ts
