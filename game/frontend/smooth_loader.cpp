/*
 * Drives a progress bar from two engine steps: the start step resets it, and each physics step
 * moves currentValue towards targetValue and then tests for full. The two modes differ in where
 * targetValue comes from and in what a full bar sets off.
 */
#include "game/frontend/smooth_loader.h"

#include "game/frontend/progress_math.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/slider.h"

namespace ts {

namespace {
// A closed gate holds a load's progress at this value.
constexpr float kReadyProgress = 0.9f;
}  // namespace

void SmoothLoader::describe(KindBuilder<SmoothLoader>& k) {
    k.field("splashScreen", &SmoothLoader::splashScreen)
        .field("progressBar", &SmoothLoader::progressBar)
        .field("panelToActive", &SmoothLoader::panelToActive)
        .field("sceneIndex", &SmoothLoader::sceneIndex)
        .field("progressAnimationMultiplier", &SmoothLoader::progressAnimationMultiplier)
        .buildIndexField("sceneIndex");
}

void SmoothLoader::startStep() {
    currentValue = 0;
    if (Slider* bar = need(progressBar)) bar->setValue(0);
    // Splash mode leaves before the target is zeroed, so targetValue keeps its default of 1 and
    // the bar can fill.
    if (splashScreen) return;
    targetValue = 0;
    loadOperation = engine().loadSceneInBackground(sceneIndex, LoadMode::Replace);
    loadOperation->allowActivation(false);
}

void SmoothLoader::physicsStep() {
    if (splashScreen) {
        splashStep();
    } else {
        loadStep();
    }
}

void SmoothLoader::advanceBar() {
    const float step = progressAnimationMultiplier * static_cast<float>(engine().frameTime());
    currentValue = moveTowards(currentValue, targetValue, step);
    if (Slider* bar = need(progressBar)) bar->setValue(currentValue);
}

void SmoothLoader::splashStep() {
    advanceBar();
    if (approximatelyEqual(currentValue, 1)) {
        activate(need(panelToActive));
        deactivate(&object());
    }
}

void SmoothLoader::loadStep() {
    if (!isLoaded) isLoaded = true;
    // Progress stops at 0.9 while the gate is closed, so it is rescaled: 0.45 gives 0.5 and 0.9
    // gives 1. Unscaled, the bar would never reach the value that opens the gate.
    if (loadOperation) targetValue = loadOperation->progress() / kReadyProgress;
    advanceBar();
    // Opened again at every later step until the new scene takes over.
    if (approximatelyEqual(currentValue, 1) && loadOperation) loadOperation->allowActivation(true);
}

}  // namespace ts
