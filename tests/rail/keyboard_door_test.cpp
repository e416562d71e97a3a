// Keyboard driving of the locomotive and the cabin door.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/rail/door_controller.h"
#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "platform/animation/animation_controller.h"
#include "platform/audio/sound_source.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// A cab: locomotive controller, keyboard input, door with its animation, a horn.
struct Cab {
    // The fixture holds the scene; the pointers below are filled while it loads, own nothing and
    // are valid only as long as f keeps that scene.
    test::EngineFixture f;
    LocomotiveController* loco = nullptr;
    KeyboardInput* input = nullptr;
    DoorController* door = nullptr;
    AnimationController* doorAnimation = nullptr;
    SoundSource* horn = nullptr;

    Cab() {
        f.loadScene("Cab", [this](Scene& s) {
            SceneObject& cab = s.createObject("Loco");
            loco = &cab.add<LocomotiveController>();
            input = &cab.add<KeyboardInput>();
            input->keyboardEnabled = true;
            door = &cab.add<DoorController>();
            SceneObject& doorObject = s.createObject("Door");
            doorAnimation = &doorObject.add<AnimationController>();
            // Starts disabled, so that an enabled animation later can only come from the door
            // being opened.
            doorAnimation->setEnabled(false);
            door->doorAnimation = doorAnimation;
            horn = &s.createObject("Horn").add<SoundSource>();
            loco->hornSound = horn;
        });
    }

    // "+W" presses W, "-W" releases it.
    void keys(const std::vector<std::string>& strokes) {
        for (const std::string& k : strokes) {
            // The first character is the direction and the rest the key name: "+Space" becomes
            // keyDown("Space"). Any other first character counts as a release. A stroke must not
            // be empty, as substr(1) would throw.
            if (k[0] == '+') {
                input->keyDown(k.substr(1));
            } else {
                input->keyUp(k.substr(1));
            }
        }
    }
};

TEST(KeyboardInput, KeysDriveTheLocomotive) {
    // The defaults describe an untouched cab, so a row names only what its strokes change. One
    // press of Up adds 10 to the maximum: 60 becomes 80 after two presses with a release between,
    // but 70 when the second press comes while the key is still held.
    const struct {
        const char* name;
        std::vector<std::string> strokes;
        float throttle = 0, brake = 0, maxSpeed = 60;
        bool engine = false, lights = false, cabinLights = false, bell = false, door = false;
        bool horn = false;
    } cases[] = {
        {.name = "forward held", .strokes = {"+W"}, .throttle = 1},
        {.name = "forward released", .strokes = {"+W", "-W"}},
        {.name = "reverse, any case", .strokes = {"+s"}, .throttle = -1},
        {.name = "reverse still held", .strokes = {"+S", "+W", "-W"}, .throttle = -1},
        {.name = "brakes held", .strokes = {"+Space"}, .brake = 1},
        {.name = "brakes released", .strokes = {"+Space", "-Space"}},
        {.name = "speed up twice", .strokes = {"+Up", "-Up", "+Up", "-Up"}, .maxSpeed = 80},
        {.name = "held key repeats nothing", .strokes = {"+Up", "+Up"}, .maxSpeed = 70},
        {.name = "speed down", .strokes = {"+Down"}, .maxSpeed = 50},
        {.name = "engine", .strokes = {"+E"}, .engine = true},
        {.name = "engine twice", .strokes = {"+E", "-E", "+E"}},
        {.name = "lights", .strokes = {"+L"}, .lights = true},
        {.name = "cabin lights", .strokes = {"+K"}, .cabinLights = true},
        {.name = "bell", .strokes = {"+B", "-B", "+B", "-B", "+B"}, .bell = true},
        {.name = "horn", .strokes = {"+H"}, .horn = true},
        {.name = "door", .strokes = {"+O"}, .door = true},
        {.name = "door twice", .strokes = {"+O", "-O", "+O"}},
        {.name = "unknown key", .strokes = {"+Q", "-Q"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new cab for each row, because engine, lights, bell and door are toggles and would
        // carry their state into the next one.
        Cab cab;
        cab.keys(c.strokes);
        EXPECT_EQ(cab.loco->acceleration(), c.throttle);
        EXPECT_EQ(cab.loco->brake(), c.brake);
        EXPECT_EQ(cab.loco->maxSpeed(), c.maxSpeed);
        EXPECT_EQ(cab.loco->engineOn(), c.engine);
        EXPECT_EQ(cab.loco->lightsOn(), c.lights);
        EXPECT_EQ(cab.loco->cabinLightsOn(), c.cabinLights);
        EXPECT_EQ(cab.loco->bellOn(), c.bell);
        EXPECT_EQ(cab.door->isCabinDoorOpen(), c.door);
        // Door flag and animation are checked against the same column, so they cannot drift apart
        // unnoticed.
        EXPECT_EQ(cab.doorAnimation->enabled(), c.door) << "the animation plays while open";
        EXPECT_EQ(cab.horn->isPlaying(), c.horn);
    }
}

TEST(KeyboardInput, NothingWhileKeyboardDrivingIsOff) {
    Cab cab;
    cab.input->keyboardEnabled = false;
    cab.keys({"+W", "+E", "+Up", "+O", "+Space"});
    EXPECT_EQ(cab.loco->acceleration(), 0.0f);
    EXPECT_FALSE(cab.loco->engineOn());
    EXPECT_EQ(cab.loco->maxSpeed(), 60.0f);
    EXPECT_FALSE(cab.door->isCabinDoorOpen());
    // Not even a write that leaves a value unchanged may happen, since each write would show up as
    // an event.
    EXPECT_TRUE(cab.f.eventsOf(TraceKind::TrainControl).empty());

    // Keys set in the settings are the ones that count.
    cab.input->keyboardEnabled = true;
    // Up now serves both as forward and as speedUp, so a single press has to do both: full
    // throttle and 60 + 10 = 70.
    cab.input->keys.forward = "Up";
    // The releases come first so that +Up is a fresh press, whether or not the disabled input
    // remembered the earlier one.
    cab.keys({"-W", "-E", "-Up", "-O", "-Space", "+Up"});
    EXPECT_EQ(cab.loco->acceleration(), 1.0f);
    EXPECT_EQ(cab.loco->maxSpeed(), 70.0f) << "speedUp is Up too";
}

TEST(DoorController, OpeningPlaysTheDoorAnimationAndIsRecorded) {
    Cab cab;
    cab.door->openCabinDoor();
    EXPECT_TRUE(cab.doorAnimation->enabled());
    // Opening an open door is recorded again: two openings and one closing give the three events
    // below, with true, true and false.
    cab.door->openCabinDoor();
    cab.door->closeCabinDoor();
    EXPECT_FALSE(cab.doorAnimation->enabled());
    const auto events = cab.f.eventsOf(TraceKind::TrainControl);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].object, "Loco/cabinRightDoor");
    EXPECT_EQ(events[1].value, TraceValue{true});
    EXPECT_EQ(events[2].value, TraceValue{false});

    // The door is closed at this point, so the toggle has to open it, now without an animation to
    // enable.
    cab.door->doorAnimation = nullptr;  // a door without animation still opens
    cab.door->toggleCabinDoor();
    EXPECT_TRUE(cab.door->isCabinDoorOpen());
}

}  // namespace
}  // namespace ts
