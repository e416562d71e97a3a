// GameManager: level start and the intro cutscene, with its skip.
#include "game/level/game_manager.h"

#include <string>

#include "game/frontend/menu.h"
#include "game/level/demo_ui_v3.h"
#include "game/level/shared_operations.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts {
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

}  // namespace ts
