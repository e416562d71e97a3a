// GameManager: pause, restart, next level and home.
#include "game/level/game_manager.h"

#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "game/level/shared_operations.h"
#include "game/route/gameplay.h"
#include "platform/engine/engine.h"

namespace ts {

// Silences the listener and swaps the player's controls for the pause panel; Resume reverses both.
// The time scale is not touched here.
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

// Menu::levelNo stays as it is, so the reloaded scene starts the same level again.
void GameManager::Restart() {
    hideTopLeftBanner();
    startSequence("call2");
}

void GameManager::Next() {
    click();
    // The index counts from 0: with 10 levels, 9 is the last one and 8 still moves on to 9.
    if (Menu::levelNo == levelCount() - 1) {
        // The last level: back to the menu.
        activate(need(loadingassets));
        if (adServicePresent()) {
            showInterstitial();
            hideTopBanner();
            hideTopLeftBanner();
        }
        startSequence("callcall1");
    } else {
        // The new index must be in place before the scene loads, because startStep reads it to
        // choose the train, track and scenery. Restartcall serves this path, while Restart uses
        // call2.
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
    // The two waits add up to 1.5 seconds before the menu loads, with the banner hidden after the
    // first.
    co_await wait(1);
    hideTopLeftBanner();
    co_await wait(0.5);
    engine().loadScene("Menu");
}

}  // namespace ts
