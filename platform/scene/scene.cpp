/*
 * Keeps a scene's objects and drives their components from begin to end. Objects are held by
 * objects_ for the scene's whole life, even once destroyed, so the raw pointers in the step lists,
 * queues and hierarchy stay valid. Components enter and leave the step lists as they become live
 * or not, and each pass walks one list by index. Destroying is deferred: requests collect in
 * destroyQueue_ and are carried out between steps, never by the request itself. copyObject builds
 * on the same pieces to duplicate a subtree.
 */
#include "platform/scene/scene.h"

#include <algorithm>
#include <map>

#include "platform/engine/engine.h"

namespace ts {

// Lets the SceneObject::add template reach the registry from a header that only forward-declares
// Scene.
KindRegistry& kindsOf(Scene& scene) {
    return scene.engine().kinds();
}

Scene::Scene(Engine& engine, std::string name, int buildIndex)
    : engine_(&engine),
      trace_(&engine.trace()),
      name_(std::move(name)),
      buildIndex_(buildIndex),
      startTime_(engine.time()),
      scheduler_(engine.clock()) {
    // Gives scheduler steps the same treatment as component steps: what they asked to destroy is
    // flushed afterwards. Capturing `this` is sound because a Scene can be neither copied nor
    // moved.
    scheduler_.setAfterStep([this] {
        if (!destroyQueue_.empty()) flushDestroyed();
    });
}

Scene::~Scene() {
    // A scene that never began has no disable steps to run, but its scheduler is still cleared
    // below.
    if (begun_ && !ending_) end();
    scheduler_.clear();
}

SceneObject& Scene::createObject(std::string name, SceneObject* parent) {
    objects_.push_back(std::make_unique<SceneObject>(*this, std::move(name)));
    SceneObject& o = *objects_.back();
    o.parent_ = parent;
    if (parent) {
        parent->children_.push_back(&o);
    } else {
        roots_.push_back(&o);
    }
    ++structure_;
    // activeInHierarchy_ starts false, so this switches it on if the parent is active. No
    // component is attached yet, so no step runs.
    o.refreshHierarchy();
    return o;
}

SceneObject* Scene::findObject(std::string_view name) const {
    // Hierarchy order: depth first from the roots.
    std::vector<SceneObject*> stack(roots_.rbegin(), roots_.rend());
    // Children are pushed in reverse so that the first one is popped next. With roots A and B, and
    // A1 under A, the visits go A, A1, B.
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->destroyed() && o->name() == name) return o;
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it) stack.push_back(*it);
    }
    return nullptr;
}

void Scene::setSkyMaterial(std::string material) {
    // Recorded before the move, which leaves `material` without a dependable value.
    record(TraceKind::SkyMaterial, "", material);
    sky_ = std::move(material);
}

void Scene::recordNow(TraceKind kind, std::string_view object, TraceValue value) const {
    engine_->record(this, kind, object, std::move(value));
}

void Scene::unroot(SceneObject& o) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), &o), roots_.end());
}

void Scene::begin() {
    if (begun_) return;
    begun_ = true;
    startTime_ = engine_->time();
    // Wake-up and enable steps in hierarchy order; start steps follow before
    // the first frame. Roots are walked by index: a step may create objects.
    for (std::size_t i = 0; i < roots_.size(); ++i) {
        // Children are pushed only after their parent's components have run, so a child added by
        // those steps is visited too. An inactive object cuts off its whole subtree.
        std::vector<SceneObject*> stack{roots_[i]};
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            if (!o->activeInHierarchy()) continue;
            for (std::size_t c = 0; c < o->components_.size(); ++c)
                o->components_[c]->refreshLive();
            for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
                stack.push_back(*it);
        }
    }
    // Carries out destroy requests made during the walk. Erasing a root inside the loop would
    // shift the later ones under the index and skip one.
    flushDestroyed();
}

void Scene::end() {
    if (!begun_ || ending_) return;
    // Set before the loop so that refreshLive already sees the scene as ending, and so that a
    // nested call returns at once.
    ending_ = true;
    // Disable steps of everything enabled; then runs and pending calls end.
    // Walked by index: a disable step may create objects or components.
    for (std::size_t i = 0; i < objects_.size(); ++i) {
        SceneObject& o = *objects_[i];
        for (std::size_t c = 0; c < o.components_.size(); ++c) o.components_[c]->refreshLive();
    }
    scheduler_.clear();
}

void Scene::startPending() {
    // Components queued while this pass runs start in the same pass.
    for (std::size_t i = 0; i < pendingStarts_.size(); ++i) {
        Component* c = pendingStarts_[i];
        // Cleared before the test, so a component skipped here because it is not live can be
        // queued again later.
        c->pendingStart_ = false;
        if (c->started_ || !c->live_) continue;
        // Set before the call, so that a start step that leads back here cannot start the
        // component twice.
        c->started_ = true;
        c->startStep();
        if (!destroyQueue_.empty()) flushDestroyed();
    }
    pendingStarts_.clear();
}

void Scene::addToLists(Component& c) {
    // Ordered like the List enum, so that index l names both the bit and the list. A slot of 0 or
    // more means the component is already in that list.
    static constexpr std::uint8_t bits[3] = {kFrameStep, kPhysicsStep, kLateStep};
    for (int l = 0; l < 3; ++l) {
        if (!(c.stepMask_ & bits[l]) || c.slot_[l] >= 0) continue;
        c.slot_[l] = static_cast<std::int32_t>(lists_[l].size());
        lists_[l].push_back(&c);
    }
}

void Scene::removeFromLists(Component& c) {
    for (int l = 0; l < 3; ++l) {
        if (c.slot_[l] < 0) continue;
        // The entry is nulled rather than erased: erasing would shift the entries under a running
        // pass and make the other components' slots wrong.
        lists_[l][static_cast<std::size_t>(c.slot_[l])] = nullptr;
        c.slot_[l] = -1;
        holes_[l] = true;
    }
}

// Closes the holes while keeping the order, and rewrites the slots. [A, null, B] becomes [A, B],
// and B's slot goes from 2 to 1.
void Scene::compact(List which) {
    auto& list = lists_[which];
    std::size_t out = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (!list[i]) continue;
        list[out] = list[i];
        list[out]->slot_[which] = static_cast<std::int32_t>(out);
        ++out;
    }
    list.resize(out);
    holes_[which] = false;
}

template <void (Component::*Step)()>
void Scene::runSteps(List which) {
    auto& list = lists_[which];
    // Components added during the pass run from the next pass on.
    const std::size_t n = list.size();
    // Counts nested passes over the same list. Only the outermost may compact, since an outer loop
    // still relies on its index and on `n`.
    ++passDepth_[which];
    for (std::size_t i = 0; i < n; ++i) {
        // Null when an earlier step took the component out. If it was added again, it sits at or
        // past `n`: removed from slot 3 of a list of 5, it returns at slot 5 and waits for the
        // next pass.
        Component* c = list[i];
        if (!c) continue;
        (c->*Step)();
        if (!destroyQueue_.empty()) flushDestroyed();
    }
    --passDepth_[which];
    if (holes_[which] && passDepth_[which] == 0) compact(which);
}

// The header's inline passes call runSteps from other source files while its body is here, so each
// step needs an explicit instantiation to link.
template void Scene::runSteps<&Component::frameStep>(List);
template void Scene::runSteps<&Component::physicsStep>(List);
template void Scene::runSteps<&Component::lateStep>(List);

void Scene::queueDestroy(SceneObject& o) {
    destroyQueue_.push_back(&o);
}

void Scene::flushQueue() {
    while (!destroyQueue_.empty()) {
        std::vector<SceneObject*> batch;
        // Swapped out because disable steps may queue more objects while the batch is walked; the
        // outer loop then takes those.
        batch.swap(destroyQueue_);
        for (SceneObject* o : batch) {
            // Already marked along with an ancestor. It stays linked under that ancestor, since
            // only the queued top object is detached.
            if (o->destroyed_) continue;
            o->markDestroyed();
            if (o->parent_) {
                auto& siblings = o->parent_->children_;
                siblings.erase(std::remove(siblings.begin(), siblings.end(), o), siblings.end());
            } else {
                unroot(*o);
            }
        }
    }
}

SceneObject& Scene::copyObject(const SceneObject& original) {
    // First the objects, so that references inside the subtree can be remapped.
    // The root is named "<name>(copy)"; the objects under it keep their names,
    // so that lookups by name inside the copy work as in the template.
    std::map<const SceneObject*, SceneObject*> copies;
    // Remembers the creation order, since the maps are sorted by address and would give an
    // arbitrary one.
    std::vector<std::pair<const SceneObject*, SceneObject*>> order;
    auto makeCopies = [&](auto&& self, const SceneObject& from,
                          SceneObject* parent) -> SceneObject& {
        SceneObject& to = createObject(parent ? from.name() : from.name() + "(copy)", parent);
        // The copy starts inactive so that no step runs before its fields are set.
        if (!parent) {
            to.active_ = false;
            to.refreshHierarchy();
        } else {
            to.active_ = from.active_;
        }
        to.tag_ = from.tag_;
        to.localPosition_ = from.localPosition_;
        to.localRotation_ = from.localRotation_;
        // The fields are written directly, past the setters, so the placement stamp has to be
        // taken by hand.
        to.markPlaced();
        to.localScale_ = from.localScale_;
        copies[&from] = &to;
        order.emplace_back(&from, &to);
        for (std::size_t i = 0; i < from.children_.size(); ++i) self(self, *from.children_[i], &to);
        return to;
    };
    SceneObject& root = makeCopies(makeCopies, original, nullptr);
    // The copy has no parent, so its local placement is its world placement.
    root.localPosition_ = original.worldPosition();
    root.localRotation_ = original.worldRotation();
    root.markPlaced();

    // Then the components; kinds that content cannot create are left out.
    std::map<const Component*, Component*> componentCopies;
    std::vector<std::pair<const Component*, Component*>> componentOrder;
    for (auto& [from, to] : order) {
        for (const auto& fc : from->components_) {
            const KindInfo& kind = fc->kind();
            if (!kind.create) continue;
            std::unique_ptr<Component> nc = kind.create();
            // Set before attach, which already refreshes the component's live state.
            nc->enabled_ = fc->enabled_;
            Component& tc = to->attach(std::move(nc), kind);
            componentCopies[fc.get()] = &tc;
            componentOrder.emplace_back(fc.get(), &tc);
        }
    }
    // Anything not in the map, null and targets outside the subtree included, comes back
    // unchanged.
    auto remapObject = [&](SceneObject* o) {
        auto it = copies.find(o);
        return it == copies.end() ? o : it->second;
    };
    auto remapComponent = [&](Component* c) {
        auto it = componentCopies.find(c);
        return it == componentCopies.end() ? c : it->second;
    };
    // Runs once every component exists, so a field can refer to a component created later than its
    // own.
    for (auto& [fc, tc] : componentOrder) {
        for (const FieldInfo& f : fc->kind().fields) {
            // Custom fields have no FieldValue to remap; their own copy function, if there is one,
            // does the whole transfer.
            if (f.type == FieldType::Custom) {
                if (f.copy) f.copy(*tc, *fc);
                continue;
            }
            FieldValue v = f.get(*fc);
            if (auto* o = std::get_if<SceneObject*>(&v)) *o = remapObject(*o);
            if (auto* l = std::get_if<std::vector<SceneObject*>>(&v))
                for (auto& e : *l) e = remapObject(e);
            if (auto* c = std::get_if<Component*>(&v)) *c = remapComponent(*c);
            if (auto* l = std::get_if<std::vector<Component*>>(&v))
                for (auto& e : *l) e = remapComponent(e);
            f.set(*tc, v);
        }
    }
    record(TraceKind::Copy, original.name(), root.name());
    // Only now can the copy become active, with all fields set. For an inactive template the
    // refresh finds no change and runs no step.
    root.active_ = original.active_;
    root.refreshHierarchy();
    return root;
}

}  // namespace ts
