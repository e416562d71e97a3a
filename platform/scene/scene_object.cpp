/*
 * Holds an object's place in the hierarchy, its active state, its placement and its components.
 * Only local placement is stored; world values are worked out by walking up the parents, and
 * writes take a new stamp so that cached world placements can be checked. Changes of flag, parent
 * or destruction all go through refreshHierarchy, which passes the result down the subtree.
 * Destruction takes two stages: destroy queues the object, and the scene later calls
 * markDestroyed.
 */
#include "platform/scene/scene_object.h"

#include <algorithm>

#include "platform/engine/engine.h"
#include "platform/scene/scene.h"

namespace ts {

namespace {
// Shared by the objects of all scenes, so stamps compare across objects. It is raised before use,
// so the first stamp is 1 and a stamp of 0 is older than any object.
std::uint64_t placements = 0;
}  // namespace

std::uint64_t SceneObject::placementClock() {
    return placements;
}

void SceneObject::markPlaced() {
    placedAt_ = ++placements;
}

// A new object counts as placed after any stamp taken earlier. life_ matters only through its
// lifetime, which Weak tests; the 0 in it carries no meaning.
SceneObject::SceneObject(Scene& scene, std::string name)
    : scene_(&scene),
      name_(std::move(name)),
      placedAt_(++placements),
      life_(std::make_shared<const int>(0)) {}

SceneObject::~SceneObject() = default;

void SceneObject::setActive(bool on) {
    scene_->record(on ? TraceKind::Activate : TraceKind::Deactivate, name_);
    if (destroyed_) return;
    active_ = on;
    refreshHierarchy();
}

void SceneObject::refreshHierarchy() {
    bool now = active_ && !destroyed_ && (parent_ ? parent_->activeInHierarchy_ : true);
    // Stops the descent where nothing changes: under a child that is itself switched off, the
    // subtree is already inactive.
    if (now == activeInHierarchy_) return;
    // Stored before the steps run, so a step that asks, or that switches the object again, works
    // from the new state.
    activeInHierarchy_ = now;
    // Components of this object first, then the children in order. The lists
    // are walked by index: a step may add components or children.
    for (std::size_t i = 0; i < components_.size(); ++i) components_[i]->refreshLive();
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->refreshHierarchy();
}

void SceneObject::rename(std::string name) {
    name_ = std::move(name);
    ++scene_->structure_;
}

void SceneObject::setParent(SceneObject* parent, bool keepWorld) {
    if (parent == this) return;
    for (SceneObject* p = parent; p; p = p->parent_)
        if (p == this) return;  // would make a cycle
    scene_->record(TraceKind::Parent, name_, parent ? parent->name_ : std::string());
    // Read before the links change, because both are computed through the old parent.
    Vec3 wp = worldPosition();
    Quat wr = worldRotation();
    if (parent_) {
        auto& siblings = parent_->children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    } else {
        scene_->unroot(*this);
    }
    parent_ = parent;
    markPlaced();
    ++scene_->structure_;
    if (parent_) {
        parent_->children_.push_back(this);
    } else {
        scene_->roots_.push_back(this);
    }
    if (keepWorld) {
        Quat pr = parent_ ? parent_->worldRotation() : Quat{};
        Vec3 pp = parent_ ? parent_->worldPosition() : Vec3{};
        // Undoes the parent's placement; for a unit quaternion the conjugate is the inverse. Under
        // an unrotated parent at (10, 0, 0), an object at world (12, 0, 0) gets local (2, 0, 0).
        localRotation_ = (pr.conjugate() * wr).normalized();
        localPosition_ = pr.conjugate().rotate(wp - pp);
    }
    // Comes last because it may run component steps, which should find links and placement
    // complete.
    refreshHierarchy();
}

void SceneObject::setLocalPosition(Vec3 p) {
    scene_->record(TraceKind::LocalPosition, name_, p);
    localPosition_ = p;
    markPlaced();
}

void SceneObject::setLocalRotation(Quat q) {
    // The test is made here as well so that toEuler is not computed without a trace.
    if (scene_->tracing()) scene_->record(TraceKind::LocalRotation, name_, q.toEuler());
    localRotation_ = q.normalized();
    markPlaced();
}

Vec3 SceneObject::worldPosition() const {
    if (!parent_) return localPosition_;
    Vec3 p;
    Quat r;
    parent_->worldPlacement(p, r);
    return p + r.rotate(localPosition_);
}

Quat SceneObject::worldRotation() const {
    if (!parent_) return localRotation_;
    return parent_->worldRotation() * localRotation_;
}

// Builds the placement from the root down as the recursion returns, turning each local offset by
// the rotation gathered so far. localScale_ plays no part.
void SceneObject::worldPlacement(Vec3& position, Quat& rotation) const {
    if (!parent_) {
        position = localPosition_;
        rotation = localRotation_;
        return;
    }
    Vec3 p;
    Quat r;
    parent_->worldPlacement(p, r);
    position = p + r.rotate(localPosition_);
    rotation = r * localRotation_;
}

void SceneObject::setWorldPosition(Vec3 p) {
    scene_->record(TraceKind::WorldPosition, name_, p);
    markPlaced();
    if (!parent_) {
        localPosition_ = p;
        return;
    }
    Vec3 pp;
    Quat pr;
    parent_->worldPlacement(pp, pr);
    localPosition_ = pr.conjugate().rotate(p - pp);
}

void SceneObject::setWorldRotation(Quat q) {
    // Written before the trace record, which reports the resulting local rotation rather than `q`.
    localRotation_ =
        parent_ ? (parent_->worldRotation().conjugate() * q).normalized() : q.normalized();
    markPlaced();
    if (scene_->tracing())
        scene_->record(TraceKind::LocalRotation, name_, localRotation_.toEuler());
}

void SceneObject::turnLocal(Quat turn) {
    // Multiplying on the right turns about the object's own axes. Normalizing keeps rounding
    // errors from building up over many small turns.
    localRotation_ = (localRotation_ * turn).normalized();
    markPlaced();
    if (scene_->tracing())
        scene_->record(TraceKind::LocalRotation, name_, localRotation_.toEuler());
}

void SceneObject::placeSilently(Vec3 p, Quat q) {
    if (parent_) {
        Vec3 pp;
        Quat pr;
        parent_->worldPlacement(pp, pr);
        placeSilently(p, q, pp, pr);
    } else {
        markPlaced();
        localPosition_ = p;
        localRotation_ = q;
    }
}

void SceneObject::placeSilently(Vec3 p, Quat q, Vec3 pp, Quat pr) {
    markPlaced();
    // A root ignores `pp` and `pr`, as its local placement is its world placement.
    if (parent_) {
        localPosition_ = pr.conjugate().rotate(p - pp);
        localRotation_ = (pr.conjugate() * q).normalized();
    } else {
        localPosition_ = p;
        localRotation_ = q;
    }
}

Component* SceneObject::findByKind(std::string_view kindName) const {
    for (const auto& c : components_)
        if (c->kindName() == kindName) return c.get();
    return nullptr;
}

Component& SceneObject::attach(std::unique_ptr<Component> component, const KindInfo& kind) {
    Component& c = *component;
    // The back link and kind data are filled in first, since the labelers and refreshLive receive
    // the component next. `c` stays valid after the move below because only the owning pointer
    // moves.
    c.object_ = this;
    c.kind_ = &kind;
    c.kindKey_ = kind.key;
    c.stepMask_ = kind.stepMask;
    for (const auto& label : kind.labelers) label(c);
    components_.push_back(std::move(component));
    // Called once the component is in the list, so a step it triggers can already find it on the
    // object.
    c.refreshLive();
    return c;
}

void SceneObject::destroy() {
    if (destroyed_ || destroyPending_) return;
    scene_->record(TraceKind::Destroy, name_);
    // Makes later calls return early, so the object is recorded and queued once however often it
    // is destroyed before the flush.
    destroyPending_ = true;
    scene_->queueDestroy(*this);
}

void SceneObject::markDestroyed() {
    if (destroyed_) return;
    // By index: a disable step may add children or components.
    for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->markDestroyed();
    destroyed_ = true;
    ++scene_->structure_;
    // Runs while the life tokens still exist, so Weak references to this object still resolve in
    // these disable steps.
    refreshHierarchy();
    // Weak references to the object and its components read null from now on,
    // and the timed sequences of its components end.
    life_.reset();
    for (std::size_t i = 0; i < components_.size(); ++i) {
        Component& c = *components_[i];
        // Needed although refreshHierarchy ran: that returns early for an object that was already
        // inactive, and a disable step may have added components since.
        c.refreshLive();
        c.life_.reset();
        scene_->scheduler().stopAll(&c);
    }
}

}  // namespace ts
