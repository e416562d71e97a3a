// The HUD texture redrawn where the HUD changed gives the picture of a HUD
// drawn afresh.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "platform/scene/scene_object.h"
#include "platform/ui/screen_rect.h"
#include "platform/ui/slider.h"
#include "platform/ui/text_label.h"
#include "render_support.h"

namespace ts {
namespace {

TEST(HudRedraw, ChangedShapesRedrawnInPlaceMatchAWholeRedraw) {
    test::FixtureGame game("Driving");
    const RenderStats& stats = test::offscreenRenderer().stats();
    test::Picture before = test::render(game.engine);

    // A button moves a little: the same shapes, moved; what it leaves, on
    // tiles still laid over, must be cleared as well.
    auto* button = game.object("pausebtn")->find<ScreenRect>();
    button->offsetMin.x -= 40;
    button->offsetMax.x -= 40;
    test::Picture partly = test::render(game.engine);
    EXPECT_TRUE(stats.hudRedrawn);
    EXPECT_TRUE(stats.hudPartly);
    EXPECT_NE(partly.rgba, before.rgba);

    // Another size and back: the texture is drawn whole.
    test::render(game.engine, 640, 360);
    test::Picture whole = test::render(game.engine);
    EXPECT_TRUE(stats.hudRedrawn);
    EXPECT_FALSE(stats.hudPartly);
    EXPECT_EQ(partly.rgba, whole.rgba);

    // A slider's fill and a number change in place.
    game.object("throttle")->find<Slider>()->setValue(0.3f);
    game.object("leveltext")->find<TextLabel>()->setText("Level 9");
    test::Picture changed = test::render(game.engine);
    EXPECT_TRUE(stats.hudPartly);
    test::render(game.engine, 640, 360);
    EXPECT_EQ(changed.rgba, test::render(game.engine).rgba);

    // A label of another length is another HUD: drawn whole.
    game.object("leveltext")->find<TextLabel>()->setText("Level 10");
    test::render(game.engine);
    EXPECT_TRUE(stats.hudRedrawn);
    EXPECT_FALSE(stats.hudPartly);
}

// A picture drawn once takes the HUD straight onto the frame: the same
// picture but for a few levels where shapes overlap at their soft edges, and
// the texture kept for the frames after it is left as it was.
TEST(HudRedraw, StraightHudMatchesTheTextureWithinAFewLevels) {
    test::FixtureGame game("Driving");
    Renderer& renderer = test::offscreenRenderer();
    test::Picture layered = test::render(game.engine);

    renderer.setHudLayer(false);
    test::Picture straight = test::render(game.engine);
    renderer.setHudLayer(true);
    EXPECT_TRUE(renderer.stats().hudRedrawn);
    ASSERT_EQ(straight.rgba.size(), layered.rgba.size());
    int largest = 0;
    std::size_t differing = 0;
    for (std::size_t i = 0; i < straight.rgba.size(); ++i) {
        int d = std::abs(straight.rgba[i] - layered.rgba[i]);
        largest = std::max(largest, d);
        differing += d != 0;
    }
    EXPECT_LE(largest, 3);
    EXPECT_LT(differing, straight.rgba.size() / 20);

    // The texture still holds this HUD: laid over, not drawn again.
    test::Picture after = test::render(game.engine);
    EXPECT_FALSE(renderer.stats().hudRedrawn);
    EXPECT_EQ(after.rgba, layered.rgba);
}

}  // namespace
}  // namespace ts
