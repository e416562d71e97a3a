#pragma once
// The cabin's right door of a train, with its opening animation.
#include "platform/animation/animation_controller.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class DoorController final : public Component {
  public:
    static constexpr const char* kindName = "DoorController";
    static void describe(KindBuilder<DoorController>& k);

    bool isCabinDoorOpen() const { return open_; }
    // Each opens or closes the door (recorded as "<object>/cabinRightDoor") and enables or
    // disables the door animation.
    void openCabinDoor();
    void closeCabinDoor();
    void toggleCabinDoor();

    // The door object whose animation plays when it opens (may be unset).
    Ref<AnimationController> doorAnimation;

  private:
    void setOpen(bool open);
    bool open_ = false;
};

}  // namespace ts
