#pragma once
// A loaded scene: its objects, the step lists of its components, its timed
// sequences and delayed calls, its physics world and its rendering settings.
// Everything in it ends with it.
#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/physics/physics_world.h"
#include "platform/scene/scene_object.h"
#include "platform/time/scheduler.h"
#include "platform/trace/trace.h"

namespace ts {

class Engine;

class Scene {
  public:
    Scene(Engine& engine, std::string name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Engine& engine() const { return *engine_; }
    const std::string& name() const { return name_; }
    int buildIndex() const { return buildIndex_; }
    // Scaled time at which the scene began.
    double startTime() const { return startTime_; }

    // Creates an object (active), appended as the last child of `parent` or as a root.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    // The first object of that name in hierarchy order (destroyed ones excluded).
    SceneObject* findObject(std::string_view name) const;
    // Changes whenever findObject could answer differently: an object created, destroyed,
    // renamed or moved to another parent. Callers keep an answer while it stays.
    std::uint64_t structureVersion() const { return structure_; }
    const std::vector<SceneObject*>& roots() const { return roots_; }
    // Every object ever created in the scene, destroyed ones included, in creation order.
    const std::vector<std::unique_ptr<SceneObject>>& allObjects() const { return objects_; }
    // Copies the template object and its subtree, with its components and their
    // field values, at the template's own world placement and without a parent.
    // References inside the subtree point to the copies.
    SceneObject& copyObject(const SceneObject& original);

    const std::string& skyMaterial() const { return sky_; }
    void setSkyMaterial(std::string material);

    // The levels the scene's content declares, one per level index in the
    // order their files were included, each as the registry's level reader
    // made it (KindRegistry::setLevelReader); empty for a scene without levels.
    const std::vector<std::any>& levels() const { return levels_; }
    void setLevels(std::vector<std::any> levels) { levels_ = std::move(levels); }

    SequenceScheduler& scheduler() { return scheduler_; }
    PhysicsWorld& physics() { return physics_; }

    // Lifecycle, driven by the engine.
    bool begun() const { return begun_; }
    bool ending() const { return ending_; }
    void begin();  // wake-up and enable steps of everything active
    void end();    // disable steps, then every run and pending call ends
    // The passes over the steps, pending starts and destroyed objects; inline
    // tests first, since most lists of most scenes are empty in most frames.
    void runPendingStarts() {
        if (!pendingStarts_.empty()) startPending();
    }
    void runFrameSteps() { runList<&Component::frameStep>(kFrame); }
    void runPhysicsSteps() { runList<&Component::physicsStep>(kPhysics); }
    void runLateSteps() { runList<&Component::lateStep>(kLate); }
    void flushDestroyed() {
        if (!destroyQueue_.empty()) flushQueue();
    }

    // Records a write in the trace, attributed to this scene. Inline, so that
    // without a trace a write costs one test and no value is passed on.
    void record(TraceKind kind, std::string_view object, TraceValue value = {}) const {
        if (tracing()) recordNow(kind, object, std::move(value));
    }
    // True when the engine keeps a trace: callers skip building labels and
    // values that no trace records.
    bool tracing() const { return trace_->enabled(); }

  private:
    friend class SceneObject;
    friend class Component;
    enum List { kFrame = 0, kPhysics = 1, kLate = 2 };
    void addToLists(Component& c);
    void removeFromLists(Component& c);
    // The step is a template argument: each list's loop calls it as a plain virtual call.
    template <void (Component::*Step)()>
    void runList(List which) {
        if (!lists_[which].empty()) runSteps<Step>(which);
    }
    template <void (Component::*Step)()>
    void runSteps(List which);
    void startPending();
    void flushQueue();
    void compact(List which);
    void queueDestroy(SceneObject& o);
    void queueStart(Component& c) { pendingStarts_.push_back(&c); }
    void unroot(SceneObject& o);
    void recordNow(TraceKind kind, std::string_view object, TraceValue value) const;

    Engine* engine_;
    const Trace* trace_;  // the engine's
    std::string name_;
    int buildIndex_;
    double startTime_ = 0;
    bool begun_ = false;
    bool ending_ = false;
    std::string sky_;
    std::vector<std::any> levels_;
    std::vector<std::unique_ptr<SceneObject>> objects_;
    std::vector<SceneObject*> roots_;
    std::uint64_t structure_ = 0;
    std::vector<Component*> lists_[3];
    bool holes_[3] = {false, false, false};
    int passDepth_[3] = {0, 0, 0};
    std::vector<Component*> pendingStarts_;
    std::vector<SceneObject*> destroyQueue_;
    SequenceScheduler scheduler_;
    PhysicsWorld physics_;
};

}  // namespace ts
