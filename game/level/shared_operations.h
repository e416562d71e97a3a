#pragma once
// The operations that level control, the route events and the front end
// share: train control on the active train, the hint overlay, the
// advertising requests with their idioms, and the level finish. Written once
// here.
#include "platform/scene/component.h"
#include "platform/scene/scene_object.h"
#include "platform/time/timed_sequence.h"

namespace ts {

class GameManager;
class LocomotiveController;

// --- Train control -------------------------------------------------------
// The active train: the `trains` entry of GameManager.instance at the level
// index (null, with one log line, when the scene lacks it).
SceneObject* activeTrain();
// Its locomotive controller, looked up afresh at every use.
LocomotiveController* activeLocomotive();
// engineOn false, then disable the controller.
void haltTrain();
// engineOn true, then enable the controller.
void resumeTrain();
// emergencyBrake := on.
void setEmergencyBrake(bool on);
// engineOn := on, the controller's enabled state untouched.
void setEngineOn(bool on);
// speed := metres per second.
void setTrainSpeed(float speed);

// --- Hint overlay --------------------------------------------------------
// hintPanel: child 0 of GameManager.instance's `canvace`.
SceneObject* hintPanel();
// Shows or hides hintPanel itself.
void setHintPanel(bool on);
// Sets child i of hintPanel active or inactive; touches nothing else.
void showHint(int child, bool on);
// The slow-down hint: hintPanel active, child 1 off, child 2 off, child 3 on.
void showSlowDownHint();

// --- Advertising ---------------------------------------------------------
// Each request is skipped when the advertising service is absent.
void showTopBanner();
void showTopLeftBanner();
void showAdaptiveTopBanner();
void hideTopBanner();
void hideTopLeftBanner();
void showInterstitial();
// True when the advertising service exists.
bool adServicePresent();
// showTopBanner, then hideTopLeftBanner (driving).
void topBannerMode();
// showTopLeftBanner, then hideTopBanner (celebration, result, menu choices).
void cornerBannerMode();
// showAdaptiveTopBanner, then hideTopLeftBanner (the menu).
void adaptiveBannerMode();

// --- Level finish --------------------------------------------------------
// The steps that end a level, awaited by the sequence that finishes it: the
// celebration panel (GameManager.instance's `celebrpanel`) and the corner
// banner; 6 s later the interstitial and the result panel `completePanel`
// (the caller's reference to it); 0.5 s later the celebration panel closes.
TimedSequence levelFinish(const Component& caller, const Ref<SceneObject>& completePanel);

}  // namespace ts
