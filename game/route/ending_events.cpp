// Completion, failure and reversing: the route finish, the crash, the
// oncoming train and the reversal point.
#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace ts {

// Counted from the start: droopansenger is hidden at 4.5 s, the sound is muted and levelFinish
// begins at 10.5 s, the result panel opens at 16.5 s and the sequence ends at 17 s.
TimedSequence Gameplay::completecal() {
    activate(need(crowedsound));
    // A missing train or rigid body costs only the drag that slows the train; the rest of the
    // finish still plays.
    if (SceneObject* train = activeTrain()) {
        if (auto* body = train->find<RigidBody>()) {
            body->setDrag(10);
        } else {
            log("Gameplay: train \"" + train->name() + "\" has no RigidBody; drag not set");
        }
    }
    activate(need(finshcam));
    co_await wait(4.5);
    activate(need(crowedsound));
    if (GameManager* gm = manager()) deactivate(need(gm->droopansenger, Menu::levelNo));
    co_await wait(6);
    // The volume stays at 0 when the sequence ends; Gameplay::startStep sets it to 1 again.
    engine().setListenerVolume(0);
    co_await levelFinish(*this, completepanel);
}

TimedSequence Gameplay::failcall() {
    // A level without a row, or with a crash value other than FireCamera and Fire, shows no crash
    // and no fail panel.
    const LevelRow* row = levelRow();
    if (!row) co_return;
    if (row->crash == LevelRow::Crash::FireCamera)
        co_await crash(true);
    else if (row->crash == LevelRow::Crash::Fire)
        co_await crash(false);
}

TimedSequence Gameplay::crash(bool withTrainAnimation) {
    deactivate(playerbtn());
    // Only the animation controller is switched off; the traianim object itself stays active.
    if (withTrainAnimation) setAnimationEnabled(need(traianim), false);
    activate(need(effectfire));
    activate(need(effectfire1));
    if (withTrainAnimation) activate(need(faircame));
    haltTrain();
    // haltTrain leaves the emergency brake as it was, so it is cleared here.
    setEmergencyBrake(false);
    co_await wait(2);
    engine().setListenerVolume(0);
    co_await wait(2.7);
    activate(need(failpanel));
}

// Counted from the start: stopbtn is shown for 2 s, brakpanel for 4.5 s, and traianim from 2 s to
// 14 s.
TimedSequence Gameplay::traincomcall() {
    deactivate(need(brakesSFX));
    activate(need(brakpanel));
    activate(need(stopbtn));
    co_await wait(2);
    deactivate(need(stopbtn));
    activate(need(traianim));
    co_await wait(2.5);
    deactivate(need(brakpanel));
    co_await wait(9.5);
    deactivate(need(traianim));
}

TimedSequence Gameplay::reverscall() {
    co_await wait(2.5);
    activate(need(drivbts));
    activate(need(driveanimation));
    deactivate(need(emptycube));
    activate(need(cubefinsh));
    deactivate(need(crossobject));
    // The speed is set to zero only here, so the train is not stopped by this sequence during the
    // 2.5 s wait.
    setTrainSpeed(0);
}

}  // namespace ts
