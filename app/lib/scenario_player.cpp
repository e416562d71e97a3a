/*
 * Carries out a parsed script against the engine. runDue walks the command list with one cursor
 * and hands each due command to run, which picks a handler by verb. A handler finds its object by
 * name or by a search through the scenes, acts on a component there, or logs one line and gives up
 * on that command. After each command other than a wait, requested destruction is flushed, so the
 * next command searches updated scenes. Nothing found is kept from one command to the next.
 */
#include "app/lib/scenario_player.h"

#include <functional>

#include "platform/engine/engine.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"

namespace ts {

namespace {

// The first object, in scene order and hierarchy order within a scene, that
// `match` accepts; destroyed objects are skipped.
SceneObject* firstObject(const Engine& engine, const std::function<bool(SceneObject&)>& match) {
    for (const auto& scene : engine.scenes()) {
        // Roots, and children further down, are pushed in reverse so that the first is popped
        // first: a parent comes before its children and siblings keep their order.
        std::vector<SceneObject*> stack(scene->roots().rbegin(), scene->roots().rend());
        while (!stack.empty()) {
            SceneObject* o = stack.back();
            stack.pop_back();
            // This leaves out the whole subtree, since children are pushed only after this check.
            if (o->destroyed()) continue;
            if (match(*o)) return o;
            for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
                stack.push_back(*it);
        }
    }
    return nullptr;
}

SceneObject* objectNamed(const Engine& engine, std::string_view name) {
    for (const auto& scene : engine.scenes())
        if (SceneObject* o = scene->findObject(name)) return o;
    return nullptr;
}

// The first box collider in `root`'s subtree that belongs to `body`.
BoxCollider* colliderOf(SceneObject& root, const RigidBody& body) {
    std::vector<SceneObject*> stack{&root};
    while (!stack.empty()) {
        SceneObject* o = stack.back();
        stack.pop_back();
        // A collider in the subtree may belong to another body, so its owner is compared and not
        // only its type.
        for (const auto& c : o->components())
            if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && box->body() == &body)
                return box;
        for (auto it = o->children().rbegin(); it != o->children().rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

// Trigger entry on every enabled component of `object`, as the physics world delivers it.
void deliverEntry(SceneObject& object, BoxCollider& other) {
    auto& comps = object.components();
    // Indexing with the size read anew on each pass lets a handler add components during the loop,
    // which could invalidate iterators.
    for (std::size_t i = 0; i < comps.size(); ++i)
        if (comps[i]->enabledInHierarchy()) comps[i]->triggerEntry(other);
}

// Destruction requested by a command's handlers takes effect once it returns.
void flushAll(Engine& engine) {
    for (const auto& scene : engine.scenes()) scene->flushDestroyed();
}

}  // namespace

ScriptPlayer::ScriptPlayer(Engine& engine, Script script)
    : engine_(engine), script_(std::move(script)) {}

void ScriptPlayer::runDue(double runTime) {
    while (!finished() && !engine_.quitRequested()) {
        const ScriptCommand& cmd = script_.commands[next_];
        // Commands are in time order, so the first one not yet due ends the search. The epsilon
        // keeps a command for 2.0 from slipping a frame when summed frame times come out just
        // below 2.0.
        if (cmd.time > runTime + kTimeEpsilon) return;
        // A wait leaves next_ where it is, so the same command is tried on the next call. With a
        // wait at 1 and a press at 2, a scene that appears at 5 lets both run in that one call.
        if (!run(cmd)) return;
        ++next_;
    }
}

bool ScriptPlayer::run(const ScriptCommand& cmd) {
    switch (cmd.verb) {
        case ScriptVerb::Press:
            press(cmd);
            break;
        case ScriptVerb::Call:
            call(cmd);
            break;
        case ScriptVerb::Slider:
            setSlider(cmd);
            break;
        case ScriptVerb::Toggle:
            setToggle(cmd);
            break;
        case ScriptVerb::Enter:
            enter(cmd);
            break;
        case ScriptVerb::WaitForScene:
            // Returns directly, skipping the flush below: a wait changes nothing in the scenes.
            return engine_.scene(cmd.target) != nullptr;
        case ScriptVerb::Quit:
            engine_.quit();
            break;
    }
    flushAll(engine_);
    return true;
}

void ScriptPlayer::press(const ScriptCommand& cmd) {
    SceneObject* o = objectNamed(engine_, cmd.target);
    if (!o) return engine_.log(cmd.describe() + ": no such object");
    bool pressed = false;
    // With both components on the object, the Button is pressed and the Toggle left alone.
    if (auto* button = o->find<Button>()) {
        pressed = button->press();
    } else if (auto* toggle = o->find<Toggle>()) {
        pressed = toggle->press();
    } else {
        return engine_.log(cmd.describe() + ": no Button or Toggle on the object");
    }
    if (!pressed) engine_.log(cmd.describe() + ": not pressable");
}

void ScriptPlayer::call(const ScriptCommand& cmd) {
    const KindInfo* kind = engine_.kinds().find(cmd.target);
    if (!kind) return engine_.log(cmd.describe() + ": no component kind \"" + cmd.target + "\"");
    const OperationInfo* op = kind->operation(cmd.operation);
    if (!op)
        return engine_.log(cmd.describe() + ": " + cmd.target + " has no operation \"" +
                           cmd.operation + "\"");
    OperationArg arg;
    // parseScript makes this check only when given the kinds, and drops the converted value, so
    // the conversion is done here in either case.
    std::string error = convertArgument(*op, cmd.target, cmd.argument, arg);
    if (!error.empty()) return engine_.log(cmd.describe() + ": " + error);
    // arg holds the object's name so far; the operation needs the component. The argument is known
    // to be present, since convertArgument refuses a missing one for every type but None.
    if (op->arg == ArgType::Slider) {
        SceneObject* o = objectNamed(engine_, *cmd.argument);
        Slider* slider = o ? o->find<Slider>() : nullptr;
        if (!slider)
            return engine_.log(cmd.describe() + ": no Slider on \"" + *cmd.argument + "\"");
        arg = slider;
    }
    Component* target = nullptr;
    // Used for its walk alone: the result is ignored and the lambda leaves the component in
    // target. Kinds are compared by address, and a disabled component matches too.
    firstObject(engine_, [&](SceneObject& o) {
        for (const auto& c : o.components())
            if (&c->kind() == kind) {
                target = c.get();
                return true;
            }
        return false;
    });
    if (!target)
        return engine_.log(cmd.describe() + ": no " + cmd.target + " in the loaded scenes");
    op->invoke(*target, arg);
}

void ScriptPlayer::setSlider(const ScriptCommand& cmd) {
    SceneObject* o = objectNamed(engine_, cmd.target);
    if (!o) return engine_.log(cmd.describe() + ": no such object");
    auto* slider = o->find<Slider>();
    if (!slider) return engine_.log(cmd.describe() + ": no Slider on the object");
    // parseScript refuses slider values beyond float range, so the narrowing is defined for parsed
    // scripts.
    slider->setValue(static_cast<float>(cmd.value));
}

void ScriptPlayer::setToggle(const ScriptCommand& cmd) {
    SceneObject* o = objectNamed(engine_, cmd.target);
    if (!o) return engine_.log(cmd.describe() + ": no such object");
    auto* toggle = o->find<Toggle>();
    if (!toggle) return engine_.log(cmd.describe() + ": no Toggle on the object");
    toggle->setIsOn(cmd.on);
}

void ScriptPlayer::enter(const ScriptCommand& cmd) {
    SceneObject* volumeObject = objectNamed(engine_, cmd.target);
    if (!volumeObject) return engine_.log(cmd.describe() + ": no such object");
    BoxCollider* volume = nullptr;
    // A box collider without a body is taken as the trigger volume; one with a body is part of
    // something that moves into volumes.
    for (const auto& c : volumeObject->components())
        if (auto* box = dynamic_cast<BoxCollider*>(c.get()); box && !box->body()) {
            volume = box;
            break;
        }
    if (!volume) return engine_.log(cmd.describe() + ": not a trigger volume");
    if (!volume->enabledInHierarchy())
        return engine_.log(cmd.describe() + ": the volume is disabled; skipped");

    auto isBody = [](SceneObject& o) { return o.find<RigidBody>() != nullptr; };
    SceneObject* bodyObject =
        firstObject(engine_, [&](SceneObject& o) { return o.tag() == "Player" && isBody(o); });
    // Without a body tagged "Player", the first body in scene order stands in.
    if (!bodyObject) bodyObject = firstObject(engine_, isBody);
    if (!bodyObject) return engine_.log(cmd.describe() + ": no body (an object with a RigidBody)");
    // The RigidBody lookup cannot give null here, because isBody accepted this object by the same
    // lookup.
    BoxCollider* bodyCollider = colliderOf(*bodyObject, *bodyObject->find<RigidBody>());
    if (!bodyCollider)
        return engine_.log(cmd.describe() + ": the body \"" + bodyObject->name() +
                           "\" has no box collider");
    if (!bodyCollider->enabledInHierarchy())
        return engine_.log(cmd.describe() + ": the collider of the body \"" + bodyObject->name() +
                           "\" is disabled; skipped");

    // The same entry the physics world reports: the body's collider object, the
    // rigid body's object when that is another one, then the volume.
    SceneObject& colliderObject = bodyCollider->object();
    // Recorded before the handlers run, so the entry precedes whatever they record themselves.
    volume->scene().record(TraceKind::TriggerEntry, volumeObject->name(), colliderObject.name());
    deliverEntry(colliderObject, *volume);
    // When the collider sits on the body's own object, a second delivery would trigger the same
    // components twice.
    if (bodyObject != &colliderObject) deliverEntry(*bodyObject, *volume);
    deliverEntry(*volumeObject, *bodyCollider);
}

}  // namespace ts
