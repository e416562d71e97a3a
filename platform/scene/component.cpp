/*
 * Decides when a component goes live and runs the steps due at that moment, and carries out calls
 * by name through its KindInfo. A change of the enabled flag ends in refreshLive, which compares
 * the wanted state with live_, updates the scene's step lists and queues the start step. Sequences
 * and delayed operations are looked up in the kind first, then handed to the scene's scheduler; an
 * unknown name gives a log line rather than a failure.
 */
#include "platform/scene/component.h"

#include <string>

#include "platform/engine/engine.h"
#include "platform/scene/kind_registry.h"
#include "platform/scene/scene.h"
#include "platform/scene/scene_object.h"

namespace ts {

Component::Component() : life_(std::make_shared<const int>(0)) {}
Component::~Component() = default;

Scene& Component::scene() const {
    return object_->scene();
}
Engine& Component::engine() const {
    return object_->scene().engine();
}
std::string_view Component::kindName() const {
    if (kind_) return kind_->name;
    return "Component";
}

void Component::setEnabled(bool on) {
    if (object_ && object_->scene().engine().trace().enabled()) {
        std::string label = object_->name() + "/" + std::string(kindName());
        object_->scene().record(on ? TraceKind::Enable : TraceKind::Disable, label);
    }
    // Set before the refresh, which reads it to work out the new state.
    enabled_ = on;
    refreshLive();
}

// Steps called from here may call setEnabled and so re-enter this method; each flag is therefore
// stored before the step it guards.
void Component::refreshLive() {
    Scene& s = object_->scene();
    auto present = [&] {
        return object_->activeInHierarchy() && !object_->destroyed() && s.begun() && !s.ending();
    };
    // The wake-up step belongs to the object's first activation, whether or not
    // the component itself is enabled. It may change anything, so the state is
    // read again after it.
    if (!woken_ && present()) {
        // Set first, so that a wake-up step that changes its own enabled state does not run twice.
        // If it calls setEnabled(false), the inner refresh finds nothing to change, and the outer
        // one then reads enabled_ as false and returns without an enable step.
        woken_ = true;
        wakeUpStep();
    }
    bool live = enabled_ && present();
    if (live == live_) return;
    live_ = live;
    if (live) {
        s.addToLists(*this);
        // A component disabled and enabled again before its start step ran is still pending, so it
        // is not queued a second time.
        if (!started_ && !pendingStart_) {
            pendingStart_ = true;
            s.queueStart(*this);
        }
        enableStep();
    } else {
        s.removeFromLists(*this);
        disableStep();
    }
}

void Component::startSequence(std::string_view name) {
    const SequenceInfo* info = kind_ ? kind_->sequence(name) : nullptr;
    if (!info) {
        log(std::string(kindName()) + ": no timed sequence named \"" + std::string(name) + "\"");
        return;
    }
    Scene& s = scene();
    if (s.engine().trace().enabled())
        s.record(TraceKind::SequenceStart, object_->name() + "/" + std::string(kindName()),
                 std::string(name));
    s.scheduler().start(this, name, info->make(*this));
}

void Component::stopSequence(std::string_view name) {
    Scene& s = scene();
    if (s.engine().trace().enabled())
        s.record(TraceKind::SequenceStop, object_->name() + "/" + std::string(kindName()),
                 std::string(name));
    s.scheduler().stop(this, name);
}

void Component::callLater(std::string_view operation, double delay) {
    const OperationInfo* op = kind_ ? kind_->operation(operation) : nullptr;
    // An operation that takes an argument is refused too, since a delayed call has no value to
    // give it.
    if (!op || op->arg != ArgType::None) {
        log(std::string(kindName()) + ": no operation named \"" + std::string(operation) +
            "\" to call later");
        return;
    }
    // The call holds a weak token, so it does not keep the component alive. The token must be
    // tested before any member is read, because `this` may be gone by then.
    std::weak_ptr<const void> life = life_;
    // Copied because the caller's view may end before the delay does.
    std::string name(operation);
    scene().scheduler().callLater(delay, [this, life, op, name] {
        if (life.expired() || !object_ || object_->destroyed()) return;
        if (engine().trace().enabled())
            scene().record(TraceKind::DelayedCall, object_->name() + "/" + std::string(kindName()),
                           name);
        op->invoke(*this, {});
    });
}

bool Component::invoke(std::string_view operation) {
    const OperationInfo* op = kind_ ? kind_->operation(operation) : nullptr;
    if (!op || op->arg != ArgType::None) return false;
    op->invoke(*this, {});
    return true;
}

void Component::activate(SceneObject* object) {
    if (object) object->setActive(true);
}
void Component::deactivate(SceneObject* object) {
    if (object) object->setActive(false);
}
void Component::setActive(SceneObject* object, bool on) {
    if (object) object->setActive(on);
}

void Component::log(std::string_view line) const {
    engine().log(line);
}

void Component::reportMissing(const char* field, long long index) const {
    std::string line = field ? field : "?";
    // A single reference passes -1 and reads "Kind.field: not set"; entry 2 of a list reads
    // "Kind.field[2]: no entry".
    if (index >= 0 || index < -1) {
        line += "[" + std::to_string(index) + "]: no entry";
    } else {
        line += ": not set";
    }
    line += " in scene \"" + scene().name() + "\"; write skipped";
    engine().log(line);
}

bool isAlive(const SceneObject* object) {
    return object && !object->destroyed();
}
bool isAlive(const Component* component) {
    return component && !component->object().destroyed();
}

}  // namespace ts
