// Every stretch with a lower limit (the levels' score rules) has its board,
// and the board's face shows that limit.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/score/level_score.h"
#include "packages/render/model.h"
#include "platform/scene/scene.h"
#include "shipped_game.h"

namespace ts::test {
namespace {

TEST(SlowDownBoards, ShowTheLimitOfTheirStretch) {
    ShippedGame g("Gameplay 12", 0);  // the level scene holds every level's content
    g.playTo(1);
    int scores = 0, boards = 0;
    for (const auto& scene : g.engine().scenes())
        for (const auto& o : scene->allObjects()) {
            const LevelScore* score = o->find<LevelScore>();
            if (!score) continue;
            ++scores;
            for (const RouteLimit& limit : score->rules.limits) {
                SCOPED_TRACE(o->name() + " " + limit.from);
                SceneObject* sign = g.object(limit.from + "_boardsign");
                ASSERT_NE(sign, nullptr);
                ASSERT_NE(sign->find<Model>(), nullptr);
                EXPECT_EQ(sign->find<Model>()->shape, "board");
                EXPECT_EQ(sign->find<Model>()->count, static_cast<int>(std::lround(limit.kmh)));
                EXPECT_EQ(sign->parent(), g.object(limit.from + "_board"));
                ++boards;
            }
        }
    EXPECT_EQ(scores, 5);
    EXPECT_EQ(boards, 3);
}

}  // namespace
}  // namespace ts::test
