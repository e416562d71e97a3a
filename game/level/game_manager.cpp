// GameManager: its fields as the scene fills them and the helpers its
// commands share. The commands live in one file per concern:
// game_manager_intro.cpp, _driving.cpp, _doors.cpp and _leaving.cpp.
#include "game/level/game_manager.h"

#include <string>

#include "game/frontend/menu.h"
#include "game/level/demo_ui_v3.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/animation/animation_controller.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/slider.h"

namespace ts {

// Ties the names used in scene data, buttons and sequence starts to the members. The strings must
// match their users exactly: runSteps, for example, starts "Finishcall" by the name given here.
// The field calls follow the declaration order of the header, so a new field belongs at the same
// place in both.
void GameManager::describe(KindBuilder<GameManager>& k) {
    k.field("cameara", &GameManager::cameara)
        .perLevel("Levels", &GameManager::Levels)
        .perLevel("cutscen", &GameManager::cutscen)
        .perLevel("trains", &GameManager::trains)
        .perLevel("trainchar", &GameManager::trainchar)
        .perLevel("door", &GameManager::door)
        .perLevel("droopansenger", &GameManager::droopansenger)
        .perLevel("Camer", &GameManager::Camer)
        .perLevel("finshcam", &GameManager::finshcam)
        .perLevel("camdooor", &GameManager::camdooor)
        .perLevel("passengerpick", &GameManager::passengerpick)
        .perLevel("passengerdemo", &GameManager::passengerdemo)
        .perLevel("doorfinish", &GameManager::doorfinish)
        .field("canvace", &GameManager::canvace)
        .field("tarrain0", &GameManager::tarrain0)
        .field("Leveltext", &GameManager::Leveltext)
        .field("BtnSound", &GameManager::BtnSound)
        .field("croudsound", &GameManager::croudsound)
        .field("Musicsound", &GameManager::Musicsound)
        .field("playerbtn", &GameManager::playerbtn)
        .field("skipbtn", &GameManager::skipbtn)
        .field("Pausepanel", &GameManager::Pausepanel)
        .field("filimage", &GameManager::filimage)
        .field("tocam", &GameManager::tocam)
        .field("swipbtn", &GameManager::swipbtn)
        .field("crowedsound", &GameManager::crowedsound)
        .field("flagsound", &GameManager::flagsound)
        .field("contral", &GameManager::contral)
        .field("mainCame", &GameManager::mainCame)
        .field("lvl2png", &GameManager::lvl2png)
        .field("cubeanimy", &GameManager::cubeanimy)
        .field("camedooropen", &GameManager::camedooropen)
        .field("greentrunright", &GameManager::greentrunright)
        .field("whitetrunright", &GameManager::whitetrunright)
        .field("greentrunleft", &GameManager::greentrunleft)
        .field("whitetrunleft", &GameManager::whitetrunleft)
        .field("leftbtngreen", &GameManager::leftbtngreen)
        .field("leftbtnwhite", &GameManager::leftbtnwhite)
        .field("rightbtnwhite", &GameManager::rightbtnwhite)
        .field("rightbtngreen", &GameManager::rightbtngreen)
        .field("pickpassenger", &GameManager::pickpassenger)
        .field("demopassenger", &GameManager::demopassenger)
        .field("startdooropn", &GameManager::startdooropn)
        .field("opndoorbtn", &GameManager::opndoorbtn)
        .field("completepanel", &GameManager::completepanel)
        .field("enddooranim", &GameManager::enddooranim)
        .field("loadingassets", &GameManager::loadingassets)
        .field("leftSwitchTriggers", &GameManager::leftSwitchTriggers)
        .field("rightSwitchTriggers", &GameManager::rightSwitchTriggers)
        .field("leftBtn", &GameManager::leftBtn)
        .field("rightBtn", &GameManager::rightBtn)
        .field("leftSlctd", &GameManager::leftSlctd)
        .field("leftUnSlctd", &GameManager::leftUnSlctd)
        .field("rightSlctd", &GameManager::rightSlctd)
        .field("rightUnSlctd", &GameManager::rightUnSlctd)
        .field("leftTriggerIndex", &GameManager::leftTriggerIndex)
        .field("rightTriggerIndex", &GameManager::rightTriggerIndex)
        .field("Drivebutton", &GameManager::Drivebutton)
        .field("Reversbutton", &GameManager::Reversbutton)
        .field("fisrstscen", &GameManager::fisrstscen)
        .field("lastscen", &GameManager::lastscen)
        .field("celebrpanel", &GameManager::celebrpanel)
        .field("Desertskybox", &GameManager::Desertskybox)
        .field("Normalskybox", &GameManager::Normalskybox)
        .field("sound", &GameManager::sound)
        .field("btnsound", &GameManager::btnsound)
        .perLevel("lvlenvmnt", &GameManager::lvlenvmnt)
        .perLevel("train", &GameManager::train)
        .perLevel("traintrack", &GameManager::traintrack)
        .perLevel("splitscren", &GameManager::splitscren)
        .loadsScene("Gameplay 12")
        .loadsScene("Menu");

    // The commands registered here take no arguments, so whatever a command needs, such as the
    // level or the switch index, it has to read from shared state.
    k.operation("skip", &GameManager::skip)
        .operation("Drivebtn", &GameManager::Drivebtn)
        .operation("Reversbtn", &GameManager::Reversbtn)
        .operation("CameraSwitch", &GameManager::CameraSwitch)
        .operation("stopbtn", &GameManager::stopbtn)
        .operation("actrain", &GameManager::actrain)
        .operation("leftarrowbtn", &GameManager::leftarrowbtn)
        .operation("SwitchLeft", &GameManager::SwitchLeft)
        .operation("SwitchRight", &GameManager::SwitchRight)
        .operation("SpriteOffleft", &GameManager::SpriteOffleft)
        .operation("SpriteOff", &GameManager::SpriteOff)
        .operation("btndooropen", &GameManager::btndooropen)
        .operation("doorbuttonclose", &GameManager::doorbuttonclose)
        .operation("Home", &GameManager::Home)
        .operation("Pause", &GameManager::Pause)
        .operation("Resume", &GameManager::Resume)
        .operation("Restart", &GameManager::Restart)
        .operation("Next", &GameManager::Next);

    // runSteps is left out on purpose: it needs a step list as its argument and is awaited by
    // other sequences, not started by name.
    k.sequence("startscencall", &GameManager::startscencall)
        .sequence("skipcall", &GameManager::skipcall)
        .sequence("btndooropencall", &GameManager::btndooropencall)
        .sequence("closedoorbuttoncall", &GameManager::closedoorbuttoncall)
        .sequence("Finishcall", &GameManager::Finishcall)
        .sequence("call2", &GameManager::call2)
        .sequence("Restartcall", &GameManager::Restartcall)
        .sequence("callcall1", &GameManager::callcall1)
        .sequence("homecall", &GameManager::homecall);
}

// --- Helpers -------------------------------------------------------------

void GameManager::click() {
    // A missing sound only makes the command silent; the caller carries on.
    if (SoundSource* s = need(BtnSound)) s->play();
}

// Reaches the slider through the panel's static instance, which DemoUI_v3 sets in its wake-up
// step. With no panel the call logs a line and changes nothing. The locomotive is not touched
// here: the panel's frame step reads the slider and passes its value on.
void GameManager::setThrottleMax(float max) {
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    if (!panel) {
        log("GameManager: DemoUI_v3.instance not set in scene \"" + scene().name() +
            "\"; throttle maximum write skipped");
        return;
    }
    // The panel can exist while its slider is unset, so this needs a test of its own.
    if (Slider* throttle = need(panel->accelerationSlider)) throttle->setMaxValue(max);
}

void GameManager::setSprite(const Ref<Image>& image, const std::string& sprite) {
    if (Image* i = need(image)) i->setSprite(sprite);
}

// Switches only the AnimationController component, so the object stays shown or hidden as it was.
// A null object returns without a log line from here, because runSteps hands over its looked-up
// target untested; an object that lacks the component is logged by name.
void GameManager::setAnimationEnabled(SceneObject* object, bool on) {
    if (!object) return;
    auto* animation = object->find<AnimationController>();
    if (!animation) {
        log("GameManager: \"" + object->name() + "\" has no AnimationController; write skipped");
        return;
    }
    animation->setEnabled(on);
}

// Looks the row up afresh from Menu::levelNo at each call, so the result follows the current
// selection. Callers must test for null before they use the row's step lists.
const LevelRow* GameManager::levelRow() {
    const LevelRow* row = levelRowOf(scene().levels(), Menu::levelNo);
    if (!row)
        log("GameManager: scene \"" + scene().name() + "\" declares no level index " +
            std::to_string(Menu::levelNo) + "; its level steps skipped");
    return row;
}

// Plays the steps in list order as a coroutine. The list is held by reference across the waits, so
// it must outlive the whole run, as must this controller. Only Wait suspends: Show, Wait 3, Hide
// shows an object, lets three seconds pass and then hides it, while steps without a Wait between
// them run in one go.
TimedSequence GameManager::runSteps(const LevelSteps& steps) {
    // Copied once, so that per-level targets stay with the level the run began with even if
    // Menu::levelNo changes during a wait.
    const int level = Menu::levelNo;
    // The route events are looked up once per run of steps between waits, so
    // that their absence is reported once there.
    Gameplay* route = nullptr;
    // A separate flag is needed because null is also a valid lookup result. With no route
    // component, three route steps in a row log one line, not three.
    bool routeLooked = false;
    for (const LevelStep& step : steps) {
        // The step's object, looked up when the step runs.
        auto target = [&]() -> SceneObject* {
            // The target is a variant of member pointers, so a step names a field and not an
            // object; it is resolved against this controller only now. At most one of the three
            // tests can match.
            if (auto* ref = std::get_if<Ref<SceneObject> GameManager::*>(&step.target))
                return need(this->*(*ref));
            // Per-level lists are indexed with the copied level: at level index 2, the step acts
            // on the list's entry for index 2.
            if (auto* list = std::get_if<RefList<SceneObject> GameManager::*>(&step.target))
                return need(this->*(*list), level);
            if (auto* ref = std::get_if<Ref<SceneObject> Gameplay::*>(&step.target)) {
                if (!routeLooked) route = routeEvents();
                routeLooked = true;
                return route ? need(route->*(*ref)) : nullptr;
            }
            // Reached when the variant holds none of the three forms; the operation then receives
            // null.
            return nullptr;
        };
        // There is no default branch, so an operation without a case here would pass with no
        // effect and no log line. A new Op value needs its own case.
        switch (step.op) {
            case LevelStep::Op::Wait:
                co_await wait(step.value);
                // The route component may be gone or replaced after the wait, and the plain
                // pointer would not show it. Clearing the flag forces a new lookup before the
                // pointer is used again.
                routeLooked = false;
                break;
            case LevelStep::Op::Show:
                activate(target());
                break;
            case LevelStep::Op::Hide:
                deactivate(target());
                break;
            case LevelStep::Op::Animate:
                setAnimationEnabled(target(), true);
                break;
            case LevelStep::Op::Still:
                setAnimationEnabled(target(), false);
                break;
            case LevelStep::Op::ListenerVolume:
                // The meaning of step.value depends on the operation: seconds for Wait, a volume
                // here, a hint number for the hint steps.
                engine().setListenerVolume(static_cast<float>(step.value));
                break;
            case LevelStep::Op::TrainSpeed:
                setTrainSpeed(static_cast<float>(step.value));
                break;
            case LevelStep::Op::ThrottleMax:
                setThrottleMax(static_cast<float>(step.value));
                break;
            case LevelStep::Op::ResumeTrain:
                resumeTrain();
                break;
            case LevelStep::Op::Finish:
                // Started, not awaited: the finish sequence runs on its own and this loop goes
                // straight on to the next step.
                startSequence("Finishcall");
                break;
            case LevelStep::Op::ShowHintPanel:
                setHintPanel(true);
                break;
            case LevelStep::Op::HideHintPanel:
                setHintPanel(false);
                break;
            case LevelStep::Op::ShowHint:
                // The cast drops any fraction, so 2.9 would select hint 2; hint steps should carry
                // whole numbers.
                showHint(static_cast<int>(step.value), true);
                break;
            case LevelStep::Op::HideHint:
                showHint(static_cast<int>(step.value), false);
                break;
            case LevelStep::Op::EmergencyBrakeOn:
                setEmergencyBrake(true);
                break;
            case LevelStep::Op::EmergencyBrakeOff:
                setEmergencyBrake(false);
                break;
            case LevelStep::Op::HaltTrain:
                haltTrain();
                break;
        }
    }
}

// Logs at every call that finds no component, which is why runSteps remembers the result. The
// returned pointer is a plain one taken from a weak reference, so use it at once and do not keep
// it across a wait.
Gameplay* GameManager::routeEvents() {
    Gameplay* route = Gameplay::instan.get();
    if (!route)
        log("GameManager: Gameplay.instan not set in scene \"" + scene().name() +
            "\"; its writes skipped");
    return route;
}

}  // namespace ts
