#pragma once
// CameraSettings: the player's camera settings in the level scene.
// - Starting camera: when the level first hands the view to the driving
//   camera (`tocam` of the GameManager), it moves on to the stored view of the
//   camera cycle, as that many presses of the camera button would.
// - Reduced motion: a camera that an animation would sweep through a cutscene
//   holds the clip's last framing instead, a still shot of where it ends.
// With the defaults (the first view, motion on) it changes nothing.
#include <vector>

#include "game/level/game_manager.h"
#include "platform/animation/animation_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class CameraSettings : public Component {
  public:
    static constexpr const char* kindName = "CameraSettings";
    static void describe(KindBuilder<CameraSettings>& k);

    Ref<GameManager> manager;

    void wakeUpStep() override;
    void lateStep() override;

  private:
    std::vector<AnimationController*> moving_;  // animated cameras, under reduced motion
    int startCamera_ = 0;
    bool started_ = false;
};

}  // namespace ts
