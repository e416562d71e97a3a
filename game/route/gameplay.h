#pragma once
// Gameplay: the route-event component. It sits on the train's body and reacts
// to the body entering tagged trigger volumes along the route, starting the
// named timed sequences of the events. Its 63 references are filled by the
// scene, in this declaration order.
#include "game/level/level_row.h"
#include "platform/audio/sound_source.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"
#include "platform/ui/slider.h"

namespace ts {

class GameManager;

class Gameplay : public Component {
  public:
    static constexpr const char* kindName = "Gameplay";
    static void describe(KindBuilder<Gameplay>& k);

    // The running route-event component, from its start step on.
    static inline Weak<Gameplay> instan;

    Ref<SceneObject> completepanel;
    Ref<SceneObject> finshcam;
    Ref<SceneObject> panelstop;
    Ref<SceneObject> brackcube;
    Ref<SceneObject> stoppanelcube;
    Ref<SceneObject> brackimage;
    Ref<SceneObject> brackfill;
    Ref<SceneObject> bracknotfill;
    Ref<SceneObject> lefttrunarow;
    Ref<SceneObject> Righttrunarow;
    Ref<SceneObject> brakesSFX;
    Ref<SceneObject> hornsound;
    Ref<Slider> brackeslider;
    Ref<SoundSource> BtnSound;
    Ref<SceneObject> crowedsound;
    Ref<SceneObject> opndoorbtn;
    Ref<SceneObject> Camer;
    Ref<SceneObject> departsound;
    Ref<SceneObject> traffipng;
    Ref<SceneObject> gateanimation;
    Ref<SceneObject> nogateanimation;
    Ref<SceneObject> demobridge;
    Ref<SceneObject> lvl2assets;
    Ref<SceneObject> dooranim;
    Ref<SceneObject> nodooranim;
    Ref<SceneObject> trainduringlevel;
    Ref<SceneObject> traianim;
    Ref<SceneObject> stopbtn;
    Ref<SceneObject> brakpanel;
    Ref<SceneObject> failpanel;
    Ref<SceneObject> firescen;
    Ref<SceneObject> trainroad;
    Ref<SceneObject> effectfire;
    Ref<SceneObject> effectfire1;
    Ref<SceneObject> faircame;
    Ref<SceneObject> wagonfinish;
    Ref<SceneObject> wagonstart;
    Ref<SceneObject> traincrash;
    Ref<SceneObject> drivbts;
    Ref<SceneObject> driveanimation;
    Ref<SceneObject> wagonfinish4;
    Ref<SceneObject> wagonstart4;
    Ref<SceneObject> emptycube;
    Ref<SceneObject> cubefinsh;
    Ref<SceneObject> opendoorlv4;
    Ref<SceneObject> lv4droppassenger;
    Ref<SceneObject> lv4finshcame;
    Ref<SceneObject> doorfinish4;
    Ref<SceneObject> passengercam4;
    Ref<SceneObject> flycame;
    Ref<SceneObject> cutscnarmy;
    Ref<SceneObject> jeep;
    Ref<SceneObject> jeep1;
    Ref<SceneObject> crossobject;
    Ref<SceneObject> trainlvl5;
    Ref<SceneObject> animationcame;
    Ref<SceneObject> flycame5;
    Ref<SceneObject> boatanimation;
    Ref<SceneObject> villagecam;
    Ref<SceneObject> viewcame;
    Ref<SceneObject> speedcube;
    Ref<SceneObject> soundtunel;
    Ref<SceneObject> mountianbridg;

    void startStep() override;
    // The route-event table, applied to the entered volume.
    void triggerEntry(BoxCollider& volume) override;

    // Operations that scene controls call.
    void lv4opendoor();
    void imagebrack();

    // Timed sequences, by the tag of the volume that starts them.
    TimedSequence stopbrackcall();
    TimedSequence stopanelcal();
    TimedSequence imagebrackcall();
    TimedSequence speedslowcall();
    TimedSequence lefttruncall();
    TimedSequence Righttruncall();
    TimedSequence busytrackcall();
    TimedSequence busy5trackcall();
    TimedSequence lefttrun();
    TimedSequence dooropencall();
    TimedSequence crowedcall();
    TimedSequence lv4opendoorcall();
    TimedSequence callwagon();
    TimedSequence lettextcall();
    TimedSequence lvltraincall();
    TimedSequence tunelsoundcall();
    TimedSequence camviewcall();
    TimedSequence vilagecamecall();
    TimedSequence boatcall();
    TimedSequence armyscencall();
    TimedSequence flyovercall();
    TimedSequence bridgecall();
    TimedSequence trafficcall();
    TimedSequence completecal();
    TimedSequence failcall();
    TimedSequence traincomcall();
    TimedSequence reverscall();

  private:
    // The chosen level's row in the scene's levels, or null (no level
    // behaviour of the route events then).
    const LevelRow* levelRow() const;
    // Runs a step list of the level row through GameManager.instance; an
    // empty list does nothing.
    TimedSequence runLevelSteps(const LevelSteps& steps);
    // GameManager.instance, or null with one log line.
    GameManager* manager() const;
    // GameManager.playerbtn of the running controller, or null with one log line.
    SceneObject* playerbtn() const;
    // Disables the box collider on the volume's object, so that it fires no more.
    void disarm(BoxCollider& volume) const;
    // Enables or disables the animation controller on `object` (null: skipped).
    void setAnimationEnabled(SceneObject* object, bool on) const;
    // Plays or stops the active locomotive's brake sound.
    void setBrakeSound(bool playing) const;
    // Enables or disables the active locomotive, its flags untouched.
    void setLocomotiveEnabled(bool on) const;
    // The crash that failcall plays: the driving controls hidden, the fire
    // effects shown, the train halted, and 4.7 s later the fail panel. With
    // `withTrainAnimation` the train's animation stops and the fire camera
    // is shown too.
    TimedSequence crash(bool withTrainAnimation);
};

}  // namespace ts
