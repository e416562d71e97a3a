/*
 * Routes the open, close and toggle operations through one setter, so the trace, the stored state
 * and the animation change together.
 */
#include "packages/rail/door_controller.h"

#include "platform/scene/scene.h"

namespace ts {

void DoorController::describe(KindBuilder<DoorController>& k) {
    k.field("doorAnimation", &DoorController::doorAnimation)
        .operation("openCabinDoor", &DoorController::openCabinDoor)
        .operation("closeCabinDoor", &DoorController::closeCabinDoor)
        .operation("toggleCabinDoor", &DoorController::toggleCabinDoor);
}

void DoorController::setOpen(bool open) {
    // The check saves building the name while tracing is off. The old state is not compared, so
    // opening an open door is recorded again.
    if (scene().tracing())
        scene().record(TraceKind::TrainControl, object().name() + "/cabinRightDoor", open);
    open_ = open;
    if (doorAnimation) doorAnimation->setEnabled(open);
}

void DoorController::openCabinDoor() {
    setOpen(true);
}

void DoorController::closeCabinDoor() {
    setOpen(false);
}

void DoorController::toggleCabinDoor() {
    setOpen(!open_);
}

}  // namespace ts
