/*
 * Keeps the banner flags and takes the interstitial round a cycle: waiting, ready, shown, then
 * waiting again once closed. Time passes only through advance, so its caller drives both the wait
 * and the countdown, while the requests change state at once and leave a trace record.
 */
#include "packages/ads/ad_service.h"

#include "platform/engine/engine.h"

namespace ts {

namespace {
// The one service of the process (the advertising package's singleton).
AdService* gService = nullptr;
}  // namespace

AdService::AdService(Engine& engine, AdSettings settings)
    : engine_(engine), settings_(settings), untilReady_(settings.firstInterstitialDelay) {
    gService = this;
}

AdService::~AdService() {
    // A service created later may have taken the pointer over, and then it must stay.
    if (gService == this) gService = nullptr;
}

AdService* AdService::instance() {
    return gService;
}

void AdService::record(const char* request, std::string state) {
    engine_.record(engine_.activeScene(), TraceKind::AdRequest, request,
                   state.empty() ? TraceValue{} : TraceValue{std::move(state)});
}

void AdService::showTopBanner() {
    top_ = true;
    record("showTopBanner");
}
void AdService::showTopLeftBanner() {
    topLeft_ = true;
    record("showTopLeftBanner");
}
void AdService::showAdaptiveTopBanner() {
    adaptive_ = true;
    record("showAdaptiveTopBanner");
}
void AdService::hideTopBanner() {
    top_ = false;
    adaptive_ = false;
    record("hideTopBanner");
}
void AdService::hideTopLeftBanner() {
    topLeft_ = false;
    record("hideTopLeftBanner");
}

void AdService::showInterstitial() {
    if (!ready_ || showing_) {
        record("showInterstitial", "none ready");
        return;
    }
    // Readiness is used up here, but the next wait starts only at closing.
    ready_ = false;
    showing_ = true;
    countdown_ = settings_.showFor;
    ++shownCount_;
    record("showInterstitial", "shown");
}

bool AdService::closeInterstitial() {
    if (!showing_) return false;
    showing_ = false;
    // The wait counts from the closing: by default, an interstitial left to run its 3 s is
    // followed by another 23 s after it appeared.
    untilReady_ = settings_.nextInterstitialDelay;
    record("interstitial", "closed");
    return true;
}

void AdService::advance(double realSeconds) {
    if (showing_) {
        // Stopping at exactly 0 makes the equality test below reliable. Time beyond the countdown
        // is dropped, not taken off the next wait.
        countdown_ = countdown_ > realSeconds ? countdown_ - realSeconds : 0;
        if (countdown_ == 0) closeInterstitial();
        return;
    }
    if (!ready_) {
        untilReady_ -= realSeconds;
        if (untilReady_ <= 0) {
            ready_ = true;
            record("interstitial", "ready");
        }
    }
}

}  // namespace ts
