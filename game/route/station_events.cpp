// Station and passenger events: the station stop, the crowd, the station
// finish of the level with its own doors, the wagons, the right-turn text and
// the passing trains.
#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"

namespace ts {

TimedSequence Gameplay::dooropencall() {
    deactivate(playerbtn());
    haltTrain();
    activate(need(Camer));
    if (GameManager* gm = manager()) deactivate(need(gm->mainCame));
    // On some levels the main camera stays on beside the station camera.
    if (const LevelRow* row = levelRow(); row && row->mainCameraAtStations) {
        if (GameManager* gm = manager()) activate(need(gm->mainCame));
    }
    co_return;
}

TimedSequence Gameplay::crowedcall() {
    activate(need(crowedsound));
    co_await wait(5);
    deactivate(need(crowedsound));
}

TimedSequence Gameplay::lv4opendoorcall() {
    setAnimationEnabled(need(doorfinish4), true);
    activate(need(lv4droppassenger));
    co_await wait(3.5);
    deactivate(need(passengercam4));
    activate(need(lv4finshcame));
    co_await wait(12);
    co_await levelFinish(*this, completepanel);
}

TimedSequence Gameplay::callwagon() {
    if (const LevelRow* row = levelRow()) co_await runLevelSteps(row->wagon);
}

TimedSequence Gameplay::lettextcall() {
    setHintPanel(true);
    showHint(1, true);
    showHint(2, false);
    showHint(0, false);
    showHint(3, false);
    showHint(4, false);
    co_await wait(4);
    setHintPanel(false);
    showHint(2, false);
}

TimedSequence Gameplay::lvltraincall() {
    if (const LevelRow* row = levelRow()) co_await runLevelSteps(row->passingTrain);
}

}  // namespace ts
