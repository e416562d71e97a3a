/*
 * Applies the stored camera settings in two stages. Waking reads them once and, under reduced
 * motion, collects the clips that only pose a camera object. Each late step then freezes those
 * that are enabled, and waits for the driving camera to be active before moving on to the stored
 * view, once per waking.
 */
#include "game/frontend/camera_settings.h"

#include "game/frontend/game_settings.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

// A clip that only moves its camera; one that also switches objects keeps playing.
bool posesOnly(const AnimationController& clip) {
    for (const AnimationKey& key : clip.keys)
        if (!key.activations.empty()) return false;
    return true;
}

}  // namespace

void CameraSettings::describe(KindBuilder<CameraSettings>& k) {
    k.field("manager", &CameraSettings::manager).required();
}

void CameraSettings::wakeUpStep() {
    const GameSettings s = readSettings(engine());
    startCamera_ = s.startCamera;
    started_ = startCamera_ == 0;
    moving_.clear();
    if (!s.reducedMotion) return;
    for (const auto& object : scene().allObjects())
        if (object->findByKind("Camera"))
            if (auto* clip = object->find<AnimationController>(); clip && posesOnly(*clip))
                moving_.push_back(clip);
}

void CameraSettings::lateStep() {
    for (AnimationController* clip : moving_)
        if (clip->enabledInHierarchy()) {
            // A clip that something enables again later is caught by the next late step and frozen
            // anew.
            clip->setEnabled(false);
            clip->showPoseAt(clip->length());
        }
    if (started_) return;
    GameManager* gm = need(manager);
    if (!gm || !gm->tocam || !gm->tocam->activeInHierarchy()) return;
    started_ = true;
    const int views = static_cast<int>(gm->cameara.size());
    // The remainder wraps the stored view: 5 with 3 views makes 2 switches. std::max keeps the
    // divisor above zero when the list is empty.
    for (int i = 0; i < startCamera_ % std::max(views, 1); ++i) gm->CameraSwitch();
}

}  // namespace ts
