// GameManager: driving controls, camera cycle and track-switch selection.
// Every command here is a tap on a control, and each answers with the click.
#include "game/level/game_manager.h"

#include "game/level/shared_operations.h"
#include "platform/scene/scene_object.h"

namespace ts {

void GameManager::Drivebtn() {
    click();
    setThrottleMax(-1);
    setEngineOn(true);
    // Drivebtn and Reversbtn each turn their own button off and the other on, so after a tap on
    // either the player sees just one of the pair.
    deactivate(need(Drivebutton));
    activate(need(Reversbutton));
}

void GameManager::Reversbtn() {
    click();
    activate(need(Drivebutton));
    deactivate(need(Reversbutton));
}

void GameManager::stopbtn() {
    click();
    haltTrain();
    setEmergencyBrake(false);
}

void GameManager::actrain() {
    click();
    setEngineOn(true);
}

void GameManager::leftarrowbtn() {
    click();
    resumeTrain();
    setEmergencyBrake(false);
    // The turn indicators light the branch the train will take: the selected
    // one, or neither while no branch is selected.
    auto show = [](SceneObject* o, bool on) { on ? activate(o) : deactivate(o); };
    // Each green and white pair gets opposite states from one flag. With isRightOn set and
    // isLeftOn clear, the right side shows green and the left side white; with both clear, both
    // sides show white.
    show(need(greentrunright), isRightOn);
    show(need(whitetrunright), !isRightOn);
    show(need(greentrunleft), isLeftOn);
    show(need(whitetrunleft), !isLeftOn);
    show(need(leftbtngreen), isLeftOn);
    show(need(leftbtnwhite), !isLeftOn);
    show(need(rightbtnwhite), !isRightOn);
    show(need(rightbtngreen), isRightOn);
}

void GameManager::CameraSwitch() {
    click();
    for (std::size_t i = 0; i < cameara.size(); ++i)
        deactivate(need(cameara, static_cast<long long>(i)));
    // The size becomes a signed number before the subtraction, so an empty list gives -1 and C
    // goes to 0. With three cameras C runs 0, 1, 2 and then 0 again.
    const int last = static_cast<int>(cameara.size()) - 1;
    C = C < last ? C + 1 : 0;
    activate(need(cameara, C));
}

// Selects left, or deselects it if it was already selected. Together with SwitchRight it leaves at
// most one of isLeftOn and isRightOn set, so choosing one side must also clear the other side's
// flag, sprite and trigger.
void GameManager::SwitchLeft() {
    click();
    SceneObject* leftTrigger = need(leftSwitchTriggers, leftTriggerIndex);
    if (isRightOn) {
        SceneObject* rightTrigger = need(rightSwitchTriggers, rightTriggerIndex);
        isRightOn = false;
        isLeftOn = true;
        setSprite(rightBtn, rightUnSlctd);
        setSprite(leftBtn, leftSlctd);
        // Once this is cleared, frameStep ignores the right image, and a SpriteOff timer still
        // running just sets the unselected sprite again.
        litRight_.lit = false;
        light(litLeft_, leftTrigger);
        activate(leftTrigger);
        deactivate(rightTrigger);
        callLater("SpriteOffleft", 1.5);
    } else if (isLeftOn) {
        isLeftOn = false;
        deactivate(leftTrigger);
        setSprite(leftBtn, leftUnSlctd);
        litLeft_.lit = false;
    } else {
        isLeftOn = true;
        setSprite(leftBtn, leftSlctd);
        light(litLeft_, leftTrigger);
        activate(leftTrigger);
        callLater("SpriteOffleft", 1.5);
    }
}

// Mirrors SwitchLeft with the sides exchanged, except that its image timer runs for 2 seconds
// instead of 1.5.
void GameManager::SwitchRight() {
    click();
    SceneObject* rightTrigger = need(rightSwitchTriggers, rightTriggerIndex);
    if (isLeftOn) {
        SceneObject* leftTrigger = need(leftSwitchTriggers, leftTriggerIndex);
        isRightOn = true;
        isLeftOn = false;
        setSprite(rightBtn, rightSlctd);
        setSprite(leftBtn, leftUnSlctd);
        litLeft_.lit = false;
        light(litRight_, rightTrigger);
        deactivate(leftTrigger);
        activate(rightTrigger);
        callLater("SpriteOff", 2);
    } else if (isRightOn) {
        isRightOn = false;
        deactivate(rightTrigger);
        setSprite(rightBtn, rightUnSlctd);
        litRight_.lit = false;
    } else {
        isRightOn = true;
        setSprite(rightBtn, rightSlctd);
        light(litRight_, rightTrigger);
        activate(rightTrigger);
        callLater("SpriteOff", 2);
    }
}

// The selected image's timer: the image stays while the switch it armed waits
// for the train (the frame step puts it out then).
void GameManager::SpriteOffleft() {
    if (waiting(litLeft_)) return;
    litLeft_.lit = false;
    setSprite(leftBtn, leftUnSlctd);
}

void GameManager::SpriteOff() {
    if (waiting(litRight_)) return;
    litRight_.lit = false;
    setSprite(rightBtn, rightUnSlctd);
}

// Stores the trigger's pass count at the moment of arming, so a later pass shows up as a changed
// count. Armed at 3 passes, the image waits while the count is 3 and goes out when it reads 4.
void GameManager::light(LitSwitch& lit, const SceneObject* trigger) {
    lit.lit = true;
    lit.trigger = trigger ? trigger->find<SwitchTrigger>() : nullptr;
    lit.passesWhenArmed = lit.trigger ? lit.trigger->passes() : 0;
}

bool GameManager::waiting(const LitSwitch& lit) {
    // A lit image without a SwitchTrigger is not waiting, so its timer puts it out when it fires.
    return lit.lit && lit.trigger && lit.trigger->passes() == lit.passesWhenArmed;
}

void GameManager::frameStep() {
    // The trigger test matters because waiting() is also false without a trigger; such an image
    // would otherwise go out on the next frame instead of at its timer. Only the image changes
    // here: isLeftOn stays set, so the next tap on left deselects.
    if (litLeft_.lit && litLeft_.trigger && !waiting(litLeft_)) {
        litLeft_.lit = false;
        setSprite(leftBtn, leftUnSlctd);
    }
    if (litRight_.lit && litRight_.trigger && !waiting(litRight_)) {
        litRight_.lit = false;
        setSprite(rightBtn, rightUnSlctd);
    }
}

}  // namespace ts
