/*
 * Adds the level control's component kinds to an engine's registry and installs readLevelRow,
 * which gives the engine its way to read a level's row.
 */
#include "game/level/level_kinds.h"

#include "game/level/assign_trigger_index.h"
#include "game/level/demo_ui_v3.h"
#include "game/level/game_manager.h"
#include "game/level/level_row.h"
#include "game/level/smoothfollow.h"
#include "game/level/switch_look.h"

namespace ts {

void registerLevelKinds(KindRegistry& kinds) {
    kinds.add<GameManager>();
    kinds.add<AssignTriggerIndex>();
    kinds.add<DemoUI_v3>();
    kinds.add<smoothfollow>();
    kinds.add<SwitchLook>();
    kinds.setLevelReader(readLevelRow);
}

}  // namespace ts
