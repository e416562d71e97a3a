// GameManager: station doors and the level finish. What a level does after
// each door command is its row's openDoors and closeDoors steps.
#include "game/level/game_manager.h"

#include "game/frontend/menu.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts {
void GameManager::btndooropen() {
    const int level = Menu::levelNo;
    setAnimationEnabled(need(door, level), true);
    // At an intermediate stop the doors stay shut.
    const LevelRow* row = levelRowOf(scene().levels(), level);
    if (row && row->doorsStayShut) setAnimationEnabled(need(door, level), false);
    startSequence("btndooropencall");
}

TimedSequence GameManager::btndooropencall() {
    if (const LevelRow* row = levelRow()) co_await runSteps(row->openDoors);
}

void GameManager::doorbuttonclose() {
    activate(need(trains, Menu::levelNo));
    startSequence("closedoorbuttoncall");
}

TimedSequence GameManager::closedoorbuttoncall() {
    if (const LevelRow* row = levelRow()) co_await runSteps(row->closeDoors);
}

TimedSequence GameManager::Finishcall() {
    co_await levelFinish(*this, completepanel);
}

}  // namespace ts
