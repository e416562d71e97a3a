/*
 * Integrates a train's speed in each physics step and moves the Train on the same object by the
 * distance that results. The setters and toggles only store commands, after checking the numeric
 * ones, so the train's motion does not respond until physicsStep next reads the stored values;
 * sounds and light objects respond at once. Writes are traced with the value that is stored, after
 * any clamping. In automatic braking physicsStep is itself a writer of the brake value, so that
 * value is shared between the player's commands and the controller.
 */
#include "packages/rail/locomotive_controller.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "packages/rail/train.h"
#include "platform/engine/engine.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace ts {

namespace {

// The default maximum of 60 km/h becomes about 16.67 m/s.
constexpr double kMetresPerSecondPerKmh = 1.0 / 3.6;
// Automatic braking: no brake at or below the maximum speed, full brake this far above it.
constexpr double kAutomaticBrakeBand = 1.0;  // m/s

// Takes `amount` off the magnitude of `v`, never passing through zero.
double towardZero(double v, double amount) {
    // The inner bound is what stops a brake from reversing the train: 0.01 m/s less 0.02 gives 0,
    // not -0.01. This holds for an amount that is not negative.
    if (v > 0) return std::max(0.0, v - amount);
    if (v < 0) return std::min(0.0, v + amount);
    return 0;
}

}  // namespace

void LocomotiveController::describe(KindBuilder<LocomotiveController>& k) {
    using L = LocomotiveController;
    // Two field names differ from what they hold: "acceleration" is the throttle command from -1
    // to 1, not a figure in m/s², and "speed" is in m/s while "maxSpeed" is in km/h.
    k.field("tractionAcceleration", &L::tractionAcceleration)
        .field("serviceDeceleration", &L::serviceDeceleration)
        .field("emergencyDeceleration", &L::emergencyDeceleration)
        .field("rollingResistance", &L::rollingResistance)
        .field("engineOn", &L::engineOn_)
        .field("emergencyBrake", &L::emergencyBrake_)
        .field("speed", &L::speed_)
        .field("maxSpeed", &L::maxSpeedKmh_)
        .field("acceleration", &L::throttle_)
        .field("brake", &L::brake_)
        .field("automaticBrakes", &L::automaticBrakes_)
        .field("lights", &L::lights_)
        .field("cabinLights", &L::cabinLights_)
        .field("bell", &L::bell_)
        .field("brakeSound", &L::brakeSound)
        .field("engineSound", &L::engineSound)
        .field("hornSound", &L::hornSound)
        .field("bellSound", &L::bellSound)
        .field("headlightObject", &L::headlightObject)
        .field("cabinLightObject", &L::cabinLightObject)
        .operation("setEngineOn", &L::setEngineOn)
        .operation("setEmergencyBrake", &L::setEmergencyBrake)
        .operation("setSpeed", &L::setSpeed)
        .operation("setMaxSpeed", &L::setMaxSpeed)
        .operation("setAcceleration", &L::setAcceleration)
        .operation("setBrake", &L::setBrake)
        .operation("setAutomaticBrakes", &L::setAutomaticBrakes)
        .operation("toggleEngine", &L::toggleEngine)
        .operation("toggleLights", &L::toggleLights)
        .operation("toggleInternalLights", &L::toggleInternalLights)
        .operation("honk", &L::honk)
        .operation("toggleBell", &L::toggleBell);
}

// Inline: without a trace a write costs one test (every caller is in this file).
inline void LocomotiveController::traceWrite(const char* field, TraceValue value) {
    if (object().scene().tracing()) recordWrite(field, std::move(value));
}

void LocomotiveController::recordWrite(const char* field, TraceValue value) {
    scene().record(TraceKind::TrainControl, object().name() + "/" + field, std::move(value));
}

// The numeric setters call this before they clamp, because std::clamp and std::max hand a NaN
// through unchanged and it would then reach physicsStep.
bool LocomotiveController::acceptNumber(const char* field, float value) {
    if (std::isfinite(value)) return true;
    log("LocomotiveController \"" + object().name() + "\": " + field +
        ": ignored a value that is not a finite number");
    return false;
}

void LocomotiveController::setEngineOn(bool on) {
    traceWrite("engineOn", on);
    engineOn_ = on;
    followEngineSound();
}

// Acts only when the sound and the flag disagree, so repeating setEngineOn(true) does not restart
// a sound that is already playing.
void LocomotiveController::followEngineSound() {
    SoundSource* sound = engineSound.get();
    if (!sound) return;
    if (engineOn_ && !sound->isPlaying()) sound->play();
    if (!engineOn_ && sound->isPlaying()) sound->stop();
}

void LocomotiveController::setEmergencyBrake(bool on) {
    traceWrite("emergencyBrake", on);
    emergencyBrake_ = on;
}

void LocomotiveController::setSpeed(float metresPerSecond) {
    if (!acceptNumber("speed", metresPerSecond)) return;
    traceWrite("speed", static_cast<double>(metresPerSecond));
    // The maximum speed is not applied here. A speed above it is kept, and physicsStep then adds
    // no traction in that direction while brakes, resistance and drag bring it down.
    speed_ = metresPerSecond;
}

void LocomotiveController::setMaxSpeed(float kmh) {
    if (!acceptNumber("maxSpeed", kmh)) return;
    // Zero is a usable limit: a standing train then gets no traction, since physicsStep asks for a
    // speed below the maximum.
    kmh = std::max(kmh, 0.0f);
    traceWrite("maxSpeed", static_cast<double>(kmh));
    maxSpeedKmh_ = kmh;
}

void LocomotiveController::setAcceleration(float throttle) {
    if (!acceptNumber("acceleration", throttle)) return;
    throttle = std::clamp(throttle, -1.0f, 1.0f);
    traceWrite("acceleration", static_cast<double>(throttle));
    throttle_ = throttle;
}

void LocomotiveController::setBrake(float amount) {
    if (!acceptNumber("brake", amount)) return;
    amount = std::clamp(amount, 0.0f, 1.0f);
    traceWrite("brake", static_cast<double>(amount));
    // With automatic brakes on, this lasts only until physicsStep next computes the brake value
    // for a placed train.
    brake_ = amount;
}

void LocomotiveController::setAutomaticBrakes(bool on) {
    traceWrite("automaticBrakes", on);
    // Switching off does not release the brake: brake_ keeps the last computed value until
    // something writes it again.
    automaticBrakes_ = on;
}

void LocomotiveController::toggleEngine() {
    setEngineOn(!engineOn_);
}

void LocomotiveController::toggleLights() {
    // Flipped before tracing so that the trace shows the new state.
    lights_ = !lights_;
    traceWrite("lights", lights_);
    if (headlightObject) headlightObject->setActive(lights_);
}

void LocomotiveController::toggleInternalLights() {
    cabinLights_ = !cabinLights_;
    traceWrite("cabinLights", cabinLights_);
    if (cabinLightObject) cabinLightObject->setActive(cabinLights_);
}

void LocomotiveController::honk() {
    // Traced before the sound is looked up, so the command is recorded even when no horn can play.
    traceWrite("horn", {});
    if (SoundSource* horn = need(hornSound)) horn->play();
}

void LocomotiveController::toggleBell() {
    bell_ = !bell_;
    traceWrite("bell", bell_);
    if (SoundSource* sound = need(bellSound)) {
        if (bell_) {
            sound->play();
        } else {
            sound->stop();
        }
    }
}

Train* LocomotiveController::train() const {
    return object().find<Train>();
}

void LocomotiveController::startStep() {
    followEngineSound();
}

void LocomotiveController::disableStep() {
    // The locomotive's own reaction, like the speed a physics step integrates:
    // not a write of the game, so not recorded.
    speed_ = 0;
}

void LocomotiveController::physicsStep() {
    Train* t = train();
    // Without a placed train the step changes nothing: speed and brake keep their values.
    if (!t || !t->placed()) return;
    const double dt = engine().frameTime();
    const double maxSpeed = maxSpeedKmh_ * kMetresPerSecondPerKmh;
    const double before = speed_;
    double v = before;

    // Uses the magnitude, so reversing is limited too, and the speed before this step's traction.
    // At a maximum of 16.67 m/s, 17.17 m/s gives a brake of 0.5.
    if (automaticBrakes_)
        brake_ = static_cast<float>(
            std::clamp((std::fabs(v) - maxSpeed) / kAutomaticBrakeBand, 0.0, 1.0));

    // Traction pulls the way the throttle points; it stops adding speed at the maximum, and the
    // emergency brake cuts it.
    if (engineOn_ && !emergencyBrake_ && throttle_ != 0) {
        const double pull = throttle_ * tractionAcceleration * dt;
        // Traction against the motion is not subject to the maximum, so a reversed throttle still
        // slows a train that is too fast. A standing train counts as speeding up either way.
        const bool speedingUp = v == 0 || (pull > 0) == (v > 0);
        if (!speedingUp) {
            v += pull;
        } else if (std::fabs(v) < maxSpeed) {
            // Near the limit the last pull is cut short: 16.66 + 0.02 would pass 16.67, so the
            // speed lands on the maximum.
            v = std::clamp(v + pull, -maxSpeed, maxSpeed);
        }
    }

    double braking = brake_ * serviceDeceleration;
    if (emergencyBrake_) braking = std::max(braking, double{emergencyDeceleration});
    // The larger brake counts, not the sum. With the defaults and both brakes full, 1.3 + 0.02
    // m/s² over a 0.02 s step takes off 0.0264 m/s. A negative rolling resistance counts as 0, so
    // it cannot offset the brakes.
    v = towardZero(v, (braking + std::max(rollingResistance, 0.0f)) * dt);

    // The exponential factor stays positive for any step length, so drag cannot turn the train
    // round.
    if (const RigidBody* body = object().find<RigidBody>(); body && body->drag() > 0)
        v *= std::exp(-double{body->drag()} * dt);

    // Stored before the move so that the reset at a buffer stop has the last word.
    speed_ = static_cast<float>(v);
    // The mean speed over the step: exact for constant acceleration.
    const TrackMove moved = t->move(0.5 * (before + v) * dt);
    if (moved.hitEnd) speed_ = 0;
}

}  // namespace ts
