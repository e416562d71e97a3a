#pragma once
// A camera: the scene object that carries it is a point of view, looking
// along its own +z with +y up. Of the cameras enabled in the hierarchy, the
// window draws one, chosen by chooseCamera:
//   1. the highest `priority`;
//   2. among equal priorities, the one enabled most recently (by frame), so
//      that a camera switched on takes the view;
//   3. then the one later in the scenes' hierarchy order.
// With no camera enabled the world is not drawn (menus show sky and HUD).
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class Engine;

class Camera : public Component {
  public:
    static constexpr const char* kindName = "Camera";
    static void describe(KindBuilder<Camera>& k);

    float fov = 60;     // vertical field of view, degrees
    float near = 0.3f;  // metres
    float far = 3000;   // metres
    int priority = 0;   // higher wins

    // The frame at which it last became enabled in the hierarchy.
    std::int64_t enabledFrame() const { return enabledFrame_; }
    void enableStep() override;

  private:
    std::int64_t enabledFrame_ = -1;
};

// The camera to draw, or null when none is enabled.
const Camera* chooseCamera(const Engine& engine);

}  // namespace ts
