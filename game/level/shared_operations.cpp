/*
 * Lets level code and route events act on whatever train, hint canvas and advertising service
 * exist at the moment of the call. The train functions go through activeTrain and activeLocomotive
 * and the hint functions through hintPanel, so each call repeats the lookup and nothing is cached
 * here. When a lookup gives null, the train and hint setters do nothing. levelFinish is a
 * coroutine that strings the celebration panel, the banners, the interstitial and the result panel
 * together over timed waits.
 */
#include "game/level/shared_operations.h"

#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "packages/ads/ad_service.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts {

SceneObject* activeTrain() {
    // Without a GameManager the result is null, and this function writes no log line of its own
    // for that case.
    GameManager* gm = GameManager::instance.get();
    return gm ? gm->need(gm->trains, Menu::levelNo) : nullptr;
}

LocomotiveController* activeLocomotive() {
    SceneObject* train = activeTrain();
    // A null train has to return here, because the log call below takes both its scene and its
    // name from the train.
    if (!train) return nullptr;
    auto* loco = train->find<LocomotiveController>();
    if (!loco)
        train->scene().engine().log(train->name() + ": no LocomotiveController; write skipped");
    return loco;
}

void haltTrain() {
    if (auto* loco = activeLocomotive()) {
        // Speed and the emergency brake are not written here; a caller that cares about them sets
        // them itself, as Gameplay::crash does with the brake.
        loco->setEngineOn(false);
        loco->setEnabled(false);
    }
}

void resumeTrain() {
    if (auto* loco = activeLocomotive()) {
        // Nothing remembers the state from before haltTrain, so an engine that was already off
        // before the halt is on after this call.
        loco->setEngineOn(true);
        loco->setEnabled(true);
    }
}

void setEmergencyBrake(bool on) {
    if (auto* loco = activeLocomotive()) loco->setEmergencyBrake(on);
}

void setEngineOn(bool on) {
    if (auto* loco = activeLocomotive()) loco->setEngineOn(on);
}

void setTrainSpeed(float speed) {
    if (auto* loco = activeLocomotive()) loco->setSpeed(speed);
}

SceneObject* hintPanel() {
    GameManager* gm = GameManager::instance.get();
    if (!gm) return nullptr;
    SceneObject* canvas = gm->need(gm->canvace);
    if (!canvas) return nullptr;
    // The panel is found by position, so putting another child first under the canvas would make
    // every hint function act on that object.
    SceneObject* panel = canvas->child(0);
    if (!panel) gm->engine().log("GameManager.canvace: no child 0 (hintPanel); write skipped");
    return panel;
}

void setHintPanel(bool on) {
    if (SceneObject* panel = hintPanel()) panel->setActive(on);
}

void showHint(int child, bool on) {
    SceneObject* panel = hintPanel();
    if (!panel) return;
    // Children count from 0. The cast turns a negative number into a huge index: -1 becomes the
    // largest std::size_t.
    SceneObject* hint = panel->child(static_cast<std::size_t>(child));
    if (!hint) {
        panel->scene().engine().log("hintPanel: no child " + std::to_string(child) +
                                    "; write skipped");
        return;
    }
    hint->setActive(on);
}

void showSlowDownHint() {
    // Each of these four calls looks the panel up again, so a canvas without child 0 gives four
    // log lines.
    setHintPanel(true);
    showHint(1, false);
    showHint(2, false);
    showHint(3, true);
}

bool adServicePresent() {
    return AdService::instance() != nullptr;
}

void showTopBanner() {
    // A request made while there is no service is dropped, not queued for later; the other banner
    // and interstitial requests work the same way.
    if (auto* ads = AdService::instance()) ads->showTopBanner();
}
void showTopLeftBanner() {
    if (auto* ads = AdService::instance()) ads->showTopLeftBanner();
}
void showAdaptiveTopBanner() {
    if (auto* ads = AdService::instance()) ads->showAdaptiveTopBanner();
}
void hideTopBanner() {
    if (auto* ads = AdService::instance()) ads->hideTopBanner();
}
void hideTopLeftBanner() {
    if (auto* ads = AdService::instance()) ads->hideTopLeftBanner();
}
void showInterstitial() {
    if (auto* ads = AdService::instance()) ads->showInterstitial();
}

void topBannerMode() {
    showTopBanner();
    hideTopLeftBanner();
}
void cornerBannerMode() {
    showTopLeftBanner();
    hideTopBanner();
}
void adaptiveBannerMode() {
    showAdaptiveTopBanner();
    hideTopLeftBanner();
}

namespace {
// Shows or hides the celebration panel; skipped, with one log line naming
// the caller's kind, when no level controller runs.
void setCelebration(const Component& caller, bool on) {
    GameManager* gm = GameManager::instance.get();
    if (!gm) {
        caller.engine().log(std::string(caller.kindName()) +
                            ": GameManager.instance is not set; write skipped");
        return;
    }
    Component::setActive(caller.need(gm->celebrpanel), on);
}
}  // namespace

// Both parameters are references, and the coroutine stores only the references. The caller and its
// completePanel must therefore stay alive for the whole 6.5 s; Gameplay::completecal ensures this
// for its own member by awaiting the sequence.
TimedSequence levelFinish(const Component& caller, const Ref<SceneObject>& completePanel) {
    setCelebration(caller, true);
    cornerBannerMode();
    co_await wait(6);
    showInterstitial();
    Component::activate(caller.need(completePanel));
    co_await wait(0.5);
    // GameManager.instance is looked up again here, so a controller that went away during the
    // waits leads to a log line, not to a stale pointer.
    setCelebration(caller, false);
}

}  // namespace ts
