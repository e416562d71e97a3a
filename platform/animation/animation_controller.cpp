/*
 * Plays a clip of timed keys on a scene object. The keys are read from JSON in time order, and the
 * pose search and the order of activations rely on that order. Enabling rewinds the clock and each
 * frame advances it; both then switch objects on or off for the keys just passed and place the
 * object at the pose interpolated for the new time. The last pose placed is remembered, so a clip
 * at rest costs no new placement.
 */
#include "platform/animation/animation_controller.h"

#include <algorithm>
#include <cmath>

#include "platform/content/json.h"
#include "platform/engine/engine.h"
#include "platform/math/float_bits.h"
#include "platform/scene/scene.h"

namespace ts {

namespace {

// The same bits in every component (-0 apart from 0, a NaN equal to itself).
bool sameBits(Vec3 a, Vec3 b) {
    return floatBits(a.x) == floatBits(b.x) && floatBits(a.y) == floatBits(b.y) &&
           floatBits(a.z) == floatBits(b.z);
}

std::string where(const JsonValue& j) {
    return std::to_string(j.line) + ":" + std::to_string(j.column) + ": ";
}

// `out` is written only once all three numbers are checked, so a failed read leaves it as it was.
bool readVec(const JsonValue& j, Vec3& out) {
    if (!j.isArray() || j.items().size() != 3) return false;
    for (const JsonValue& v : j.items())
        if (!v.isNumber()) return false;
    out = {static_cast<float>(j.items()[0].asNumber()), static_cast<float>(j.items()[1].asNumber()),
           static_cast<float>(j.items()[2].asNumber())};
    return true;
}

// Stops at the first fault and returns its position and text; the keys read before it stay in the
// list.
std::string readKeys(AnimationController& a, const JsonValue& j, ContentResolver& r) {
    a.keys.clear();
    if (!j.isArray()) return where(j) + "keys: expected a list of keys";
    // Below any allowed time, so a first key at 0 passes. Equal times pass too: 1, 1, 2 is
    // accepted, 1, 0.5 is not.
    double last = -1;
    for (const JsonValue& k : j.items()) {
        if (!k.isObject()) return where(k) + "a key is an object {\"t\": seconds, ...}";
        AnimationKey key;
        const JsonValue* t = k.find("t");
        if (!t || !t->isNumber() || t->asNumber() < 0) return where(k) + "a key needs \"t\" >= 0";
        key.time = t->asNumber();
        if (key.time < last) return where(*t) + "keys must be in time order";
        last = key.time;
        if (const JsonValue* p = k.find("position")) {
            if (!readVec(*p, key.position)) return where(*p) + "position: expected [x, y, z]";
            key.hasPose = true;
        }
        if (const JsonValue* q = k.find("rotation")) {
            if (!readVec(*q, key.rotation))
                return where(*q) + "rotation: expected [x, y, z] degrees";
            key.hasPose = true;
        }
        for (const char* verb : {"activate", "deactivate"}) {
            const JsonValue* list = k.find(verb);
            if (!list) continue;
            if (!list->isArray()) return where(*list) + verb + ": expected a list of object names";
            for (const JsonValue& n : list->items()) {
                SceneObject* o = n.isString() ? r.object(n.asString()) : nullptr;
                if (!o)
                    return where(n) + verb + ": no object named " +
                           (n.isString() ? n.asString() : describe(n));
                // Activations are listed before deactivations, so an object named in both by one
                // key ends up inactive.
                key.activations.emplace_back(o, verb[0] == 'a');
            }
        }
        a.keys.push_back(std::move(key));
    }
    return "";
}

}  // namespace

void AnimationController::describe(KindBuilder<AnimationController>& k) {
    k.field("loop", &AnimationController::loop)
        .custom("keys", readKeys, [](AnimationController& to, const AnimationController& from) {
            to.keys = from.keys;
        });
}

void AnimationController::enableStep() {
    time_ = 0;
    // The range leaves out its start, so it begins at -1 to include keys at time 0.
    apply(-1, 0);
}

void AnimationController::frameStep() {
    if (keys.empty()) return;
    double from = time_;
    time_ += engine().frameTime();
    double len = length();
    // With length 2, a step from 1.9 to 2.2 plays (1.9, 2], then restarts and plays up to 0.2. A
    // step spanning several loops plays the end and the restart only. A zero length must not reach
    // fmod, which would give NaN.
    if (loop && len > 0 && time_ > len) {
        apply(from, len);
        time_ = std::fmod(time_, len);
        apply(-1, time_);
        return;
    }
    // Past the end `to` stays at the length while `from` grows beyond it, so no activation fires
    // again and the last pose holds.
    apply(from, std::min(time_, len));
}

void AnimationController::apply(double from, double to) {
    // Activation keys passed in (from, to].
    for (const AnimationKey& k : keys)
        if (k.time > from && k.time <= to)
            for (auto [o, on] : k.activations) o->setActive(on);
    showPoseAt(to);
}

void AnimationController::showPoseAt(double to) {
    // Interpolate between the pose keys around `to`.
    const AnimationKey* before = nullptr;
    const AnimationKey* after = nullptr;
    // For two pose keys at the same time, `before` ends on the later and `after` on the earlier; t
    // is then 0 and the later one shows.
    for (const AnimationKey& k : keys) {
        if (!k.hasPose) continue;
        if (k.time <= to) before = &k;
        if (k.time >= to && !after) after = &k;
    }
    if (!before && !after) return;
    // Outside the range of the pose keys the nearest one holds.
    if (!before) before = after;
    if (!after) after = before;
    float t = after->time > before->time
                  ? static_cast<float>((to - before->time) / (after->time - before->time))
                  : 0;
    Vec3 p = lerp(before->position, after->position, t);
    // Angles are blended in degrees, component by component: halfway from 350 to 10 is 180, not 0.
    Vec3 r = lerp(before->rotation, after->rotation, t);
    SceneObject& o = object();
    // A pose the object holds already is not placed again (a finished clip holds its last
    // pose): from the same pose, with neither the object nor anything above it placed since,
    // placing would write the same local placement.
    if (posed_ && !o.placedSince(posedAt_) && sameBits(p, posedPosition_) &&
        sameBits(r, turnAngles_))
        return;
    if (!turnMade_ || !sameBits(r, turnAngles_)) {
        turn_ = Quat::fromEuler(r);
        turnAngles_ = r;
        turnMade_ = true;
    }
    const Quat q = turn_;
    // Key poses are relative to the parent: under an unturned parent at (10, 0, 0), position (1,
    // 2, 0) lands at (11, 2, 0).
    if (o.parent()) {
        Vec3 pp;
        Quat pr;
        o.parent()->worldPlacement(pp, pr);
        o.placeSilently(pp + pr.rotate(p), pr * q, pp, pr);
    } else {
        o.placeSilently(p, q);
    }
    posed_ = true;
    posedPosition_ = p;
    // Read after placing, so that this placement does not count as a later one.
    posedAt_ = SceneObject::placementClock();
}

}  // namespace ts
