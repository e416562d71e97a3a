/*
 * Registers the route-event component with the scene and holds the helpers that its timed
 * sequences share. Scene controls come in through lv4opendoor and imagebrack, which start
 * sequences by their registered names. The sequences then reach the level controller through
 * manager, the train through activeLocomotive and the level's own step lists through levelRow and
 * runLevelSteps. Menu::levelNo and GameManager.instance are shared state, read afresh at each
 * lookup, and the helpers skip their work when an object is missing.
 */
#include "game/route/gameplay.h"

#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "game/level/shared_operations.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/animation/animation_controller.h"
#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts {

// Fields are registered under strings, odd spellings included. Renaming a member in C++ leaves its
// string as it is, while a changed string no longer matches content that uses the old one.
void Gameplay::describe(KindBuilder<Gameplay>& k) {
    k.field("completepanel", &Gameplay::completepanel)
        .field("finshcam", &Gameplay::finshcam)
        .field("panelstop", &Gameplay::panelstop)
        .field("brackcube", &Gameplay::brackcube)
        .field("stoppanelcube", &Gameplay::stoppanelcube)
        .field("brackimage", &Gameplay::brackimage)
        .field("brackfill", &Gameplay::brackfill)
        .field("bracknotfill", &Gameplay::bracknotfill)
        .field("lefttrunarow", &Gameplay::lefttrunarow)
        .field("Righttrunarow", &Gameplay::Righttrunarow)
        .field("brakesSFX", &Gameplay::brakesSFX)
        .field("hornsound", &Gameplay::hornsound)
        .field("brackeslider", &Gameplay::brackeslider)
        .field("BtnSound", &Gameplay::BtnSound)
        .field("crowedsound", &Gameplay::crowedsound)
        .field("opndoorbtn", &Gameplay::opndoorbtn)
        .field("Camer", &Gameplay::Camer)
        .field("departsound", &Gameplay::departsound)
        .field("traffipng", &Gameplay::traffipng)
        .field("gateanimation", &Gameplay::gateanimation)
        .field("nogateanimation", &Gameplay::nogateanimation)
        .field("demobridge", &Gameplay::demobridge)
        .field("lvl2assets", &Gameplay::lvl2assets)
        .field("dooranim", &Gameplay::dooranim)
        .field("nodooranim", &Gameplay::nodooranim)
        .field("trainduringlevel", &Gameplay::trainduringlevel)
        .field("traianim", &Gameplay::traianim)
        .field("stopbtn", &Gameplay::stopbtn)
        .field("brakpanel", &Gameplay::brakpanel)
        .field("failpanel", &Gameplay::failpanel)
        .field("firescen", &Gameplay::firescen)
        .field("trainroad", &Gameplay::trainroad)
        .field("effectfire", &Gameplay::effectfire)
        .field("effectfire1", &Gameplay::effectfire1)
        .field("faircame", &Gameplay::faircame)
        .field("wagonfinish", &Gameplay::wagonfinish)
        .field("wagonstart", &Gameplay::wagonstart)
        .field("traincrash", &Gameplay::traincrash)
        .field("drivbts", &Gameplay::drivbts)
        .field("driveanimation", &Gameplay::driveanimation)
        .field("wagonfinish4", &Gameplay::wagonfinish4)
        .field("wagonstart4", &Gameplay::wagonstart4)
        .field("emptycube", &Gameplay::emptycube)
        .field("cubefinsh", &Gameplay::cubefinsh)
        .field("opendoorlv4", &Gameplay::opendoorlv4)
        .field("lv4droppassenger", &Gameplay::lv4droppassenger)
        .field("lv4finshcame", &Gameplay::lv4finshcame)
        .field("doorfinish4", &Gameplay::doorfinish4)
        .field("passengercam4", &Gameplay::passengercam4)
        .field("flycame", &Gameplay::flycame)
        .field("cutscnarmy", &Gameplay::cutscnarmy)
        .field("jeep", &Gameplay::jeep)
        .field("jeep1", &Gameplay::jeep1)
        .field("crossobject", &Gameplay::crossobject)
        .field("trainlvl5", &Gameplay::trainlvl5)
        .field("animationcame", &Gameplay::animationcame)
        .field("flycame5", &Gameplay::flycame5)
        .field("boatanimation", &Gameplay::boatanimation)
        .field("villagecam", &Gameplay::villagecam)
        .field("viewcame", &Gameplay::viewcame)
        .field("speedcube", &Gameplay::speedcube)
        .field("soundtunel", &Gameplay::soundtunel)
        .field("mountianbridg", &Gameplay::mountianbridg);

    // Operations are plain calls that return nothing; both of these hand their timed part over to
    // a sequence.
    k.operation("lv4opendoor", &Gameplay::lv4opendoor)
        .operation("imagebrack", &Gameplay::imagebrack);

    // These strings are the keys that startSequence takes: lv4opendoor passes "lv4opendoorcall",
    // for example. A misspelt key still compiles, so change both places together. crash and
    // runLevelSteps take arguments and are not registered; other sequences await them directly.
    k.sequence("stopbrackcall", &Gameplay::stopbrackcall)
        .sequence("stopanelcal", &Gameplay::stopanelcal)
        .sequence("imagebrackcall", &Gameplay::imagebrackcall)
        .sequence("speedslowcall", &Gameplay::speedslowcall)
        .sequence("lefttruncall", &Gameplay::lefttruncall)
        .sequence("Righttruncall", &Gameplay::Righttruncall)
        .sequence("busytrackcall", &Gameplay::busytrackcall)
        .sequence("busy5trackcall", &Gameplay::busy5trackcall)
        .sequence("lefttrun", &Gameplay::lefttrun)
        .sequence("dooropencall", &Gameplay::dooropencall)
        .sequence("crowedcall", &Gameplay::crowedcall)
        .sequence("lv4opendoorcall", &Gameplay::lv4opendoorcall)
        .sequence("callwagon", &Gameplay::callwagon)
        .sequence("lettextcall", &Gameplay::lettextcall)
        .sequence("lvltraincall", &Gameplay::lvltraincall)
        .sequence("tunelsoundcall", &Gameplay::tunelsoundcall)
        .sequence("camviewcall", &Gameplay::camviewcall)
        .sequence("vilagecamecall", &Gameplay::vilagecamecall)
        .sequence("boatcall", &Gameplay::boatcall)
        .sequence("armyscencall", &Gameplay::armyscencall)
        .sequence("flyovercall", &Gameplay::flyovercall)
        .sequence("bridgecall", &Gameplay::bridgecall)
        .sequence("trafficcall", &Gameplay::trafficcall)
        .sequence("completecal", &Gameplay::completecal)
        .sequence("failcall", &Gameplay::failcall)
        .sequence("traincomcall", &Gameplay::traincomcall)
        .sequence("reverscall", &Gameplay::reverscall);
}

void Gameplay::startStep() {
    // If a second Gameplay starts, it replaces the first here. The reference is weak, so it does
    // not keep the component alive.
    instan = this;
    // The volume belongs to the engine, not to this component, and both completecal and crash
    // leave it at 0. Without this line a level started after them could stay silent.
    engine().setListenerVolume(1);
    if (adServicePresent()) topBannerMode();
}

void Gameplay::lv4opendoor() {
    // The camera is switched on in the call itself, before the sequence is started.
    activate(need(passengercam4));
    startSequence("lv4opendoorcall");
}

void Gameplay::imagebrack() {
    // The sequence is started by name because a function that returns void cannot await it.
    startSequence("imagebrackcall");
}

const LevelRow* Gameplay::levelRow() const {
    // The row is looked up for the level chosen at the moment of the call. A sequence that keeps
    // the pointer across a wait, as flyovercall does, goes on with the row it started with even if
    // Menu::levelNo changes.
    return levelRowOf(scene().levels(), Menu::levelNo);
}

TimedSequence Gameplay::runLevelSteps(const LevelSteps& steps) {
    // Checked before manager is called, so that a level with nothing to do does not log a missing
    // GameManager.
    if (steps.empty()) co_return;
    // steps is a reference held while runSteps is awaited, so the list must outlive the run.
    // speedslowcall meets this by passing a list that belongs to the level row.
    if (GameManager* gm = manager()) co_await gm->runSteps(steps);
}

GameManager* Gameplay::manager() const {
    GameManager* gm = GameManager::instance.get();
    // Unlike activeTrain, which passes over a missing controller without a line of its own, this
    // lookup logs on every failed call.
    if (!gm) log("Gameplay: GameManager.instance is not set; write skipped");
    return gm;
}

SceneObject* Gameplay::playerbtn() const {
    GameManager* gm = manager();
    // When gm is null, manager has already written the log line, so nothing is added here. Callers
    // hand the result straight to activate or deactivate.
    return gm ? need(gm->playerbtn) : nullptr;
}

void Gameplay::disarm(BoxCollider& volume) const {
    if (auto* box = volume.object().find<BoxCollider>()) {
        // Only the collider is switched off; the volume's object stays active with its other
        // components.
        box->setEnabled(false);
    } else {
        log("Gameplay: volume \"" + volume.object().name() +
            "\" has no BoxCollider to disarm; skipped");
    }
}

void Gameplay::setAnimationEnabled(SceneObject* target, bool on) const {
    // crash passes the result of need straight in, so null has to be accepted here.
    if (!target) return;
    if (auto* animation = target->find<AnimationController>()) {
        animation->setEnabled(on);
    } else {
        log("Gameplay: \"" + target->name() + "\" has no AnimationController; write skipped");
    }
}

void Gameplay::setBrakeSound(bool playing) const {
    LocomotiveController* loco = activeLocomotive();
    if (!loco) return;
    // This is the sound source that the locomotive itself refers to, not the brakesSFX object that
    // several sequences switch off.
    SoundSource* sound = need(loco->brakeSound);
    if (!sound) return;
    if (playing) {
        sound->play();
    } else {
        sound->stop();
    }
}

void Gameplay::setLocomotiveEnabled(bool on) const {
    // Unlike haltTrain and resumeTrain, this does not write engineOn. stopanelcal therefore
    // switches the engine off itself, and imagebrackcall enables the controller without switching
    // the engine on.
    if (LocomotiveController* loco = activeLocomotive()) loco->setEnabled(on);
}

}  // namespace ts
