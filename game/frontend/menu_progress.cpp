// The menu's level-progress display: for every completion key that reads 1,
// its group of writes to the lock overlays, completed marks and selection
// highlights.
#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "platform/scene/scene_object.h"

namespace ts {

void Menu::applyLevelProgress() {
    // Each key on its own: where two keys touch one highlight, the later write
    // stays. Completing level index n unlocks the next level, marks level n
    // and moves the highlight on to the next level; the last level has no lock
    // or highlight after it.
    const int last = levelCount() - 1;
    for (int level = 0; level <= last; ++level) {
        if (!levelCompleted(engine(), level)) continue;
        if (level < last) setActive(need(locklevels, level), false);
        setActive(need(completelevels, level), true);
        setActive(need(seletedlevels, level), false);
        if (level < last) setActive(need(seletedlevels, level + 1), true);
    }
}

}  // namespace ts
