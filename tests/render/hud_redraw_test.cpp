// The HUD texture redrawn where the HUD changed gives the picture of a HUD
// drawn afresh.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace ts
