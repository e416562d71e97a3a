/*
 * Stores the completed value for the level in Menu::levelNo; an index without a key stores
 * nothing.
 */
#include "game/frontend/level_lock.h"

#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "platform/engine/engine.h"

namespace ts {

void LevelLock::enableStep() {
    if (const char* key = completionKey(Menu::levelNo)) engine().storeSet(key, kCompletedValue);
}

}  // namespace ts
