/*
 * Makes the rail components available to content by adding their types to the given registry; a
 * further component type needs its own add call here.
 */
#include "packages/rail/rail_kinds.h"

#include "packages/rail/door_controller.h"
#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/switch_trigger.h"
#include "packages/rail/train.h"

namespace ts {

void registerRailKinds(KindRegistry& kinds) {
    kinds.add<RailNetwork>();
    kinds.add<SwitchTrigger>();
    kinds.add<Train>();
    kinds.add<LocomotiveController>();
    kinds.add<DoorController>();
    kinds.add<KeyboardInput>();
}

}  // namespace ts
