// The locomotive's speed rule: traction, brakes, resistance and drag; written speeds; the
// disabled controller; automatic braking; buffer stops; trace and sounds of its writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "packages/rail/locomotive_controller.h"
#include "platform/audio/sound_source.h"
#include "rail/rail_rig.h"

namespace ts {
namespace {

using test::RailRig;

// Car 0 is the locomotive, so this is its distance along its track piece; cars behind it have
// smaller values.
double headS(const RailRig& r) {
    return r.train->carLocation(0).s;
}

TEST(LocomotiveSpeed, StoppingDistanceMatchesTheDeceleration) {
    // deceleration is the expected rate in m/s², not an input. The service brake scales with its
    // setting, so 0.5 gives 0.5, while the emergency brake gives 1.3 whatever the service brake is
    // set to.
    const struct {
        const char* name;
        float speed;
        float brake;
        bool emergency;
        double deceleration;
    } cases[] = {
        {"service brake", 20, 1, false, 1.0},
        {"half service brake", 20, 0.5f, false, 0.5},
        {"emergency brake", 20, 0, true, 1.3},
        {"emergency beats a weaker service brake", 20, 1, true, 1.3},
        {"service brake while backing", -20, 1, false, 1.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RailRig r({.distance = 1500});
        r.controller->setBrake(c.brake);
        r.controller->setEmergencyBrake(c.emergency);
        r.controller->setSpeed(c.speed);
        // The cap ends the loop if the train never stops. At 50 frames a second 5000 frames are
        // 100 s; the slowest row, 20 m/s at 0.5 m/s², needs 40 s.
        for (int frame = 0; frame < 5000 && r.controller->speed() != 0; ++frame) r.f.runFrames(1);
        ASSERT_EQ(r.controller->speed(), 0.0f);
        // Distance is v² / 2a: 20 m/s at 1 m/s² takes 400 / 2 = 200 m, and at half brake 400 m.
        // Both fit on either side of the start at 1500, as the line runs from 0 to 3000.
        const double expected = c.speed * c.speed / (2 * c.deceleration);
        EXPECT_NEAR(std::fabs(headS(r) - 1500), expected, 0.02 * expected);
        // The distance above is compared without its sign, so this checks that the train moved the
        // way it was driving.
        EXPECT_EQ(headS(r) > 1500, c.speed > 0);
        // Braking never pushes through zero: the train stands.
        const double stopped = headS(r);
        r.runSeconds(5);
        EXPECT_EQ(r.controller->speed(), 0.0f);
        EXPECT_EQ(headS(r), stopped);
    }
}

TEST(LocomotiveSpeed, TractionResistanceAndTheMaximum) {
    // Full throttle gives 1 m/s², so 5 s from a stand end at 5 m/s, and half reverse at -2.5.
    // Reverse throttle against 3 m/s gives 3 - 5 = -2. A maximum of 36 km/h is 10 m/s, which 20 s
    // of traction would otherwise pass. Rolling resistance takes 0.5 × 4 = 2 m/s off 10, but stops
    // 1 m/s at zero rather than at -1.
    const struct {
        const char* name;
        bool engineOn;
        float throttle;
        float startSpeed;
        float maxSpeedKmh;
        bool emergency;
        float rolling;
        double seconds;
        float expected;
    } cases[] = {
        {"full throttle", true, 1, 0, 200, false, 0, 5, 5},
        {"half reverse throttle", true, -0.5f, 0, 200, false, 0, 5, -2.5f},
        {"engine off coasts", false, 1, 0, 200, false, 0, 5, 0},
        {"capped at the maximum", true, 1, 0, 36, false, 0, 20, 10},
        {"reverse capped too", true, -1, 0, 36, false, 0, 20, -10},
        {"throttle against the motion slows and reverses", true, -1, 3, 200, false, 0, 5, -2},
        {"emergency brake cuts traction", true, 1, 0, 200, true, 0, 5, 0},
        {"rolling resistance while coasting", false, 0, 10, 200, false, 0.5f, 4, 8},
        {"rolling resistance never reverses", false, 0, 1, 200, false, 0.5f, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RailRig r({.distance = 1500});
        LocomotiveController& loco = *r.controller;
        loco.rollingResistance = c.rolling;
        loco.setEngineOn(c.engineOn);
        loco.setAcceleration(c.throttle);
        loco.setMaxSpeed(c.maxSpeedKmh);
        loco.setEmergencyBrake(c.emergency);
        loco.setSpeed(c.startSpeed);
        r.runSeconds(c.seconds);
        EXPECT_NEAR(loco.speed(), c.expected, 0.01);
        // The maximum is set in km/h and the speed is in m/s, hence 3.6; the small margin allows
        // for float rounding.
        EXPECT_LE(std::fabs(loco.speed()), c.maxSpeedKmh / 3.6f + 1e-4f);
    }
}

TEST(LocomotiveSpeed, AWrittenSpeedTakesEffectAtOnce) {
    for (float speed : {15.0f, -7.5f}) {
        RailRig r({.distance = 1500});
        // A second of braking on a standing train must not move it, as the distance below is
        // measured from 1500.
        r.controller->setBrake(1);
        r.runSeconds(1);
        r.controller->setSpeed(speed);
        EXPECT_EQ(r.controller->speed(), speed);
        r.f.runFrames(1);  // one physics step
        // The step starts from the written speed, braked by 1 m/s² over 0.02 s.
        const double expected = (speed - std::copysign(0.01, speed)) * 0.02;
        // Over the step the train runs at the mean speed, half of the 0.02 m/s loss below the
        // written one: (15 - 0.01) × 0.02 = 0.2998 m. copysign makes the loss shrink a backing
        // speed as well: -7.5 becomes -7.49.
        EXPECT_NEAR(headS(r) - 1500, expected, 1e-5) << speed;
    }
}

TEST(LocomotiveSpeed, DragOfTheBodySlowsTheTrain) {
    float speedAfter[2] = {};
    double distanceAfter[2] = {};
    const float drags[2] = {0, 10};
    // The first pass, without drag, is the reference: it must keep 20 m/s and cover 20 m, so
    // whatever the second pass loses comes from the drag.
    for (int i = 0; i < 2; ++i) {
        RailRig r({.distance = 1500});
        r.cars[0]->find<RigidBody>()->setDrag(drags[i]);
        r.controller->setSpeed(20);
        r.runSeconds(1);
        speedAfter[i] = r.controller->speed();
        distanceAfter[i] = headS(r) - 1500;
    }
    EXPECT_FLOAT_EQ(speedAfter[0], 20);
    EXPECT_NEAR(distanceAfter[0], 20, 1e-3);
    // 20 × e^-10 is about 0.0009 m/s, well under the limit. The distance is 20 / 10 × (1 - e^-10),
    // or nearly 2 m, with a margin for the finite physics step.
    EXPECT_LT(speedAfter[1], 0.01f) << "20 m/s × e^-10";
    EXPECT_NEAR(distanceAfter[1], 2.0, 0.05) << "∫ 20 e^(-10 t) dt";
}

TEST(LocomotiveSpeed, AutomaticBrakesHoldTheMaximumSpeed) {
    const struct {
        const char* name;
        float startSpeed;
        float throttle;
        bool automatic;
    } cases[] = {
        {"forwards from above", 30, 1, true},
        {"backing from above", -30, -1, true},
        {"coasting from above", 30, 0, true},
        {"without automatic brakes", 30, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // 35 s at 30 m/s cover 1050 m, so even the unbraked row stays clear of the buffer stops at
        // 0 and 3000.
        RailRig r({.distance = 1500, .wagons = 0});
        LocomotiveController& loco = *r.controller;
        loco.rollingResistance = 0.02f;
        loco.setEngineOn(true);
        loco.setMaxSpeed(72);  // 20 m/s
        loco.setAcceleration(c.throttle);
        loco.setAutomaticBrakes(c.automatic);
        loco.setSpeed(c.startSpeed);
        // After one second the train is still far above 20 m/s, so the automatic brake must be
        // fully on.
        r.runSeconds(1);
        EXPECT_EQ(loco.brake(), c.automatic ? 1.0f : 0.0f) << "the panel reads the brake back";
        // Going from 30 to 20 m/s at about 1 m/s² takes some 10 s; after 15 s in all the speed has
        // settled and the sampling can start.
        r.runSeconds(14);
        float low = std::numeric_limits<float>::max(), high = 0;
        // Samples every frame for 20 s, so a brief swing out of the band is caught too, not just
        // the speed at the end.
        for (int i = 0; i < 20 * 50; ++i) {
            r.f.runFrames(1);
            low = std::min(low, std::fabs(loco.speed()));
            high = std::max(high, std::fabs(loco.speed()));
        }
        if (!c.automatic) {
            // Rolling resistance of 0.02 m/s² takes at most 0.7 m/s off in 35 s, so without the
            // automatic brake the speed stays above 29.
            EXPECT_GT(low, 29.0f);
        } else if (c.throttle != 0) {
            // With traction still on, the speed must hover within 0.6 m/s of the 20 m/s maximum:
            // neither braked far below it nor pushed past it.
            EXPECT_GT(low, 19.4f);
            EXPECT_LT(high, 20.6f);
            EXPECT_LT(loco.brake(), 0.05f) << "released once at the maximum";
        } else {
            EXPECT_LT(high, 20.6f) << "coasting it falls below the maximum, unbraked";
            EXPECT_EQ(loco.brake(), 0.0f);
        }
    }
}

// Five cars stand 20 m apart. With the locomotive at 100 the last one, car 4, is at 20 and meets
// the stop at 0 first, which leaves the locomotive at 80. Both rows would run 200 m in 10 s, far
// more than the 50 m and 20 m they have.
TEST(LocomotiveSpeed, BufferStopStopsTheTrain) {
    const struct {
        const char* name;
        double start;
        float speed;
        std::size_t leadingCar;
        double leadingCarStops;
    } cases[] = {
        {"locomotive leading", 2950, 20, 0, 3000},
        {"wagons leading while backing", 100, -20, 4, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RailRig r({.distance = c.start});
        r.controller->setSpeed(c.speed);
        r.runSeconds(10);
        EXPECT_EQ(r.controller->speed(), 0.0f);
        EXPECT_NEAR(r.train->carLocation(c.leadingCar).s, c.leadingCarStops, 1e-6);
        // Starts at car 1 because each car is compared with the one ahead of it.
        for (std::size_t car = 1; car < r.train->carCount(); ++car)
            EXPECT_NEAR(r.train->carLocation(car - 1).s - r.train->carLocation(car).s, 20, 1e-6)
                << "the train keeps its couplings at the stop";
    }
}

// Every car's placement, to compare bit for bit.
struct Placement {
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    std::vector<TrackLocation> locations;
    // Compares member by member and exactly, so the slightest drift of one car makes two
    // placements differ.
    bool operator==(const Placement&) const = default;
};

// Relies on r.cars and the train numbering the cars alike: index i is the same car in both.
Placement placementOf(const RailRig& r) {
    Placement p;
    for (std::size_t i = 0; i < r.cars.size(); ++i) {
        p.positions.push_back(r.cars[i]->worldPosition());
        p.rotations.push_back(r.cars[i]->worldRotation());
        p.locations.push_back(r.train->carLocation(i));
    }
    return p;
}

// Disabling halts the train: it stands where it was with speed 0, and once
// enabled again it moves off from a stand only under its own traction.
TEST(LocomotiveEnabled, DisabledControllerHaltsTheTrainExactlyWhereItStands) {
    // Each row gives the train another reason to change its speed, so that a force still applied
    // while disabled would show.
    const struct {
        const char* name;
        bool engineOn;
        float throttle;
        float speed;
        bool emergency;
        bool automatic;
        float drag;
    } cases[] = {
        {"full throttle", true, 1, 0, false, false, 0},
        {"coasting", false, 0, 10, false, false, 0},
        {"backing under the emergency brake", true, -1, -10, true, false, 0},
        {"over the maximum with automatic brakes", true, 1, 30, false, true, 0},
        {"with drag", true, 1, 10, false, false, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RailRig r({.track = test::junctionLine, .piece = "main", .distance = 950});
        LocomotiveController& loco = *r.controller;
        r.cars[0]->find<RigidBody>()->setDrag(c.drag);
        loco.setEngineOn(c.engineOn);
        loco.setAcceleration(c.throttle);
        loco.setEmergencyBrake(c.emergency);
        loco.setAutomaticBrakes(c.automatic);
        loco.setSpeed(c.speed);
        // Long enough to get moving from a stand, short enough that no row has stopped: under the
        // emergency brake -10 only falls to about -9.7. The assertion below makes sure there is a
        // motion to halt.
        r.runSeconds(0.2);
        ASSERT_NE(loco.speed(), 0);
        loco.setEnabled(false);
        const Placement held = placementOf(r);
        EXPECT_EQ(loco.speed(), 0) << "a halted train stands";
        // Over 30 s even a tiny leftover speed would add up to a visible shift.
        r.runSeconds(30);
        EXPECT_TRUE(placementOf(r) == held);
        EXPECT_EQ(loco.speed(), 0);
        loco.setEnabled(true);
        r.runSeconds(0.2);
        // The coasting row has no engine, and in the emergency row the brake cuts traction, so
        // those two must stay put; the other three pull away.
        const bool pulls = c.engineOn && c.throttle != 0 && !c.emergency;
        EXPECT_EQ(!(placementOf(r) == held), pulls) << "only traction moves it off";
        // Traction alone can add at most its acceleration × 0.2 s, far less than the 10 or 30 m/s
        // of some rows, so a speed kept over the halt would fail here.
        EXPECT_LE(std::fabs(loco.speed()), loco.tractionAcceleration * 0.2f + 1e-4f)
            << "from a stand, not from the speed it had";
    }
}

TEST(LocomotiveEnabled, EnablingResumesFromTheStoredValues) {
    RailRig r({});
    LocomotiveController& loco = *r.controller;
    loco.setEnabled(false);
    // Writes to a disabled controller are stored but move nothing: the head is still at its start
    // of 1000 after 5 s.
    loco.setSpeed(10);
    loco.setEngineOn(true);
    loco.setAcceleration(1);
    r.runSeconds(5);
    EXPECT_EQ(headS(r), 1000);
    loco.setEnabled(true);
    r.runSeconds(2);
    // The stored 10 m/s plus 2 s at 1 m/s² make 12. The distance is 10 × 2 + 1 × 2² / 2 = 22 m,
    // which shows that the disabled seconds are not made up for.
    EXPECT_NEAR(loco.speed(), 12, 1e-3);
    EXPECT_NEAR(headS(r), 1000 + 22, 1e-2);
}

TEST(LocomotiveWrites, EachWriteIsRecordedAsATrainControlEvent) {
    RailRig r({});
    LocomotiveController& loco = *r.controller;
    // The rows share one locomotive and run in order: the engine toggle expects false because the
    // rows before it switched the engine on. value is what gets recorded after clamping, so a
    // maximum of -5 becomes 0, a throttle of 2 becomes 1 and a brake of -1 becomes 0. Its type
    // counts too, since variants holding different types are unequal: hence 80.0 and not 80.
    const struct {
        const char* name;
        std::function<void()> write;
        const char* object;
        TraceValue value;
    } cases[] = {
        {"engine on", [&] { loco.setEngineOn(true); }, "Loco/engineOn", true},
        {"engine on again", [&] { loco.setEngineOn(true); }, "Loco/engineOn", true},
        {"toggle engine", [&] { loco.toggleEngine(); }, "Loco/engineOn", false},
        {"emergency", [&] { loco.setEmergencyBrake(true); }, "Loco/emergencyBrake", true},
        {"speed", [&] { loco.setSpeed(12.5f); }, "Loco/speed", 12.5},
        {"max speed", [&] { loco.setMaxSpeed(80); }, "Loco/maxSpeed", 80.0},
        {"max speed floor", [&] { loco.setMaxSpeed(-5); }, "Loco/maxSpeed", 0.0},
        {"throttle clamped", [&] { loco.setAcceleration(2); }, "Loco/acceleration", 1.0},
        {"brake clamped", [&] { loco.setBrake(-1); }, "Loco/brake", 0.0},
        {"automatic", [&] { loco.setAutomaticBrakes(true); }, "Loco/automaticBrakes", true},
        {"lights", [&] { loco.toggleLights(); }, "Loco/lights", true},
        {"cabin lights", [&] { loco.toggleInternalLights(); }, "Loco/cabinLights", true},
        {"bell", [&] { loco.toggleBell(); }, "Loco/bell", true},
        {"horn", [&] { loco.honk(); }, "Loco/horn", TraceValue{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Counting before and after shows that a write gives exactly one event, even when it
        // repeats the value already set.
        const std::size_t before = r.f.eventsOf(TraceKind::TrainControl).size();
        c.write();
        const auto events = r.f.eventsOf(TraceKind::TrainControl);
        ASSERT_EQ(events.size(), before + 1);
        EXPECT_EQ(events.back().object, c.object);
        EXPECT_EQ(events.back().value, c.value);
    }
    // The clamped values must be in force as well as in the trace.
    EXPECT_EQ(loco.maxSpeed(), 0.0f);
    EXPECT_EQ(loco.acceleration(), 1.0f);

    // A value that is not a number is refused with a log line, and nothing changes.
    const std::size_t before = r.f.eventsOf(TraceKind::TrainControl).size();
    const std::size_t logged = r.f.logLines().size();
    // NaN compares false with everything, so a plain range check could let it through, and every
    // speed and position computed from it would be NaN too.
    loco.setSpeed(std::numeric_limits<float>::quiet_NaN());
    loco.setBrake(std::numeric_limits<float>::infinity());
    EXPECT_EQ(r.f.eventsOf(TraceKind::TrainControl).size(), before);
    // Still the speed from the table although the maximum is now 0, because no frame has run since
    // to apply that limit.
    EXPECT_EQ(loco.speed(), 12.5f);
    EXPECT_EQ(r.f.logLines().size(), logged + 2);
}

TEST(LocomotiveWrites, SoundsAndLightObjectsFollowTheControls) {
    // Filled by the extra callback while the rig is being built, which is why they are declared
    // before it and captured by reference.
    SoundSource *engine = nullptr, *horn = nullptr, *bell = nullptr, *brakes = nullptr;
    SceneObject* headlights = nullptr;
    RailRig r({.extra = [&](Scene& s, RailRig& rig) {
        auto sound = [&](const char* name) {
            SoundSource& source = s.createObject(name).add<SoundSource>();
            source.clip = name;
            return &source;
        };
        LocomotiveController& loco = *rig.controller;
        loco.engineSound = engine = sound("engine");
        loco.hornSound = horn = sound("horn");
        loco.bellSound = bell = sound("bell");
        loco.brakeSound = brakes = sound("brakes");
        loco.headlightObject = headlights = &s.createObject("Headlights");
        // Starts inactive, so that the toggle below has a visible effect.
        headlights->setActive(false);
    }});
    LocomotiveController& loco = *r.controller;
    loco.setEngineOn(true);
    EXPECT_TRUE(engine->isPlaying());
    loco.honk();
    EXPECT_TRUE(horn->isPlaying());
    // The bell is a toggle: the first call starts its sound and the second stops it, unlike the
    // horn, which is only sounded.
    loco.toggleBell();
    EXPECT_TRUE(bell->isPlaying());
    loco.toggleBell();
    EXPECT_FALSE(bell->isPlaying());
    loco.toggleLights();
    EXPECT_TRUE(headlights->activeSelf());
    loco.setSpeed(20);
    loco.setEmergencyBrake(true);
    // From 20 m/s at 1.3 m/s² the stop takes about 15.4 s, so 20 s are enough.
    r.runSeconds(20);
    EXPECT_EQ(loco.speed(), 0.0f);
    EXPECT_FALSE(brakes->isPlaying()) << "the route events play the brake sound, not braking";
    // The engine has been on since the start of the test, so this toggle switches it off and its
    // sound must stop.
    loco.toggleEngine();
    EXPECT_FALSE(engine->isPlaying());
}

}  // namespace
}  // namespace ts
