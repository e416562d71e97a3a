// Cutscene events: short scenes along the route, most of which hide the
// driving controls and hold the train while a scene object plays.
#include "game/frontend/menu.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"

namespace ts {

TimedSequence Gameplay::tunelsoundcall() {
    activate(need(soundtunel));
    co_await wait(1.9);
    deactivate(need(soundtunel));
}

// The train is not touched here: it keeps its engine and controller state through the 5 s view.
TimedSequence Gameplay::camviewcall() {
    deactivate(playerbtn());
    activate(need(viewcame));
    co_await wait(5);
    activate(playerbtn());
    deactivate(need(viewcame));
}

TimedSequence Gameplay::vilagecamecall() {
    deactivate(playerbtn());
    activate(need(villagecam));
    co_await wait(15);
    deactivate(need(villagecam));
    activate(playerbtn());
    // This sequence does not halt the train itself; it only releases it at the end, and
    // resumeTrain switches the engine on whatever its state was.
    resumeTrain();
}

TimedSequence Gameplay::boatcall() {
    deactivate(playerbtn());
    activate(need(boatanimation));
    co_await wait(13);
    resumeTrain();
    activate(playerbtn());
    deactivate(need(boatanimation));
}

// Counted from the start: jeep goes at 6.1 s, jeep1 appears at 11.3 s and goes at 19.8 s, and at
// 35.3 s cutscnarmy closes and the train is released. Each wait is relative to the one before, so
// changing one shifts all later steps.
TimedSequence Gameplay::armyscencall() {
    deactivate(playerbtn());
    co_await wait(6.1);
    deactivate(need(jeep));
    co_await wait(5.2);
    activate(need(jeep1));
    co_await wait(8.5);
    deactivate(need(jeep1));
    co_await wait(15.5);
    deactivate(need(cutscnarmy));
    resumeTrain();
}

TimedSequence Gameplay::flyovercall() {
    const LevelRow* row = levelRow();
    // flyoverCamera is a pointer to a member of Gameplay, by which the level row chooses the
    // camera reference to switch off. A level without one ends here, before the wait, and the
    // train is not resumed.
    if (!row || !row->flyoverCamera) co_return;
    co_await wait(6.5);
    activate(playerbtn());
    deactivate(need(this->*(row->flyoverCamera)));
    resumeTrain();
}

TimedSequence Gameplay::bridgecall() {
    deactivate(playerbtn());
    // demobridge takes the place of lvl2assets for 12 s, and the two are swapped back before the
    // train is resumed.
    activate(need(demobridge));
    deactivate(need(lvl2assets));
    co_await wait(12);
    activate(playerbtn());
    deactivate(need(demobridge));
    activate(need(lvl2assets));
    resumeTrain();
    // resumeTrain does not write the emergency brake, so it is released separately.
    setEmergencyBrake(false);
}

TimedSequence Gameplay::trafficcall() {
    deactivate(playerbtn());
    deactivate(need(brakesSFX));
    activate(need(gateanimation));
    deactivate(need(nogateanimation));
    activate(need(traffipng));
    co_await wait(10.5);
    activate(playerbtn());
    deactivate(need(gateanimation));
    resumeTrain();
    setEmergencyBrake(true);
}

}  // namespace ts
