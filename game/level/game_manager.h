#pragma once
// GameManager: the level scene's controller. It sets up the chosen level and
// plays its intro, carries the player's driving, station and level commands,
// and is the hub through which the route events reach the train and the
// display. Fields are filled by the scene, in this declaration order.
#include <string>

#include "game/level/level_row.h"
#include "platform/audio/sound_source.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/ref.h"
#include "platform/ui/image.h"
#include "platform/ui/text_label.h"

namespace ts {

class DemoUI_v3;
class Gameplay;

class GameManager final : public Component {
  public:
    static constexpr const char* kindName = "GameManager";
    static void describe(KindBuilder<GameManager>& k);

    // The running controller, from its start step until the next level scene's.
    static inline Weak<GameManager> instance;
    // Index into `cameara` of the camera shown last by CameraSwitch.
    static inline int C = 0;

    RefList<SceneObject> cameara;
    RefList<SceneObject> Levels;         // per level
    RefList<SceneObject> cutscen;        // per level
    RefList<SceneObject> trains;         // per level: the driven train
    RefList<SceneObject> trainchar;      // per level
    RefList<SceneObject> door;           // per level
    RefList<SceneObject> droopansenger;  // per level
    RefList<SceneObject> Camer;          // per level
    RefList<SceneObject> finshcam;       // per level
    RefList<SceneObject> camdooor;       // per level
    RefList<SceneObject> passengerpick;  // per level
    RefList<SceneObject> passengerdemo;  // per level
    RefList<SceneObject> doorfinish;     // per level
    Ref<SceneObject> canvace;            // HUD canvas; child 0 is the hint panel
    Ref<SceneObject> tarrain0;           // terrain template, copied at level start
    Ref<TextLabel> Leveltext;
    Ref<SoundSource> BtnSound;
    Ref<SoundSource> croudsound;
    Ref<SoundSource> Musicsound;
    Ref<SceneObject> playerbtn;  // the driving controls
    Ref<SceneObject> skipbtn;
    Ref<SceneObject> Pausepanel;
    Ref<SceneObject> filimage;  // throttle gauge (an Image)
    Ref<SceneObject> tocam;
    Ref<SceneObject> swipbtn;
    Ref<SceneObject> crowedsound;
    Ref<SceneObject> flagsound;
    Ref<DemoUI_v3> contral;
    Ref<SceneObject> mainCame;  // camera rig
    Ref<SceneObject> lvl2png;
    Ref<SceneObject> cubeanimy;
    Ref<SceneObject> camedooropen;
    Ref<SceneObject> greentrunright;
    Ref<SceneObject> whitetrunright;
    Ref<SceneObject> greentrunleft;
    Ref<SceneObject> whitetrunleft;
    Ref<SceneObject> leftbtngreen;
    Ref<SceneObject> leftbtnwhite;
    Ref<SceneObject> rightbtnwhite;
    Ref<SceneObject> rightbtngreen;
    Ref<SceneObject> pickpassenger;
    Ref<SceneObject> demopassenger;
    Ref<SceneObject> startdooropn;
    Ref<SceneObject> opndoorbtn;
    Ref<SceneObject> completepanel;
    Ref<SceneObject> enddooranim;
    Ref<SceneObject> loadingassets;
    RefList<SceneObject> leftSwitchTriggers;
    RefList<SceneObject> rightSwitchTriggers;
    Ref<Image> leftBtn;
    Ref<Image> rightBtn;
    std::string leftSlctd;
    std::string leftUnSlctd;
    std::string rightSlctd;
    std::string rightUnSlctd;
    int leftTriggerIndex = 0;
    int rightTriggerIndex = 0;
    Ref<SceneObject> Drivebutton;
    Ref<SceneObject> Reversbutton;
    Ref<SceneObject> fisrstscen;
    Ref<SceneObject> lastscen;
    Ref<SceneObject> celebrpanel;
    std::string Desertskybox;
    std::string Normalskybox;
    Ref<SceneObject> sound;
    Ref<SceneObject> btnsound;
    RefList<SceneObject> lvlenvmnt;   // per level
    RefList<SceneObject> train;       // per level
    RefList<SceneObject> traintrack;  // per level
    RefList<SceneObject> splitscren;  // per level

    // The switch selection: at most one is true.
    bool leftSelected() const { return isLeftOn; }
    bool rightSelected() const { return isRightOn; }

    void wakeUpStep() override;
    void startStep() override;

    // Commands bound to buttons.
    void skip();
    void Drivebtn();
    void Reversbtn();
    void CameraSwitch();
    void stopbtn();
    void actrain();
    void leftarrowbtn();
    void SwitchLeft();
    void SwitchRight();
    void SpriteOffleft();
    void SpriteOff();
    void btndooropen();
    void doorbuttonclose();
    void Home();
    void Pause();
    void Resume();
    void Restart();
    void Next();

    // Runs a step list of the chosen level's row (awaited by the sequences of
    // the level control and of the route events).
    TimedSequence runSteps(const LevelSteps& steps);

    // Timed sequences.
    TimedSequence startscencall();
    TimedSequence skipcall();
    TimedSequence btndooropencall();
    TimedSequence closedoorbuttoncall();
    TimedSequence Finishcall();
    TimedSequence call2();
    TimedSequence Restartcall();
    TimedSequence callcall1();
    TimedSequence homecall();

  private:
    bool isRightOn = false;
    bool isLeftOn = false;

    // Plays the click sound BtnSound.
    void click();
    // Sets the maximum of the driving panel's throttle (DemoUI_v3.instance).
    void setThrottleMax(float max);
    // Sets the sprite of a switch button image.
    void setSprite(const Ref<Image>& image, const std::string& sprite);
    // Enables or disables the animation controller on `object`.
    void setAnimationEnabled(SceneObject* object, bool on);
    // The running route-event component, or null with one log line.
    Gameplay* routeEvents();
    // The row of the chosen level, or null with one log line.
    const LevelRow* levelRow();
};

}  // namespace ts
