// Braking and stopping events: the timed brake halt, the stop panel and its
// brake control, and the slow-down warning.
#include "game/frontend/menu.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/ui/slider.h"

namespace ts {

TimedSequence Gameplay::stopbrackcall() {
    setHintPanel(true);
    showHint(1, false);
    showHint(0, true);
    deactivate(playerbtn());
    haltTrain();
    deactivate(need(brakesSFX));
    co_await wait(1.5);
    setHintPanel(false);
    resumeTrain();
}

TimedSequence Gameplay::stopanelcal() {
    co_await wait(0.01);
    // The controller is disabled only after the engine, the emergency brake and the brake sound
    // have been set. imagebrackcall later closes panelstop, shows playerbtn, enables the
    // controller and releases the brake.
    setEngineOn(false);
    setEmergencyBrake(true);
    setBrakeSound(true);
    if (Slider* slider = need(brackeslider)) slider->setValue(0.1f);
    setLocomotiveEnabled(false);
    activate(need(panelstop));
    deactivate(playerbtn());
}

TimedSequence Gameplay::imagebrackcall() {
    deactivate(need(brackfill));
    activate(need(bracknotfill));
    // Leaves bracknotfill on view for one second before its sequence closes panelstop and gives
    // the controls back.
    co_await wait(1);
    deactivate(need(panelstop));
    activate(playerbtn());
    setLocomotiveEnabled(true);
    setEmergencyBrake(false);
}

TimedSequence Gameplay::speedslowcall() {
    // Without a level row, or with an empty slowDown list, the sequence ends at once and changes
    // nothing.
    if (const LevelRow* row = levelRow()) co_await runLevelSteps(row->slowDown);
}

}  // namespace ts
