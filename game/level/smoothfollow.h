#pragma once
// smoothfollow: a chase camera. After every frame's steps it moves its
// object onto the selected level's target point, easing its height towards
// `height` above the target.
#include <string>

#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"

namespace ts {

class smoothfollow : public Component {
  public:
    static constexpr const char* kindName = "smoothfollow";
    static void describe(KindBuilder<smoothfollow>& k);

    RefList<SceneObject> target;  // per level: the point to follow
    Ref<SceneObject> train;       // not read by any step
    float distance = 10;          // not read by any step
    float height = 5;             // metres above the target the camera eases towards
    float heightDamping = 2;      // easing rate of the height
    float rotationDamping = 3;    // not read by any step
    std::string cameraSettings;   // not read by any step

    // Follows the level's target; stays put when the level has none.
    void lateStep() override;

  private:
    bool reportedNoTarget_ = false;  // the missing target is logged once, not every frame
};

}  // namespace ts
