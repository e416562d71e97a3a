#pragma once
// The advertising service: one object for the whole process, created by the
// application before the first scene and surviving every scene load. It keeps
// the state of the top, top-left and adaptive top banners and of the
// interstitial; the window draws them as clearly marked placeholders. No
// network, no tracking, no identifiers. Every request and state change is
// recorded in the trace.
//
// While no service exists, AdService::instance() is null and the game skips
// every request.
#include <string>

namespace ts {

class Engine;

struct AdSettings {
    double firstInterstitialDelay = 5;  // seconds after start-up until one is ready
    double nextInterstitialDelay = 20;  // seconds after a showing until the next is ready
    // Seconds a shown interstitial stays at most: it closes itself then. The
    // player may close it at any moment before.
    double showFor = 3;
};

class AdService {
  public:
    // Creates the process's service; there is at most one at a time.
    AdService(Engine& engine, AdSettings settings = {});
    ~AdService();
    AdService(const AdService&) = delete;
    AdService& operator=(const AdService&) = delete;

    // The running service, or null when it is absent.
    static AdService* instance();

    void showTopBanner();
    void showTopLeftBanner();
    void showAdaptiveTopBanner();
    // Hides the banners at the top, the adaptive top banner included.
    void hideTopBanner();
    void hideTopLeftBanner();
    // Shows an interstitial when one is ready; otherwise nothing this time.
    void showInterstitial();

    // Advances the interstitial's readiness and countdown (real seconds).
    void advance(double realSeconds);
    // The player closes a shown interstitial (at any moment).
    bool closeInterstitial();

    bool topBannerShown() const { return top_; }
    bool topLeftBannerShown() const { return topLeft_; }
    bool adaptiveBannerShown() const { return adaptive_; }
    bool interstitialReady() const { return ready_; }
    bool interstitialShown() const { return showing_; }
    // Seconds until a shown interstitial closes itself.
    double secondsUntilClosed() const { return countdown_; }
    int interstitialsShown() const { return shownCount_; }

  private:
    void record(const char* request, std::string state = {});

    Engine& engine_;
    AdSettings settings_;
    bool top_ = false, topLeft_ = false, adaptive_ = false;
    bool ready_ = false, showing_ = false;
    double untilReady_ = 0;
    double countdown_ = 0;
    int shownCount_ = 0;
};

}  // namespace ts
