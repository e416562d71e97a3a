#pragma once
// Trigger detection of one scene. Trigger volumes sit in a uniform grid, so the
// cost of a step grows with the bodies and the volumes near them, not with the
// length of the route. Volumes are static: a volume is placed in the grid when
// it is first enabled, at its world placement then.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/physics/box_collider.h"

namespace ts {

class BoxCollider;
class Scene;

class PhysicsWorld {
  public:
    static constexpr float kCellSize = 16.0f;
    // The grid cell along one axis that holds the coordinate `v`: floor(v / kCellSize).
    static int cellOf(float v);

    void add(BoxCollider& collider);
    void remove(BoxCollider& collider);
    // Reports every body that started to overlap an enabled volume since the
    // last call: trigger entry on the body's components, then on the volume's.
    void detect(Scene& scene);

    std::size_t volumeCount() const { return volumeCount_; }
    std::size_t bodyCount() const { return bodies_.size(); }
    // Trigger tests made by the last detect (for the benchmarks).
    std::size_t lastTests() const { return lastTests_; }

  private:
    struct CellRange {
        int x0 = 0, y0 = 0, z0 = 0, x1 = -1, y1 = -1, z1 = -1;
        bool operator==(const CellRange&) const = default;
    };
    struct BodyState {
        BoxCollider* collider;
        std::vector<BoxCollider*> inside;
        // The volumes in the cells the body touched at its last test, each once;
        // gathered again when it touches other cells or a volume was placed.
        CellRange cells;
        std::uint64_t gatheredAt = 0;  // the grid version they were gathered at
        std::vector<BoxCollider*> nearby;
        Aabb region;  // the world box of those cells
        // At placement stamp boundsAt, from the collider's center and size: the
        // body's reach, a box around its position that holds its world box
        // whatever its rotation, and the world box itself once a volume came
        // within reach (exact). Kept while the body and its ancestors stay
        // where they were (a standing train).
        bool boundsKnown = false;
        std::uint64_t boundsAt = 0;
        Vec3 center, size;
        float extent = 0;  // the reach's bound for that center and size
        Aabb reach;
        bool exact = false;
        Aabb bounds;
    };
    static std::int64_t cellKey(int x, int y, int z);
    static CellRange cellsOf(const Aabb& box);
    void insert(BoxCollider& volume);
    void gather(BodyState& body, const CellRange& cells);

    std::unordered_map<std::int64_t, std::vector<BoxCollider*>> grid_;
    std::vector<BodyState> bodies_;
    std::vector<BoxCollider*> candidates_;
    std::vector<std::pair<BoxCollider*, BoxCollider*>> entries_;
    std::size_t volumeCount_ = 0;
    std::size_t lastTests_ = 0;
    std::uint64_t pass_ = 0;         // numbers each gathering pass over a body's cells
    std::uint64_t gridVersion_ = 1;  // changes with every volume placed in the grid
};

}  // namespace ts
