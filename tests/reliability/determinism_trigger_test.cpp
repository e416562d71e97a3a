// A body that enters two trigger volumes in the same physics step gets the
// entries in the order the volumes were placed, whichever was allocated
// first: an order taken from heap addresses changes between runs and made
// the trace of a level script differ from one run to the next.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "platform/scene/scene.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// Junctions 100 m apart, each with a left and a right volume at the same place,
// created left first; the odd ones are placed in the grid right first. Under
// an order by address, some junction would report against its placement.
TEST(DeterministicTriggers, EntriesOfOneStepFollowThePlacementOrder) {
    constexpr int kJunctions = 8;
    test::EngineFixture f;
    SceneObject* train = nullptr;
    std::vector<SceneObject*> left, right;
    f.loadScene("line", [&](Scene& s) {
        train = &s.createObject("train");
        train->add<RigidBody>();
        train->add<BoxCollider>().size = {2, 2, 2};
        for (int j = 0; j < kJunctions; ++j)
            for (auto* side : {&left, &right}) {
                SceneObject& v =
                    s.createObject((side == &left ? "left" : "right") + std::to_string(j));
                v.setLocalPosition({100.0f * static_cast<float>(j + 1), 0, 0});
                v.add<BoxCollider>().size = {4, 4, 4};
                v.setActive(false);
                side->push_back(&v);
            }
    });
    std::vector<std::string> expected;
    for (int j = 0; j < kJunctions; ++j) {
        // A volume is placed in the grid when it is first enabled.
        SceneObject* firstPlaced = j % 2 ? right[j] : left[j];
        SceneObject* secondPlaced = j % 2 ? left[j] : right[j];
        firstPlaced->setActive(true);
        secondPlaced->setActive(true);
        expected.push_back(firstPlaced->name());
        expected.push_back(secondPlaced->name());
    }
    f.runFrames(1);
    for (int j = 0; j < kJunctions; ++j) {
        train->setWorldPosition({100.0f * static_cast<float>(j + 1), 0, 0});
        f.runFrames(3);
    }
    std::vector<std::string> entries;
    for (const auto& e : f.eventsOf(TraceKind::TriggerEntry)) entries.push_back(e.object);
    EXPECT_EQ(entries, expected);
}

}  // namespace
}  // namespace ts
