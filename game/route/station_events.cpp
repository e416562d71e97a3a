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
    // At level index 3 the main camera stays on beside the station camera.
    if (Menu::levelNo == 3) {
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
    if (Menu::levelNo == 2) {
        activate(need(wagonfinish));
        deactivate(need(wagonstart));
    } else if (Menu::levelNo == 3) {
        activate(need(wagonfinish4));
        deactivate(need(wagonstart4));
    }
    co_return;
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
    if (Menu::levelNo == 1) {
        activate(need(trainduringlevel));
        co_await wait(1.5);
        activate(need(hornsound));
        co_await wait(1.7);
        deactivate(need(hornsound));
        co_await wait(10);
        deactivate(need(trainduringlevel));
    } else if (Menu::levelNo == 2) {
        activate(need(trainroad));
        co_await wait(1.5);
        activate(need(hornsound));
        co_await wait(1.7);
        deactivate(need(hornsound));
    }
}

}  // namespace ts
