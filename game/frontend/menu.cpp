#include "game/frontend/menu.h"

#include "game/level/shared_operations.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/button.h"

namespace ts {

namespace {
// The screen sleep time-out that means "never sleep".
constexpr int kNeverSleep = -1;
}  // namespace

void Menu::describe(KindBuilder<Menu>& k) {
    k.field("loadingpanel", &Menu::loadingpanel)
        .field("menupanel", &Menu::menupanel)
        .field("levelpanel", &Menu::levelpanel)
        .field("Modepanel", &Menu::Modepanel)
        .field("Select", &Menu::Select)
        .field("locklevels", &Menu::locklevels)
        .field("completelevels", &Menu::completelevels)
        .field("seletedlevels", &Menu::seletedlevels)
        .field("BtnSound", &Menu::BtnSound)
        .field("privacyPolicyLink", &Menu::privacyPolicyLink)
        .field("developerPageLink", &Menu::developerPageLink)
        .field("gamePageLink", &Menu::gamePageLink)
        .operation("Levels", &Menu::Levels)
        .operation("play", &Menu::play)
        .operation("Trainingmode", &Menu::Trainingmode)
        .operation("selectintrect", &Menu::selectintrect)
        .operation("yes", &Menu::yes)
        .operation("showaddexit", &Menu::showaddexit)
        .operation("hideaddexit", &Menu::hideaddexit)
        .operation("pp", &Menu::pp)
        .operation("Moregames", &Menu::Moregames)
        .operation("Ratus", &Menu::Ratus)
        .operation("Open_URL", &Menu::Open_URL)
        .operation("Soundon", &Menu::Soundon)
        .operation("btnsound1", &Menu::btnsound1);
}

void Menu::startStep() {
    if (adServicePresent()) adaptiveBannerMode();
    engine().setSleepTimeout(kNeverSleep);
    applyLevelProgress();
    // The level scene may have left the sound muted.
    engine().setListenerVolume(1);
}

void Menu::click() {
    if (SoundSource* sound = need(BtnSound)) sound->play();
}

void Menu::Levels(int lvl) {
    // Not guarded by a presence test: each request is skipped on its own when
    // the advertising service is absent.
    showInterstitial();
    cornerBannerMode();
    click();
    // The level buttons pass 0..4; the value is taken as it comes. The index
    // is set before the panel shows so that its loader sees it.
    levelNo = lvl;
    activate(need(loadingpanel));
}

void Menu::play() {
    click();
    deactivate(need(menupanel));
    activate(need(Modepanel));
}

void Menu::Trainingmode() {
    click();
    activate(need(levelpanel));
    deactivate(need(Modepanel));
}

void Menu::selectintrect() {
    click();
    SceneObject* select = need(Select);
    if (!select) return;
    Button* button = select->find<Button>();
    if (!button) {
        log("Menu.Select: object \"" + select->name() + "\" has no Button; write skipped");
        return;
    }
    button->setInteractable(true);
}

void Menu::yes() {
    click();
    engine().quit();
}

void Menu::showaddexit() {
    if (adServicePresent()) cornerBannerMode();
}

void Menu::hideaddexit() {
    if (adServicePresent()) adaptiveBannerMode();
}

void Menu::pp() {
    engine().openLink(privacyPolicyLink);
}
void Menu::Moregames() {
    engine().openLink(developerPageLink);
}
void Menu::Ratus() {
    engine().openLink(gamePageLink);
}
void Menu::Open_URL(const std::string& link) {
    engine().openLink(link);
}

void Menu::Soundon() {
    soundon = true;
}
void Menu::btnsound1() {
    btnsound = true;
}

}  // namespace ts
