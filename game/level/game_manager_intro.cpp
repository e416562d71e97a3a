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
// Puts the current level's train into the driving panel's own list. Without a panel, or with a
// level index outside that list, nothing is written.
void GameManager::wakeUpStep() {
    const int level = Menu::levelNo;
    DemoUI_v3* panel = need(contral);
    if (!panel) return;
    if (level < 0 || static_cast<std::size_t>(level) >= panel->train.size()) {
        log(std::string("DemoUI_v3.train[") + std::to_string(level) + "]: no entry in scene \"" +
            scene().name() + "\"; write skipped");
        return;
    }
    // If the level has no train object, the panel keeps the entry it already had.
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
        // Rotation and position are local, so they are set once the train is the parent and then
        // count from the train, whatever pose the rig had before.
        rig->setParent(levelTrain, false);
        rig->setLocalRotation(Quat::identity());
        rig->setLocalPosition({0, 0, 0});
    }
    activate(need(train, level));
    activate(need(traintrack, level));
    activate(need(splitscren, level));
    // Level indexes start at 0 and the label at 1, so index 4 reads "5".
    if (TextLabel* label = need(Leveltext)) label->setText(std::to_string(level + 1));
    engine().setListenerVolume(1);
    const LevelRow* row = levelRowOf(scene().levels(), level);
    // A level without a row gets Normalskybox here, and its scenery is switched on below.
    scene().setSkyMaterial(row && row->sky == "Desertskybox" ? Desertskybox : Normalskybox);
    // A level may bring its scenery in during the intro (or the skip).
    if (row && !row->sceneryAtStart) {
        deactivate(need(lvlenvmnt, level));
        deactivate(need(Levels, level));
    } else {
        activate(need(lvlenvmnt, level));
        activate(need(Levels, level));
    }
    startSequence("startscencall");
    if (SceneObject* terrain = need(tarrain0)) scene().copyObject(*terrain);
}

// Plays the row's intro steps; a level without a row ends the sequence at once.
TimedSequence GameManager::startscencall() {
    if (const LevelRow* row = levelRow()) co_await runSteps(row->intro);
}

void GameManager::skip() {
    click();
    // The skip steps contain timed waits, so the time scale goes back to 1 before they start.
    engine().setTimeScale(1);
    // The intro must stop first, or its remaining steps would go on running among the skip steps
    // and could undo them.
    stopSequence("startscencall");
    startSequence("skipcall");
}

TimedSequence GameManager::skipcall() {
    if (const LevelRow* row = levelRow()) co_await runSteps(row->skip);
}

}  // namespace ts
