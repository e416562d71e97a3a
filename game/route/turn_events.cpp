// Turn and busy-track events: the left and right turn halts, the busy-track
// warnings, and the doors-and-passengers routine of the current level.
#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"

namespace ts {

// Without a level row the sequence ends at once and changes nothing.
TimedSequence Gameplay::lefttruncall() {
    if (const LevelRow* row = levelRow()) co_await runLevelSteps(row->leftTurn);
}

TimedSequence Gameplay::Righttruncall() {
    setHintPanel(true);
    showHint(1, true);
    showHint(4, false);
    activate(need(Righttrunarow));
    deactivate(need(lefttrunarow));
    setBrakeSound(false);
    setEngineOn(false);
    setLocomotiveEnabled(false);
    // This is the only coroutine keyword in the body; without it the function would be a plain one
    // that returns no TimedSequence.
    co_await wait(0);
}

TimedSequence Gameplay::busytrackcall() {
    // The panel and hint 5 were switched on by the "busytrack" row of the trigger table; this wait
    // is how long they stay up.
    co_await wait(3.5);
    setHintPanel(false);
    showHint(5, false);
}

TimedSequence Gameplay::busy5trackcall() {
    setHintPanel(true);
    showHint(1, false);
    showHint(2, false);
    showHint(0, false);
    showHint(3, false);
    showHint(4, false);
    showHint(5, false);
    showHint(6, true);
    deactivate(playerbtn());
    activate(need(trainlvl5));
    // Everything above holds for 4.3 seconds; then the panel closes, playerbtn() comes back and
    // the train resumes. trainlvl5 stays on.
    co_await wait(4.3);
    setHintPanel(false);
    deactivate(need(animationcame));
    activate(playerbtn());
    resumeTrain();
}

TimedSequence Gameplay::lefttrun() {
    co_await wait(0.01);
    // The manager and Menu::levelNo are read after the wait, so the level current at that moment
    // counts.
    if (GameManager* gm = manager()) setAnimationEnabled(need(gm->door, Menu::levelNo), true);
    if (GameManager* gm = manager()) activate(need(gm->droopansenger, Menu::levelNo));
}

}  // namespace ts
