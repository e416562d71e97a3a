#pragma once
// A component: game logic attached to a scene object. The engine calls its
// steps in this order and under these rules:
//   - wake-up step: once, when its scene is loaded with its object active, or
//     when its object is first activated, whether or not the component itself
//     is enabled; before any start step of that load;
//   - enable step / disable step: each time it becomes enabled in the
//     hierarchy (enabled itself and its object active) or stops being so,
//     including when its scene is unloaded;
//   - start step: once, before its first physics, frame or late step (for a
//     component that is not enabled at load: after it first becomes enabled);
//   - physics step: every fixed-rate physics step; trigger entry: when a body
//     starts to overlap a trigger volume during a physics step;
//   - frame step: every frame; late step: every frame after all frame steps.
// Components that are not enabled in the hierarchy get no steps.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "platform/scene/ref.h"
#include "platform/time/timed_sequence.h"

namespace ts {

class SceneObject;
class Scene;
class Engine;
class BoxCollider;
struct KindInfo;
struct OperationInfo;

enum StepMask : std::uint8_t {
    kFrameStep = 1,
    kPhysicsStep = 2,
    kLateStep = 4,
};

class Component {
  public:
    Component();
    virtual ~Component();
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

    SceneObject& object() const { return *object_; }
    Scene& scene() const;
    Engine& engine() const;
    const KindInfo& kind() const { return *kind_; }
    // The kind's key (KindInfo::key), kept here so that a lookup reads no KindInfo.
    const void* kindKey() const { return kindKey_; }
    std::string_view kindName() const;

    bool enabled() const { return enabled_; }
    // Enables or disables this component (recorded in the trace even when unchanged).
    void setEnabled(bool on);
    // Enabled itself, its object active in the hierarchy, and not destroyed.
    bool enabledInHierarchy() const { return live_; }

    // The steps. Each has an empty default; the engine only schedules the frame,
    // physics and late steps of kinds that override them.
    virtual void wakeUpStep() {}
    virtual void startStep() {}
    virtual void enableStep() {}
    virtual void disableStep() {}
    virtual void frameStep() {}
    virtual void physicsStep() {}
    virtual void lateStep() {}
    // Called on the components of a body that entered the trigger volume `volume`,
    // and on the components of the volume with the body's collider.
    virtual void triggerEntry(BoxCollider& other) { (void)other; }

    // Timed sequences of this component, by registered name.
    void startSequence(std::string_view name);
    void stopSequence(std::string_view name);
    // Runs the registered operation `operation` of this component once after
    // `delay` seconds of scaled time. Never cancelled; ends with the scene.
    void callLater(std::string_view operation, double delay);
    // Invokes a registered operation by name; false when there is none.
    bool invoke(std::string_view operation);

    // The scene's field writes that the game logic makes; each skips, with one
    // log line naming the field, when the scene left the reference unset.
    template <class T>
    T* need(const Ref<T>& ref) const {
        if (!ref.ptr) reportMissing(ref.field, -1);
        return ref.ptr;
    }
    template <class T>
    T* need(const RefList<T>& list, long long index) const {
        T* p = list.at(index);
        if (!p) reportMissing(list.field, index);
        return p;
    }
    // Activates or deactivates an object; does nothing for null.
    static void activate(SceneObject* object);
    static void deactivate(SceneObject* object);
    static void setActive(SceneObject* object, bool on);

    // Token whose expiry tells a Weak reference that this component has ended.
    std::weak_ptr<const void> lifeToken() const { return life_; }

    // Engine bookkeeping.
    std::uint8_t stepMask() const { return stepMask_; }

  protected:
    // Writes one diagnostic line.
    void log(std::string_view line) const;

  private:
    friend class SceneObject;
    friend class Scene;
    void reportMissing(const char* field, long long index) const;
    void refreshLive();

    SceneObject* object_ = nullptr;
    const KindInfo* kind_ = nullptr;
    const void* kindKey_ = nullptr;
    std::shared_ptr<const int> life_;
    bool enabled_ = true;
    bool live_ = false;
    bool woken_ = false;
    bool started_ = false;
    bool pendingStart_ = false;
    std::uint8_t stepMask_ = 0;
    std::int32_t slot_[3] = {-1, -1, -1};  // positions in the scene's step lists
};

// True when the reference is set and its object has not been destroyed.
bool isAlive(const SceneObject* object);
bool isAlive(const Component* component);

}  // namespace ts
