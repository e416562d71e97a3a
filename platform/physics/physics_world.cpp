#include "platform/physics/physics_world.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"

namespace ts {

std::int64_t PhysicsWorld::cellKey(int x, int y, int z) {
    auto u = [](int v) {
        return static_cast<std::int64_t>(static_cast<std::uint32_t>(v) & 0x1FFFFF);
    };
    return (u(x) << 42) | (u(y) << 21) | u(z);
}

// floor(v / kCellSize) as an int, without the library floor (a long sequence
// on targets without a rounding instruction): the conversion truncates toward
// zero, so a negative quotient with a fraction steps down one. Every float of
// 2^23 and beyond is whole, so the conversion back is exact where it matters.
int PhysicsWorld::cellOf(float v) {
    const float q = v / kCellSize;
    const int i = static_cast<int>(q);
    return static_cast<float>(i) > q && i != std::numeric_limits<int>::min() ? i - 1 : i;
}

PhysicsWorld::CellRange PhysicsWorld::cellsOf(const Aabb& b) {
    return {cellOf(b.min.x), cellOf(b.min.y), cellOf(b.min.z),
            cellOf(b.max.x), cellOf(b.max.y), cellOf(b.max.z)};
}

namespace {

// A box around the collider's world position that holds its world box
// (BoxCollider::worldBounds) whatever its rotation, or false when that cannot
// be promised cheaply (not a finite position, or a rotation that is not a unit
// quaternion within 1e-3). A quaternion q of norm n turns a vector v by
// n R v + (1 - n) v with R a rotation, so the box's center moves from the
// position by at most |center| (1 + 2 |n - 1|) and each half extent is at most
// |size / 2| (1 + 2 |n - 1|); the factor 1.01 and the margin in proportion to
// the position cover that and the rounding of both boxes many times over.
// `extent` is reachExtent of the collider's center and size.
bool reachOf(const BoxCollider& collider, float extent, Aabb& reach) {
    Vec3 p;
    Quat r;
    collider.object().worldPlacement(p, r);
    const float n = r.w * r.w + r.x * r.x + r.y * r.y + r.z * r.z;
    if (!(std::fabs(n - 1) <= 1e-3f)) return false;
    const float radius =
        extent + 1e-5f * (std::fabs(p.x) + std::fabs(p.y) + std::fabs(p.z)) + 1e-5f;
    if (!std::isfinite(radius)) return false;
    const Vec3 e{radius, radius, radius};
    reach = {p - e, p + e};
    return true;
}

float reachExtent(Vec3 center, Vec3 size) {
    return (center.length() + (size * 0.5f).length()) * 1.01f;
}

// True when `inner` lies within `outer` (false for a NaN).
bool within(const Aabb& inner, const Aabb& outer) {
    return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y && inner.min.z >= outer.min.z &&
           inner.max.x < outer.max.x && inner.max.y < outer.max.y && inner.max.z < outer.max.z;
}

}  // namespace

void PhysicsWorld::insert(BoxCollider& volume) {
    // Volumes are static: the box is kept and tested as it was placed.
    Aabb b = volume.worldBounds();
    volume.gridBounds_ = b;
    for (int x = cellOf(b.min.x); x <= cellOf(b.max.x); ++x)
        for (int y = cellOf(b.min.y); y <= cellOf(b.max.y); ++y)
            for (int z = cellOf(b.min.z); z <= cellOf(b.max.z); ++z)
                grid_[cellKey(x, y, z)].push_back(&volume);
    volume.inGrid_ = true;
    volume.gridOrder_ = volumeCount_++;
    ++gridVersion_;
}

void PhysicsWorld::add(BoxCollider& collider) {
    collider.isBody_ = collider.body() != nullptr;
    if (collider.isBody_) {
        for (const BodyState& b : bodies_)
            if (b.collider == &collider) return;
        bodies_.push_back(BodyState{&collider});
    } else if (!collider.inGrid_) {
        insert(collider);
    }
}

void PhysicsWorld::remove(BoxCollider& collider) {
    // Disabled volumes stay in the grid and are skipped; bodies leave the list.
    if (collider.isBody_) {
        bodies_.erase(std::remove_if(bodies_.begin(), bodies_.end(),
                                     [&](const BodyState& b) { return b.collider == &collider; }),
                      bodies_.end());
    }
    for (BodyState& b : bodies_)
        b.inside.erase(std::remove(b.inside.begin(), b.inside.end(), &collider), b.inside.end());
}

void PhysicsWorld::gather(BodyState& body, const CellRange& cells) {
    body.nearby.clear();
    body.cells = cells;
    // The cells' own box: a coordinate v of it has cellOf(v) within the cells.
    // Its corners are exact floats for cell numbers below 2^20; beyond, the
    // box is left empty and the body gathers again at every step.
    constexpr int kExact = 1 << 20;
    auto exact = [](int cell) { return cell > -kExact && cell < kExact; };
    auto edge = [](int cell) { return static_cast<float>(cell) * kCellSize; };
    if (exact(cells.x0) && exact(cells.y0) && exact(cells.z0) && exact(cells.x1) &&
        exact(cells.y1) && exact(cells.z1)) {
        body.region = {{edge(cells.x0), edge(cells.y0), edge(cells.z0)},
                       {edge(cells.x1 + 1), edge(cells.y1 + 1), edge(cells.z1 + 1)}};
    } else {
        body.region = {{1, 1, 1}, {0, 0, 0}};
    }
    body.gatheredAt = gridVersion_;
    // A volume in several of the body's cells is gathered once.
    const std::uint64_t pass = ++pass_;
    for (int x = cells.x0; x <= cells.x1; ++x)
        for (int y = cells.y0; y <= cells.y1; ++y)
            for (int z = cells.z0; z <= cells.z1; ++z) {
                auto it = grid_.find(cellKey(x, y, z));
                if (it == grid_.end()) continue;
                for (BoxCollider* v : it->second) {
                    if (v->lastGatheredBy_ == pass) continue;
                    v->lastGatheredBy_ = pass;
                    body.nearby.push_back(v);
                }
            }
}

void PhysicsWorld::detect(Scene& scene) {
    entries_.clear();
    lastTests_ = 0;
    for (BodyState& body : bodies_) {
        const BoxCollider& collider = *body.collider;
        const bool resized = !(body.center == collider.center) || !(body.size == collider.size);
        if (!body.boundsKnown || resized || collider.object().placedSince(body.boundsAt)) {
            body.boundsAt = SceneObject::placementClock();
            if (resized || !body.boundsKnown) {
                body.center = collider.center;
                body.size = collider.size;
                body.extent = reachExtent(body.center, body.size);
            }
            body.exact = !reachOf(collider, body.extent, body.reach);
            if (body.exact) {
                body.bounds = collider.worldBounds();
                body.reach = body.bounds;
            }
            body.boundsKnown = true;
        }
        // The volumes gathered from cells holding the reach are all those in
        // the cells of the world box, and perhaps a few more: a volume
        // overlapping the box shares a point with it, and that point's cell is
        // in both boxes' cells.
        if (body.gatheredAt != gridVersion_ || !within(body.reach, body.region))
            gather(body, cellsOf(body.reach));
        candidates_.clear();
        // Most steps no volume is within reach, and then none overlaps the
        // world box: it is made only for a volume within reach.
        bool near = false;
        for (BoxCollider* v : body.nearby) {
            if (!v->enabledInHierarchy()) continue;
            ++lastTests_;
            if (v->gridBounds_.overlaps(body.reach)) {
                near = true;
                break;
            }
        }
        if (near) {
            if (!body.exact) {
                body.bounds = collider.worldBounds();
                body.exact = true;
            }
            const Aabb bb = body.bounds;
            for (BoxCollider* v : body.nearby) {
                if (!v->enabledInHierarchy()) continue;
                ++lastTests_;
                if (v->gridBounds_.overlaps(bb)) candidates_.push_back(v);
            }
        }
        if (candidates_.empty()) {
            body.inside.clear();
            continue;
        }
        // In placement order, not by address: the order of the entries must not
        // depend on where the heap put the volumes.
        std::sort(candidates_.begin(), candidates_.end(),
                  [](const BoxCollider* a, const BoxCollider* b) {
                      return a->gridOrder_ < b->gridOrder_;
                  });
        for (BoxCollider* v : candidates_)
            if (std::find(body.inside.begin(), body.inside.end(), v) == body.inside.end())
                entries_.emplace_back(body.collider, v);
        body.inside = candidates_;
    }
    if (entries_.empty()) return;
    // Handlers may enable, disable or destroy anything: dispatch from a copy and
    // skip what stopped being enabled meanwhile.
    auto entries = entries_;
    for (auto [bodyCollider, volume] : entries) {
        if (!volume->enabledInHierarchy() || !bodyCollider->enabledInHierarchy()) continue;
        SceneObject& bodyObject = bodyCollider->object();
        scene.record(TraceKind::TriggerEntry, volume->object().name(), bodyObject.name());
        auto deliver = [](SceneObject& o, BoxCollider& other) {
            auto& comps = o.components();
            for (std::size_t i = 0; i < comps.size(); ++i)
                if (comps[i]->enabledInHierarchy()) comps[i]->triggerEntry(other);
        };
        deliver(bodyObject, *volume);
        SceneObject* rigid = bodyCollider->body() ? &bodyCollider->body()->object() : nullptr;
        if (rigid && rigid != &bodyObject) deliver(*rigid, *volume);
        deliver(volume->object(), *bodyCollider);
        scene.flushDestroyed();
    }
}

}  // namespace ts
