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
        .perLevel("splitscren", &GameManager::splitscren);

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
    if (SoundSource* s = need(BtnSound)) s->play();
}

void GameManager::setThrottleMax(float max) {
    DemoUI_v3* panel = DemoUI_v3::instance.get();
    if (!panel) {
        log("GameManager: DemoUI_v3.instance not set in scene \"" + scene().name() +
            "\"; throttle maximum write skipped");
        return;
    }
    if (Slider* throttle = need(panel->accelerationSlider)) throttle->setMaxValue(max);
}

void GameManager::setSprite(const Ref<Image>& image, const std::string& sprite) {
    if (Image* i = need(image)) i->setSprite(sprite);
}

void GameManager::setAnimationEnabled(SceneObject* object, bool on) {
    if (!object) return;
    auto* animation = object->find<AnimationController>();
    if (!animation) {
        log("GameManager: \"" + object->name() + "\" has no AnimationController; write skipped");
        return;
    }
    animation->setEnabled(on);
}

Gameplay* GameManager::routeEvents() {
    Gameplay* route = Gameplay::instan.get();
    if (!route)
        log("GameManager: Gameplay.instan not set in scene \"" + scene().name() +
            "\"; its writes skipped");
    return route;
}

void GameManager::handOver(int level) {
    activate(need(trains, level));
    activate(need(tocam));
    deactivate(need(cutscen, level));
    deactivate(need(skipbtn));
    activate(need(trainchar, level));
}

void GameManager::departure(int level, bool withLevels, bool withEnvironment) {
    deactivate(need(cutscen, level));
    if (withLevels) activate(need(Levels, level));
    if (withEnvironment) activate(need(lvlenvmnt, level));
    deactivate(need(skipbtn));
    activate(need(flagsound));
    activate(need(trainchar, level));
}

void GameManager::trainIn(int level) {
    activate(need(tocam));
    deactivate(need(flagsound));
    activate(need(trains, level));
    deactivate(need(trainchar, level));
}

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

// --- Level start and intro -------------------------------------------------

void GameManager::wakeUpStep() {
    const int level = Menu::levelNo;
    DemoUI_v3* panel = need(contral);
    if (!panel) return;
    if (level < 0 || static_cast<std::size_t>(level) >= panel->train.size()) {
        log(std::string("DemoUI_v3.train[") + std::to_string(level) + "]: no entry in scene \"" +
            scene().name() + "\"; write skipped");
        return;
    }
    if (SceneObject* levelTrain = need(trains, level))
        panel->train.items[static_cast<std::size_t>(level)] = levelTrain;
}

void GameManager::startStep() {
    const int level = Menu::levelNo;
    engine().setTimeScale(1);
    instance = this;
    C = 0;
    if (adServicePresent()) topBannerMode();
    if (Menu::soundon) {
        deactivate(need(sound));
        Menu::soundon = false;
    } else {
        activate(need(sound));
    }
    if (Menu::btnsound) {
        deactivate(need(btnsound));
        Menu::btnsound = false;
    } else {
        activate(need(btnsound));
    }
    // The camera rig rides on the train: at its origin, facing its forward direction.
    SceneObject* rig = need(mainCame);
    SceneObject* levelTrain = need(trains, level);
    if (rig && levelTrain) {
        rig->setParent(levelTrain, false);
        rig->setLocalRotation(Quat::identity());
        rig->setLocalPosition({0, 0, 0});
    }
    activate(need(train, level));
    activate(need(traintrack, level));
    activate(need(splitscren, level));
    if (TextLabel* label = need(Leveltext)) label->setText(std::to_string(level + 1));
    engine().setListenerVolume(1);
    scene().setSkyMaterial(level == 3 ? Desertskybox : Normalskybox);
    // Level index 2 brings its scenery in during the intro (or the skip).
    if (level == 2) {
        deactivate(need(lvlenvmnt, level));
        deactivate(need(Levels, level));
    } else {
        activate(need(lvlenvmnt, level));
        activate(need(Levels, level));
    }
    startSequence("startscencall");
    if (SceneObject* terrain = need(tarrain0)) scene().copyObject(*terrain);
}

TimedSequence GameManager::startscencall() {
    const int level = Menu::levelNo;
    if (level == 0) {
        activate(need(cutscen, level));
        co_await wait(3.3);
        deactivate(need(splitscren, level));
        co_await wait(15);
        activate(need(skipbtn));
        co_await wait(6.5);
        handOver(level);
        co_await wait(1.5);
        deactivate(need(trainchar, level));
        activate(need(playerbtn));
        co_await wait(1.6);
        activate(need(swipbtn));
    } else if (level == 1) {
        activate(need(cutscen, level));
        co_await wait(3.3);
        deactivate(need(splitscren, level));
        co_await wait(3.2);
        activate(need(skipbtn));
        co_await wait(2);
        handOver(level);
        co_await wait(1.5);
        // The player starts level index 1 at the doors.
        deactivate(need(trainchar, level));
        activate(need(startdooropn));
        deactivate(need(playerbtn));
    } else if (level == 2) {
        activate(need(cutscen, level));
        co_await wait(3.3);
        deactivate(need(splitscren, level));
        co_await wait(15);
        activate(need(skipbtn));
        co_await wait(4);
        activate(need(trains, level));
        activate(need(tocam));
        deactivate(need(cutscen, level));
        activate(need(Levels, level));
        activate(need(lvlenvmnt, level));
        deactivate(need(skipbtn));
        activate(need(trainchar, level));
        co_await wait(1.5);
        activate(need(playerbtn));
        deactivate(need(trainchar, level));
        deactivate(need(Camer, level));
        deactivate(need(passengerdemo, level));
        co_await wait(1.6);
        activate(need(swipbtn));
    } else if (level == 3) {
        activate(need(cutscen, level));
        co_await wait(3.3);
        deactivate(need(splitscren, level));
        activate(need(Levels, level));
        co_await wait(6);
        activate(need(skipbtn));
        co_await wait(1.2);
        handOver(level);
        co_await wait(1.5);
        activate(need(playerbtn));
        deactivate(need(trainchar, level));
        co_await wait(1.6);
        activate(need(swipbtn));
    } else if (level == 4) {
        activate(need(cutscen, level));
        co_await wait(3.3);
        deactivate(need(splitscren, level));
        co_await wait(4);
        deactivate(need(fisrstscen));
        activate(need(lastscen));
        activate(need(Levels, level));
        co_await wait(15);
        activate(need(skipbtn));
        co_await wait(2);
        handOver(level);
        co_await wait(1.5);
        activate(need(playerbtn));
        deactivate(need(trainchar, level));
        co_await wait(1.6);
        activate(need(swipbtn));
    }
}

void GameManager::skip() {
    click();
    engine().setTimeScale(1);
    stopSequence("startscencall");
    startSequence("skipcall");
}

TimedSequence GameManager::skipcall() {
    const int level = Menu::levelNo;
    if (level == 0) {
        departure(level, false, false);
        co_await wait(1.5);
        trainIn(level);
        activate(need(playerbtn));
        co_await wait(1.6);
        activate(need(swipbtn));
    } else if (level == 1) {
        departure(level, false, false);
        co_await wait(1.5);
        trainIn(level);
        activate(need(startdooropn));
    } else if (level == 2) {
        departure(level, true, true);
        co_await wait(1.5);
        trainIn(level);
        activate(need(playerbtn));
        co_await wait(1.1);
        activate(need(swipbtn));
    } else if (level == 3 || level == 4) {
        departure(level, true, false);
        co_await wait(1.5);
        trainIn(level);
        activate(need(playerbtn));
        co_await wait(1.6);
        activate(need(swipbtn));
    }
}

// --- Driving controls and track-switch selection ---------------------------

void GameManager::Drivebtn() {
    setThrottleMax(-1);
    setEngineOn(true);
    deactivate(need(Drivebutton));
    activate(need(Reversbutton));
}

void GameManager::Reversbtn() {
    activate(need(Drivebutton));
    deactivate(need(Reversbutton));
}

void GameManager::stopbtn() {
    haltTrain();
    setEmergencyBrake(false);
}

void GameManager::actrain() {
    setEngineOn(true);
}

void GameManager::leftarrowbtn() {
    resumeTrain();
    setEmergencyBrake(false);
    deactivate(need(greentrunright));
    activate(need(whitetrunright));
    activate(need(greentrunleft));
    deactivate(need(whitetrunleft));
    activate(need(leftbtngreen));
    deactivate(need(leftbtnwhite));
    activate(need(rightbtnwhite));
    deactivate(need(rightbtngreen));
}

void GameManager::CameraSwitch() {
    for (std::size_t i = 0; i < cameara.size(); ++i)
        deactivate(need(cameara, static_cast<long long>(i)));
    const int last = static_cast<int>(cameara.size()) - 1;
    C = C < last ? C + 1 : 0;
    activate(need(cameara, C));
}

void GameManager::SwitchLeft() {
    SceneObject* leftTrigger = need(leftSwitchTriggers, leftTriggerIndex);
    if (isRightOn) {
        SceneObject* rightTrigger = need(rightSwitchTriggers, rightTriggerIndex);
        isRightOn = false;
        isLeftOn = true;
        setSprite(rightBtn, rightUnSlctd);
        setSprite(leftBtn, leftSlctd);
        activate(leftTrigger);
        deactivate(rightTrigger);
        callLater("SpriteOffleft", 1.5);
    } else if (isLeftOn) {
        isLeftOn = false;
        deactivate(leftTrigger);
        setSprite(leftBtn, leftUnSlctd);
    } else {
        isLeftOn = true;
        setSprite(leftBtn, leftSlctd);
        activate(leftTrigger);
        callLater("SpriteOffleft", 1.5);
    }
}

void GameManager::SwitchRight() {
    SceneObject* rightTrigger = need(rightSwitchTriggers, rightTriggerIndex);
    if (isLeftOn) {
        SceneObject* leftTrigger = need(leftSwitchTriggers, leftTriggerIndex);
        isRightOn = true;
        isLeftOn = false;
        setSprite(rightBtn, rightSlctd);
        setSprite(leftBtn, leftUnSlctd);
        deactivate(leftTrigger);
        activate(rightTrigger);
        callLater("SpriteOff", 2);
    } else if (isRightOn) {
        isRightOn = false;
        deactivate(rightTrigger);
        setSprite(rightBtn, rightUnSlctd);
    } else {
        isRightOn = true;
        setSprite(rightBtn, rightSlctd);
        activate(rightTrigger);
        callLater("SpriteOff", 2);
    }
}

void GameManager::SpriteOffleft() {
    setSprite(leftBtn, leftUnSlctd);
}

void GameManager::SpriteOff() {
    setSprite(rightBtn, rightUnSlctd);
}

// --- Station doors and finish ------------------------------------------------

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
    activate(need(celebrpanel));
    cornerBannerMode();
    co_await wait(6);
    showInterstitial();
    activate(need(completepanel));
    co_await wait(0.5);
    deactivate(need(celebrpanel));
}

// --- Pause, restart, next level and home -------------------------------------

void GameManager::Pause() {
    click();
    engine().setListenerVolume(0);
    activate(need(Pausepanel));
    deactivate(need(playerbtn));
}

void GameManager::Resume() {
    hideTopLeftBanner();
    showTopBanner();
    click();
    engine().setListenerVolume(1);
    deactivate(need(Pausepanel));
    activate(need(playerbtn));
}

void GameManager::Restart() {
    hideTopLeftBanner();
    startSequence("call2");
}

void GameManager::Next() {
    click();
    if (Menu::levelNo == 4) {
        // The last level: back to the menu.
        activate(need(loadingassets));
        if (adServicePresent()) {
            showInterstitial();
            hideTopBanner();
            hideTopLeftBanner();
        }
        startSequence("callcall1");
    } else {
        Menu::levelNo += 1;
        startSequence("Restartcall");
    }
}

void GameManager::Home() {
    click();
    engine().setListenerVolume(1);
    deactivate(need(crowedsound));
    activate(need(loadingassets));
    showInterstitial();
    startSequence("homecall");
}

TimedSequence GameManager::call2() {
    activate(need(loadingassets));
    co_await wait(1.5);
    engine().loadScene("Gameplay 12");
}

TimedSequence GameManager::Restartcall() {
    click();
    engine().setListenerVolume(0);
    deactivate(need(completepanel));
    activate(need(loadingassets));
    co_await wait(0.01);
    engine().loadScene("Gameplay 12");
}

TimedSequence GameManager::callcall1() {
    co_await wait(1);
    engine().loadScene("Menu");
}

TimedSequence GameManager::homecall() {
    co_await wait(1);
    hideTopLeftBanner();
    co_await wait(0.5);
    engine().loadScene("Menu");
}

}  // namespace ts
