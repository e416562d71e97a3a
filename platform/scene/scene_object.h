#pragma once
// A scene object: a named, tagged node with a transform, ordered children and
// components. Deactivating an object deactivates its subtree in the hierarchy
// while every child keeps its own active flag.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/quat.h"
#include "platform/math/vec3.h"
#include "platform/scene/component.h"
#include "platform/scene/kind_registry.h"

namespace ts {

class Scene;

class SceneObject {
  public:
    SceneObject(Scene& scene, std::string name);
    ~SceneObject();
    SceneObject(const SceneObject&) = delete;
    SceneObject& operator=(const SceneObject&) = delete;

    Scene& scene() const { return *scene_; }
    const std::string& name() const { return name_; }
    void rename(std::string name);
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }

    // The object's own flag.
    bool activeSelf() const { return active_; }
    // Active itself and every ancestor active (and not destroyed).
    bool activeInHierarchy() const { return activeInHierarchy_; }
    // Sets the object's own flag (recorded in the trace even when unchanged) and
    // runs the enable or disable steps of every component whose state changes.
    void setActive(bool on);

    SceneObject* parent() const { return parent_; }
    std::size_t childCount() const { return children_.size(); }
    // Child i in order, or null when there is none.
    SceneObject* child(std::size_t i) const {
        return i < children_.size() ? children_[i] : nullptr;
    }
    const std::vector<SceneObject*>& children() const { return children_; }
    // Makes this object a child of `parent` (null: a root), appended last. With
    // keepWorld the world placement is kept, otherwise the local one.
    void setParent(SceneObject* parent, bool keepWorld = true);

    Vec3 localPosition() const { return localPosition_; }
    Quat localRotation() const { return localRotation_; }
    Vec3 localScale() const { return localScale_; }
    void setLocalPosition(Vec3 p);
    void setLocalRotation(Quat q);
    void setLocalScale(Vec3 s) { localScale_ = s; }
    Vec3 worldPosition() const;
    Quat worldRotation() const;
    // Both in one walk up the parents (the same values as the two above).
    void worldPlacement(Vec3& position, Quat& rotation) const;
    void setWorldPosition(Vec3 p);
    void setWorldRotation(Quat q);
    // Turns the object about one of its own axes by `degrees`.
    void rotateLocal(Vec3 axis, float degrees) { turnLocal(Quat::axisAngle(axis, degrees)); }
    // Turns the object by `turn` about its own axes (rotateLocal with the turn made already).
    void turnLocal(Quat turn);
    // Moves without recording in the trace (the rail vehicles move every step).
    void placeSilently(Vec3 worldPosition, Quat worldRotation);
    // The same for a caller that has the parent's world placement (worldPlacement's values,
    // taken since the parent and its ancestors were last placed): no walk up the parents.
    void placeSilently(Vec3 worldPosition, Quat worldRotation, Vec3 parentPosition,
                       Quat parentRotation);

    // Placement stamps: every write of an object's local position, rotation or
    // parent takes the next value of one clock. placementClock() is its value
    // now; placedSince(stamp) is true when this object or an ancestor was
    // written after `stamp`, so that a world placement computed at `stamp` is
    // still valid while it is false.
    static std::uint64_t placementClock();
    bool placedSince(std::uint64_t stamp) const {
        for (const SceneObject* o = this; o; o = o->parent_)
            if (o->placedAt_ > stamp) return true;
        return false;
    }

    // Adds a component of kind T (registered on first use).
    template <class T, class... Args>
    T& add(Args&&... args);
    // The first component of kind T (or derived from it), or null. A final T
    // is found by its kind's key, without a dynamic cast.
    template <class T>
    T* find() const {
        if constexpr (std::is_final_v<T>) {
            for (const auto& c : components_)
                if (c->kindKey_ == kindKey<T>()) return static_cast<T*>(c.get());
        } else {
            for (const auto& c : components_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
        return nullptr;
    }
    Component* findByKind(std::string_view kindName) const;
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    // Adds a component created elsewhere (the content loader).
    Component& attach(std::unique_ptr<Component> component, const KindInfo& kind);

    // Destroys the object and its subtree once the current handler or step
    // returns: their components get their disable steps, their timed sequences
    // end and Weak references to them read null.
    void destroy();
    bool destroyed() const { return destroyed_; }
    bool destroyPending() const { return destroyPending_; }

    std::weak_ptr<const void> lifeToken() const { return life_; }

  private:
    friend class Scene;
    void refreshHierarchy();
    void markPlaced();
    void markDestroyed();

    Scene* scene_;
    std::string name_;
    std::string tag_;
    bool active_ = true;
    bool activeInHierarchy_ = false;
    bool destroyed_ = false;
    bool destroyPending_ = false;
    SceneObject* parent_ = nullptr;
    std::vector<SceneObject*> children_;
    Vec3 localPosition_;
    Quat localRotation_;
    Vec3 localScale_{1, 1, 1};
    std::uint64_t placedAt_;
    std::vector<std::unique_ptr<Component>> components_;
    std::shared_ptr<const int> life_;
};

// The kinds of the engine that runs `scene` (scene.cpp).
KindRegistry& kindsOf(Scene& scene);

template <class T, class... Args>
T& SceneObject::add(Args&&... args) {
    const KindInfo& kind = kindsOf(*scene_).add<T>();
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *component;
    attach(std::move(component), kind);
    return ref;
}

}  // namespace ts
