#pragma once
// Trigger detection of one scene. Trigger volumes sit in a uniform grid, so the
// cost of a step grows with the bodies and the volumes near them, not with the
// length of the route. Volumes are static: a volume is placed in the grid when
// it is first enabled, at its world placement then.
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace ts {

class BoxCollider;
class Scene;

class PhysicsWorld {
public:
    static constexpr float kCellSize = 16.0f;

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
    struct BodyState {
        BoxCollider* collider;
        std::vector<BoxCollider*> inside;
    };
    static std::int64_t cellKey(int x, int y, int z);
    void insert(BoxCollider& volume);

    std::unordered_map<std::int64_t, std::vector<BoxCollider*>> grid_;
    std::vector<BodyState> bodies_;
    std::vector<BoxCollider*> candidates_;
    std::vector<std::pair<BoxCollider*, BoxCollider*>> entries_;
    std::size_t volumeCount_ = 0;
    std::size_t lastTests_ = 0;
    std::uint32_t stamp_ = 0;
};

}  // namespace ts
