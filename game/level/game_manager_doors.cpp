// GameManager: station doors and the level finish.
#include "game/level/game_manager.h"

#include "game/frontend/menu.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/engine/engine.h"

namespace ts {
void GameManager::dropOff(int level) {
    setAnimationEnabled(need(doorfinish, level), true);
    activate(need(droopansenger, level));
}

void GameManager::finishCamera(int level) {
    deactivate(need(Camer, level));
    activate(need(finshcam, level));
}

void GameManager::closeStation(int level) {
    deactivate(need(droopansenger, level));
    engine().setListenerVolume(0);
    startSequence("Finishcall");
}

void GameManager::btndooropen() {
    const int level = Menu::levelNo;
    setAnimationEnabled(need(door, level), true);
    // The doors of level index 3 stay shut at its intermediate stop.
    if (level == 3) setAnimationEnabled(need(door, 3), false);
    startSequence("btndooropencall");
}

TimedSequence GameManager::btndooropencall() {
    const int level = Menu::levelNo;
    if (level == 0) {
        activate(need(passengerpick, level));
        deactivate(need(passengerdemo, level));
        co_await wait(10.5);
        deactivate(need(passengerpick, level));
        deactivate(need(camdooor, level));
        activate(need(playerbtn));
    } else if (level == 1 || level == 2) {
        activate(need(passengerpick, level));
        deactivate(need(passengerdemo, level));
        co_await wait(10.5);
        deactivate(need(passengerpick, level));
        deactivate(need(camdooor, level));
        co_await wait(1);
        activate(need(playerbtn));
        co_await wait(1.1);
        activate(need(swipbtn));
    } else if (level == 3) {
        deactivate(need(camdooor, level));
        co_await wait(1);
        activate(need(playerbtn));
        co_await wait(1.1);
        activate(need(swipbtn));
    }
}

void GameManager::doorbuttonclose() {
    activate(need(trains, Menu::levelNo));
    startSequence("closedoorbuttoncall");
}

TimedSequence GameManager::closedoorbuttoncall() {
    const int level = Menu::levelNo;
    if (level == 0 || level == 4) {
        dropOff(level);
        co_await wait(1);
        finishCamera(level);
        co_await wait(14);
        closeStation(level);
    } else if (level == 1) {
        if (Gameplay* route = routeEvents()) {
            deactivate(need(route->dooranim));
            deactivate(need(route->nodooranim));
        }
        dropOff(level);
        co_await wait(1);
        finishCamera(level);
        co_await wait(20);
        closeStation(level);
    } else if (level == 2) {
        dropOff(level);
        co_await wait(1);
        co_await wait(3.5);
        finishCamera(level);
        co_await wait(15);
        closeStation(level);
    } else if (level == 3) {
        // An intermediate stop: the train is sent on and the route finishes the level.
        dropOff(level);
        co_await wait(12.5);
        Gameplay* route = routeEvents();
        if (route) deactivate(need(route->Camer));
        deactivate(need(droopansenger, level));
        if (route) deactivate(need(route->drivbts));
        if (route) deactivate(need(route->driveanimation));
        activate(need(playerbtn));
        co_await wait(1.5);
        setTrainSpeed(1);
        setThrottleMax(1);
        resumeTrain();
        activate(need(swipbtn));
    }
}

TimedSequence GameManager::Finishcall() {
    co_await levelFinish(*this, completepanel);
}

}  // namespace ts
