/*
 * Sets a junction when a train's car enters the trigger volume. Content supplies the junction,
 * branch and network; wakeUpStep reports a setup that cannot work, and triggerEntry asks the
 * network whether the entering object belongs to a train before it switches.
 */
#include "packages/rail/switch_trigger.h"

#include "packages/rail/rail_network.h"
#include "platform/content/json.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene_object.h"

namespace ts {

namespace {

std::string readBranch(SwitchTrigger& t, const JsonValue& j, ContentResolver&) {
    if (j.isString() && j.asString() == "left") {
        t.branch = JunctionSetting::Left;
    } else if (j.isString() && j.asString() == "right") {
        t.branch = JunctionSetting::Right;
    } else {
        // An empty result means success; otherwise the text starts with the position, as in "12:5:
        // expected". The match is exact, so "Left" is refused.
        return std::to_string(j.line) + ":" + std::to_string(j.column) +
               ": expected \"left\" or \"right\", found " +
               (j.isString() ? "\"" + j.asString() + "\"" : describe(j));
    }
    return "";
}

}  // namespace

void SwitchTrigger::describe(KindBuilder<SwitchTrigger>& k) {
    k.field("junction", &SwitchTrigger::junction)
        .required()
        .custom("branch", readBranch,
                [](SwitchTrigger& to, const SwitchTrigger& from) { to.branch = from.branch; })
        .required()
        .field("network", &SwitchTrigger::network)
        .required();
}

void SwitchTrigger::wakeUpStep() {
    const std::string name = "SwitchTrigger \"" + object().name() + "\": ";
    if (!object().find<BoxCollider>())
        log(name + "no BoxCollider on its object; no train can enter it");
    // Only logs, and skips the junction check when no network is set.
    if (network && !network->network().junctionSetting(junction))
        log(name + "junction: no junction \"" + junction + "\" on the network of \"" +
            network->object().name() + "\"");
}

void SwitchTrigger::triggerEntry(BoxCollider& other) {
    RailNetwork* rail = need(network);
    if (!rail) return;
    // A collider may sit on a different object than its body, and cars are matched by the body's
    // object where there is one.
    const RigidBody* body = other.body();
    const SceneObject& car = body ? body->object() : other.object();
    if (!rail->trainOf(car)) return;
    rail->network().setJunction(junction, branch);
    ++passes_;
}

}  // namespace ts
