#pragma once
// The locomotive component of a train: it drives its train along the track
// from its engine flag, emergency brake, throttle, brake and speed values.
//
// Units: inside, metres and seconds (speed() in m/s, signed: positive moves
// the train towards its facing). Where the player sees a speed, km/h: the
// maximum speed is set in km/h because the panel passes a slider's value.
//
// Each physics step: traction throttle × tractionAcceleration the way the
// throttle points while the engine is on (none beyond the maximum speed, none
// under the emergency brake); then the service brake (brake × serviceDeceleration,
// or the emergency deceleration when that is more) and the rolling resistance
// take speed off towards zero without passing through it; then the drag of the
// object's RigidBody slows it exponentially (dv/dt = -drag × v). The Train on
// the same object is moved by the mean speed of the step; at a buffer stop the
// speed becomes 0. With automatic brakes the brake value is set every step from
// the excess over the maximum speed: 0 at or below it, 1 from 1 m/s above it.
//
// Disabling the component halts the train: it stands exactly where it was and
// its speed becomes 0 (a halted train stands, and every gauge says so); while
// disabled it is not moved at all, whatever the flags hold. Enabling resumes
// from the stored flags, so a released train moves off from a stand under its
// own traction. Every write of the game is recorded in the trace as a
// train-control event ("<train>/engineOn" and so on).
#include "platform/audio/sound_source.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"
#include "platform/trace/trace.h"

namespace ts {

class Train;

class LocomotiveController final : public Component {
  public:
    static constexpr const char* kindName = "LocomotiveController";
    static void describe(KindBuilder<LocomotiveController>& k);

    // Figures of a passenger train (content may change them).
    float tractionAcceleration = 1.0f;   // m/s² at full throttle
    float serviceDeceleration = 1.0f;    // m/s² at full service brake
    float emergencyDeceleration = 1.3f;  // m/s²
    float rollingResistance = 0.02f;     // m/s² while coasting

    bool engineOn() const { return engineOn_; }
    void setEngineOn(bool on);
    bool emergencyBrake() const { return emergencyBrake_; }
    void setEmergencyBrake(bool on);
    // Current speed, m/s; a write becomes the current speed at once.
    float speed() const { return speed_; }
    void setSpeed(float metresPerSecond);

    // Maximum speed in km/h.
    float maxSpeed() const { return maxSpeedKmh_; }
    void setMaxSpeed(float kmh);
    // Throttle command -1..1; its sign is the direction of travel relative to the facing.
    float acceleration() const { return throttle_; }
    void setAcceleration(float throttle);
    // Service brake 0..1.
    float brake() const { return brake_; }
    void setBrake(float amount);
    // While on, the controller sets its own brake value to hold the maximum speed.
    bool automaticBrakes() const { return automaticBrakes_; }
    void setAutomaticBrakes(bool on);

    void toggleEngine();
    void toggleLights();
    void toggleInternalLights();
    void honk();
    void toggleBell();
    bool lightsOn() const { return lights_; }
    bool cabinLightsOn() const { return cabinLights_; }
    bool bellOn() const { return bell_; }

    // The brake sound source that route events play and stop.
    Ref<SoundSource> brakeSound;
    Ref<SoundSource> engineSound;
    Ref<SoundSource> hornSound;
    Ref<SoundSource> bellSound;
    // Objects switched on and off with the lights and the cabin lights (may be unset).
    Ref<SceneObject> headlightObject;
    Ref<SceneObject> cabinLightObject;

    // The train this locomotive drives (on the same object), or null.
    Train* train() const;

    // Starts the engine sound when the engine is on from the start.
    void startStep() override;
    // Halts the train: its speed becomes 0.
    void disableStep() override;
    void physicsStep() override;

  private:
    void traceWrite(const char* field, TraceValue value);
    void recordWrite(const char* field, TraceValue value);
    // False, after a log line, for a value that is not a finite number.
    bool acceptNumber(const char* field, float value);
    // Plays the engine sound while the engine is on, stops it otherwise.
    void followEngineSound();
    bool engineOn_ = false;
    bool emergencyBrake_ = false;
    float speed_ = 0;
    float maxSpeedKmh_ = 60;
    float throttle_ = 0;
    float brake_ = 0;
    bool automaticBrakes_ = false;
    bool lights_ = false;
    bool cabinLights_ = false;
    bool bell_ = false;
};

}  // namespace ts
