// The driving panel DemoUI_v3 and the chase camera smoothfollow.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/frontend/menu.h"
#include "game/level/smoothfollow.h"
#include "level_scene.h"

namespace ts::test {
namespace {

using Lines = std::vector<std::string>;

// A level scene after its first frame, showing the panel's per-frame writes.
struct Panel {
    explicit Panel(LevelOptions o = {}) : ls(std::move(o)) {
        // Set before the first frame. Unless it is on, the list of writes leaves out what the
        // panel does in every frame.
        ls.showPanelFrames = true;
        // The first frame runs the panel's start step, which takes the train's components. Tests
        // that change what the start step reads must therefore build their own LevelScene, as the
        // key list tests do.
        ls.runFrames(1);
    }
    // The writes of one more frame.
    Lines frame() {
        ls.mark();
        ls.runFrames(1);
        return ls.writes();
    }
    LevelScene ls;
};

// --- Start step and key list -------------------------------------------------

TEST(DrivingPanel, TakesTheSelectedTrainsComponentsAndListsItsKeys) {
    Panel p({.level = 3});
    SceneObject& train = p.ls.obj("trains3");
    EXPECT_EQ(p.ls.panel->locomotive(), train.find<LocomotiveController>());
    EXPECT_EQ(p.ls.panel->doorController(), train.find<DoorController>());
    EXPECT_EQ(p.ls.panel->playerInput(), train.find<KeyboardInput>());
    EXPECT_EQ(p.ls.obj("playerInputText").find<TextLabel>()->text(),
              "Engines: E\nForward: W\nReverse: S\nSpeed (+): Up\nSpeed (-): Down\n"
              "Brakes: Space\nLights: L\nCabin Lights: K\nHonk: H\nBell: B\nCabin Door: O\n");
}

TEST(DrivingPanel, KeyListFollowsTheTrainsOwnSettings) {
    LevelScene ls({.level = 1});
    // The keys are changed before the first frame because the label's text is built in the start
    // step.
    KeySettings& keys = ls.obj("trains1").find<KeyboardInput>()->keys;
    // Each value is its own position in the list, so two keys swapped between the settings and the
    // label would show up at once.
    keys = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"};
    ls.runFrames(1);
    EXPECT_EQ(ls.obj("playerInputText").find<TextLabel>()->text(),
              "Engines: 1\nForward: 2\nReverse: 3\nSpeed (+): 4\nSpeed (-): 5\nBrakes: 6\n"
              "Lights: 7\nCabin Lights: 8\nHonk: 9\nBell: 10\nCabin Door: 11\n");
}

TEST(DrivingPanel, WithoutAKeyLabelTheComponentsAreStillTaken) {
    LevelScene ls({.level = 2});
    // Cleared before the start step, so taking the components must not depend on having a label to
    // write to.
    ls.panel->playerInputText = nullptr;
    ls.runFrames(1);
    EXPECT_EQ(ls.panel->locomotive(), &ls.loco(2));
    EXPECT_EQ(ls.panel->playerInput(), ls.obj("trains2").find<KeyboardInput>());
}

// --- Per-frame link to the locomotive -----------------------------------------

TEST(DrivingPanel, PassesTheControlsInOrderEveryFrame) {
    Panel p({.level = 0});
    p.ls.slider("maxSpeedSlider").setValue(80);
    p.ls.slider("accelerationSlider").setValue(0.5f);
    p.ls.slider("brakeSlider").setValue(0.25f);
    // The last three lines appear although nothing about braking mode changed: while a trace is
    // listening, every value is written in each frame.
    EXPECT_EQ(p.frame(), (Lines{"train trains0/maxSpeed=80", "train trains0/acceleration=0.5",
                                "fill filimage=0.5", "train trains0/automaticBrakes=false",
                                "enable brakeSlider/Slider", "train trains0/brake=0.25"}));
    EXPECT_EQ(p.ls.loco(0).brake(), 0.25f);
}

// Without a trace the panel leaves out writes that change nothing; what the locomotive, the
// gauge and the brake slider hold after each frame must be what the writes would leave.
TEST(DrivingPanel, WithoutATraceEveryValueStillFollowsThePanel) {
    Panel p({.level = 0});
    // An empty sink means nobody is listening, which puts the panel on the path that skips
    // unchanged values.
    p.ls.f.engine.trace().setSink({});
    LocomotiveController& loco = p.ls.loco(0);
    Slider& brake = p.ls.slider("brakeSlider");
    const Image& gauge = *p.ls.obj("filimage").find<Image>();
    p.ls.slider("maxSpeedSlider").setValue(80);
    p.ls.slider("accelerationSlider").setValue(-0.5f);
    brake.setValue(0.25f);
    p.ls.runFrames(2);
    EXPECT_EQ(loco.maxSpeed(), 80);
    EXPECT_EQ(loco.acceleration(), -0.5f);
    EXPECT_EQ(gauge.fillAmount(), 0.5f);
    EXPECT_EQ(loco.brake(), 0.25f);
    EXPECT_TRUE(brake.enabled());

    // Others' writes in between (route events, the keyboard) are written over as before,
    // a -0 from a 0 included.
    loco.setMaxSpeed(10);
    loco.setAcceleration(1);
    loco.setBrake(0);
    p.ls.runFrames(1);
    EXPECT_EQ(loco.maxSpeed(), 80);
    EXPECT_EQ(loco.acceleration(), -0.5f);
    EXPECT_EQ(loco.brake(), 0.25f);
    p.ls.slider("accelerationSlider").setValue(-0.0f);
    p.ls.runFrames(1);
    // 0 and -0 compare equal, so an ordinary comparison could not tell them apart and the sign bit
    // is tested instead.
    EXPECT_TRUE(std::signbit(loco.acceleration())) << "the slider's -0 reaches the throttle";
    EXPECT_EQ(gauge.fillAmount(), 0);

    // Automatic braking: the slider is disabled and follows the locomotive's brake.
    p.ls.obj("automaticBrakes").find<Toggle>()->setIsOn(true);
    p.ls.runFrames(1);
    EXPECT_TRUE(loco.automaticBrakes());
    EXPECT_FALSE(brake.enabled());
    // Changed between frames, so the slider can only have it after the next one has run.
    loco.setBrake(0.75f);
    p.ls.runFrames(1);
    EXPECT_EQ(brake.value(), loco.brake());
    p.ls.obj("automaticBrakes").find<Toggle>()->setIsOn(false);
    p.ls.runFrames(1);
    EXPECT_FALSE(loco.automaticBrakes());
    EXPECT_TRUE(brake.enabled());
    // The direction has turned round again: the locomotive now takes its brake from the slider,
    // which still holds what it last followed.
    EXPECT_EQ(loco.brake(), brake.value());
}

TEST(DrivingPanel, GaugeShowsTheThrottlesMagnitudeAfterDrive) {
    Panel p({.level = 1});
    // Drive lowers the slider's maximum to -1 and so pulls its value down with it. The next frame
    // passes -1 to the train, while the gauge shows the size without the sign.
    p.ls.gm->Drivebtn();
    Lines w = p.frame();
    ASSERT_GE(w.size(), 3u);
    EXPECT_EQ(w[1], "train trains1/acceleration=-1");
    EXPECT_EQ(w[2], "fill filimage=1");
    EXPECT_EQ(p.ls.obj("filimage").find<Image>()->fillAmount(), 1);
}

TEST(DrivingPanel, KeyboardDrivingLeavesTheLocomotiveAndGaugeAlone) {
    Panel p({.level = 0});
    p.ls.obj("trains0").find<KeyboardInput>()->keyboardEnabled = true;
    // Read before the slider moves, because the gauge has to keep this value, whatever it is.
    const float gauge = p.ls.obj("filimage").find<Image>()->fillAmount();
    p.ls.slider("accelerationSlider").setValue(0.8f);
    p.ls.slider("maxSpeedSlider").setValue(20);
    EXPECT_EQ(p.frame(), (Lines{}));
    EXPECT_EQ(p.ls.obj("filimage").find<Image>()->fillAmount(), gauge);
    EXPECT_NE(p.ls.loco(0).acceleration(), 0.8f);
}

TEST(DrivingPanel, AutomaticBrakingDisablesTheBrakeSliderWhichFollowsTheLocomotive) {
    Panel p({.level = 0});
    p.ls.obj("automaticBrakes").find<Toggle>()->setIsOn(true);
    // Under automatic braking this 0.9 must not reach the locomotive. It is replaced by the
    // locomotive's own brake.
    p.ls.slider("brakeSlider").setValue(0.9f);
    Lines w = p.frame();
    p.ls.loco(0).setBrake(0.3f);
    // The first frame's writes are dropped. Only this one runs after the locomotive's brake was
    // set to 0.3, so only it can show the slider following.
    w = p.frame();
    ASSERT_GE(w.size(), 3u);
    // Taken from the end, because the speed and throttle writes come first and are not the point
    // here.
    EXPECT_EQ((Lines{w.end() - 3, w.end()}),
              (Lines{"train trains0/automaticBrakes=true", "disable brakeSlider/Slider",
                     "slider-value brakeSlider=0.3"}));
    EXPECT_FALSE(p.ls.slider("brakeSlider").enabled());
    EXPECT_EQ(p.ls.slider("brakeSlider").value(), p.ls.loco(0).brake());
}

TEST(DrivingPanel, AbsentControlsSkipTheirSteps) {
    Panel p({.level = 0, .unset = {"filimage"}});
    p.ls.panel->maxSpeedSlider = nullptr;
    p.ls.panel->brakeSlider = nullptr;
    p.ls.slider("accelerationSlider").setValue(0.4f);
    // Each step goes as far as it can: the throttle is passed on without a gauge to show it, and
    // the braking mode without a brake slider.
    EXPECT_EQ(p.frame(),
              (Lines{"train trains0/acceleration=0.4", "train trains0/automaticBrakes=false"}));
    p.ls.panel->accelerationSlider = nullptr;
    p.ls.panel->automaticBrakes = nullptr;
    EXPECT_EQ(p.frame(), (Lines{}));
    // A control left unset is allowed and passes silently, unlike a train entry that is missing
    // from the panel's list.
    EXPECT_TRUE(p.ls.logs().empty());
}

// --- Buttons -------------------------------------------------------------------

TEST(DrivingPanel, ButtonsWorkTheLocomotiveAndTheCabinDoor) {
    Panel p({.level = 4});
    LocomotiveController& loco = p.ls.loco(4);
    // The state is read first instead of being assumed, since the button flips whatever it finds.
    const bool engine = loco.engineOn();
    p.ls.panel->ToggleEngine();
    p.ls.panel->ToggleLights();
    p.ls.panel->ToggleInternalLights();
    p.ls.panel->ToggleBell();
    p.ls.panel->Honk();
    EXPECT_NE(loco.engineOn(), engine);
    EXPECT_TRUE(loco.lightsOn());
    EXPECT_TRUE(loco.cabinLightsOn());
    EXPECT_TRUE(loco.bellOn());
    auto* door = p.ls.obj("trains4").find<DoorController>();
    p.ls.panel->CabinDoor();
    EXPECT_TRUE(door->isCabinDoorOpen());
    p.ls.panel->CabinDoor();
    EXPECT_FALSE(door->isCabinDoorOpen());
}

TEST(DrivingPanel, ButtonsDoNothingWithoutTheTrainsComponents) {
    // Two entries cover trains 0 and 1, so level 2 finds no train and the panel is left without
    // its components.
    Panel p({.level = 2, .panelTrainEntries = 2});
    ASSERT_EQ(p.ls.panel->locomotive(), nullptr);
    p.ls.mark();
    p.ls.panel->ToggleEngine();
    p.ls.panel->ToggleLights();
    p.ls.panel->ToggleInternalLights();
    p.ls.panel->Honk();
    p.ls.panel->ToggleBell();
    p.ls.panel->CabinDoor();
    // One more frame shows that the per-frame link also writes nothing when there is no
    // locomotive.
    p.ls.runFrames(1);
    // Only the click of the four buttons whose own effect is silent.
    const std::string click = "sound-play BtnSound=BtnSound.wav";
    EXPECT_EQ(p.ls.writes(), (Lines{click, click, click, click}));
}

// --- Emergency brake from a slider ---------------------------------------------

struct BrakeCase {
    float value;
    bool braked;
};

class BrakesSlider : public ::testing::TestWithParam<BrakeCase> {};

TEST_P(BrakesSlider, AppliesBelowHalfAndReleasesFromHalfUp) {
    const BrakeCase& c = GetParam();
    Panel p({.level = 1});
    Slider& s = p.ls.scene->createObject("emergencySlider").add<Slider>();
    s.setValue(c.value);
    // Preset to the opposite of the expected state, so the call has to change something. The mark
    // that follows keeps this write out of the result.
    p.ls.loco(1).setEmergencyBrake(!c.braked);
    p.ls.mark();
    p.ls.panel->BrakesSlider(&s);
    EXPECT_EQ(p.ls.writes(), (Lines{std::string("train trains1/emergencyBrake=") +
                                    (c.braked ? "true" : "false")}));
}

// The limit itself belongs to the releasing side: 0.4999 still brakes and 0.5 already releases.
INSTANTIATE_TEST_SUITE_P(Values, BrakesSlider,
                         ::testing::Values(BrakeCase{0.4999f, true}, BrakeCase{0.5f, false},
                                           BrakeCase{0, true}, BrakeCase{1, false}));

TEST(BrakesSlider, LooksTheControllerUpAfresh) {
    Panel p({.level = 0});
    Slider& s = p.ls.scene->createObject("emergencySlider").add<Slider>();
    // The list entry is swapped after the panel has taken its components, so the two ways of
    // reaching a train now give different ones.
    p.ls.panel->train.items[0] = &p.ls.obj("trains3");
    p.ls.mark();
    p.ls.panel->BrakesSlider(&s);
    EXPECT_EQ(p.ls.writes(), (Lines{"train trains3/emergencyBrake=true"}));
    // The call leaves the stored locomotive as it was, so the per-frame link goes on driving
    // trains0.
    EXPECT_EQ(p.ls.panel->locomotive(), &p.ls.loco(0));
}

TEST(BrakesSlider, MissingTrainEntryIsReported) {
    // A list of one entry has no index 3, so the lookup fails, nothing is braked and the failure
    // is logged once.
    Panel p({.level = 3, .panelTrainEntries = 1});
    Slider& s = p.ls.scene->createObject("emergencySlider").add<Slider>();
    p.ls.mark();
    p.ls.panel->BrakesSlider(&s);
    EXPECT_EQ(p.ls.writes(), (Lines{}));
    ASSERT_EQ(p.ls.logs().size(), 1u);
    EXPECT_NE(p.ls.logs()[0].find("DemoUI_v3.train[3]"), std::string::npos);
}

// --- Chase camera ----------------------------------------------------------------

struct Chase {
    explicit Chase(int level, double fps) : ls({.level = level}) {
        // Set before any frame runs, because the length of a frame decides how far the height
        // eases.
        ls.f.backend.setFps(fps);
        camera = &ls.scene->createObject("chase");
        follow = &camera->add<smoothfollow>();
        for (int i = 0; i < 5; ++i) {
            SceneObject& t = ls.scene->createObject("target" + std::to_string(i));
            // The targets differ only in x, so the camera's x tells which one was used: level 2
            // gives 10 × 3 = 30.
            t.setWorldPosition({10.0f * static_cast<float>(i + 1), 2, -4});
            follow->target.items.push_back(&t);
        }
    }
    LevelScene ls;
    SceneObject* camera;
    smoothfollow* follow;
};

struct ChaseCase {
    double fps;
    float heightDamping;
    float y;  // the camera's height after one frame, from 0 towards 2 + 5
};

class ChaseCamera : public ::testing::TestWithParam<ChaseCase> {};

TEST_P(ChaseCamera, MovesOntoTheTargetEasingTheHeight) {
    const ChaseCase& c = GetParam();
    Chase chase(2, c.fps);
    chase.follow->heightDamping = c.heightDamping;
    // A rotation other than the default, so a camera that turned towards the target or was reset
    // would be noticed.
    chase.camera->setWorldRotation(Quat::fromEuler({0, 90, 0}));
    // Read back from the object, so the exact comparison at the end does not depend on how the
    // angles were converted.
    const Quat rotation = chase.camera->worldRotation();
    chase.ls.mark();
    chase.ls.runFrames(1);
    Lines moves;
    // The level's other objects write in the same frame, so only the camera's own lines are kept.
    for (const std::string& line : chase.ls.writes())
        if (line.find("chase") != std::string::npos) moves.push_back(line);
    char eased[64];
    std::snprintf(eased, sizeof eased, "world-position chase=[30,%g,-4]", c.y);
    // The camera first jumps onto the target and then gets its eased height in a second write. The
    // easing starts from the height before the jump: 0 + 0.4 × 7 = 2.8. Starting from the target's
    // 2 would give 2 + 0.4 × 5 = 4.
    EXPECT_EQ(moves, (Lines{"world-position chase=[30,2,-4]", eased}));
    EXPECT_NEAR(chase.camera->worldPosition().y, c.y, 1e-5);
    EXPECT_EQ(chase.camera->worldRotation(), rotation);
}

INSTANTIATE_TEST_SUITE_P(Rates, ChaseCamera,
                         ::testing::Values(ChaseCase{100, 2,
                                                     2.8f},        // 2 x 0.01 x 20 = 0.4 of the way
                                           ChaseCase{30, 2, 7},    // 1.33, clamped to 1: at once
                                           ChaseCase{100, 10, 7},  // 2, clamped to 1
                                           ChaseCase{100, 0, 0}));  // no easing: the height stays

TEST(ChaseCamera, WithoutATargetForTheLevelStaysWhereItIsAndLogsOnce) {
    Chase chase(4, 100);
    // Drops the last target, so indexes 0 to 3 remain and level 4 has none.
    chase.follow->target.items.resize(4);
    chase.camera->setWorldPosition({1, 2, 3});
    chase.ls.mark();
    chase.ls.runFrames(10);
    EXPECT_EQ(chase.camera->worldPosition(), (Vec3{1, 2, 3}));
    // Ten frames give a single line, so the missing target is not reported again in every frame.
    ASSERT_EQ(chase.ls.logs().size(), 1u);
    EXPECT_NE(chase.ls.logs()[0].find("smoothfollow.target[4]"), std::string::npos);
}

}  // namespace
}  // namespace ts::test
