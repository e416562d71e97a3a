// The shipped content's screens rendered offscreen, as `trackside shot`
// draws them, probed where their elements stand: the menu, a level's driving
// view with its HUD, a hint, the stop panel, the result panel and the fail
// panel. The times are those of docs/levels.md for the scripts in
// content/scripts.
#include <gtest/gtest.h>

#include "packages/render/camera.h"
#include "packages/render/hud/hud_layout.h"
#include "platform/scene/scene.h"
#include "screen_boxes.h"
#include "shipped_game.h"

namespace ts::test {
namespace {

ScreenBox boxOf(const Engine& engine, const std::string& name) {
    HudLayout layout = layoutHud(engine, kW, kH);
    for (const HudItem& item : layout.items)
        if (item.object->name() == name) return item.box;
    ADD_FAILURE() << "no HUD element " << name;
    return {};
}

Picture::Rgb hex(std::uint32_t c) {
    return {static_cast<int>(c >> 16), static_cast<int>((c >> 8) & 0xff),
            static_cast<int>(c & 0xff)};
}

// A point of a button's face clear of its icon, label and highlight.
Picture::Rgb buttonFace(const Picture& p, const ScreenBox& b) {
    return p.at(b.x0 + (b.x1 - b.x0) * 0.07f, b.y0 + (b.y1 - b.y0) * 0.4f);
}

// A point of a panel's left margin, clear of what it holds.
Picture::Rgb panelMargin(const Picture& p, const ScreenBox& b) {
    return p.at(b.x0 + (b.x1 - b.x0) * 0.025f, (b.y0 + b.y1) / 2);
}

bool light(Picture::Rgb c) {
    return c.r > 225 && c.g > 225 && c.b > 225;
}

int brightness(Picture::Rgb c) {
    return c.r + c.g + c.b;
}

TEST(ShippedScreens, MenuShowsTitlePlayAndExit) {
    ShippedGame game("Menu", std::nullopt);
    game.playTo(1);
    Picture p = render(game.engine());
    ScreenBox play = boxOf(game.engine(), "playbtn");
    EXPECT_LE(difference(buttonFace(p, play), hex(0x2e8b57)), 12);
    // The play icon: white to the left of the label.
    ScreenBox icon{play.x0, play.y0, (play.x0 + play.x1) / 2, play.y1};
    EXPECT_GT(countPixels(p, icon, light), 100);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "exitbtn")), hex(0xa33b3b)), 12);
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "menutitle"), light), 400) << "TRACKSIDE";
}

TEST(ShippedScreens, DrivingViewDrawsTheWorldUnderTheHud) {
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(40);
    const Camera* camera = chooseCamera(game.engine());
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->object().name(), "cabcam") << "the hand-over's camera";
    Picture p = render(game.engine());
    // The world: sky at the top, the train and the line below the horizon.
    Picture::Rgb sky = p.at(640, 690);
    EXPECT_GT(sky.b, sky.r + 30);
    Picture::Rgb below = p.at(640, 200);
    EXPECT_GT(difference(below, sky), 60);
    // The HUD over it: the reverser (Drive was pressed), stop, the speedometer, the level.
    EXPECT_FALSE(game.object("Drivebutton")->activeSelf());
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "Reversbutton")), hex(0x6e6e2a)), 12);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "stopbutton")), hex(0xa33b3b)), 12);
    ScreenBox dial = boxOf(game.engine(), "speedometer");
    float r = std::min(dial.x1 - dial.x0, dial.y1 - dial.y0) / 2;
    Picture::Rgb face =
        p.at((dial.x0 + dial.x1) / 2 + 0.4f * r, (dial.y0 + dial.y1) / 2 + 0.45f * r);
    EXPECT_LE(difference(face, hex(0x18212c)), 30) << "the dial's dark face";
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "Leveltext"), light, 1), 40)
        << "the level number";
}

TEST(ShippedScreens, HintStandsInItsBoxWithIconAndText) {
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(106);  // 950 m: busy track (105.4 s)
    ASSERT_TRUE(game.object("hintbusy")->activeInHierarchy());
    Picture p = render(game.engine());
    // Where its ScreenRect puts it: 560 x 116, centred, 76 under the top edge
    // (below the banners).
    ScreenBox hint = boxOf(game.engine(), "hintbusy");
    EXPECT_NEAR(hint.x0, kW / 2.0f - 280, 0.5f);
    EXPECT_NEAR(hint.x1, kW / 2.0f + 280, 0.5f);
    EXPECT_NEAR(hint.y0, kH - 76 - 116, 0.5f);
    EXPECT_NEAR(hint.y1, kH - 76, 0.5f);
    Picture::Rgb amber = hex(0xa0681e);
    float midY = (hint.y0 + hint.y1) / 2;
    EXPECT_LE(difference(p.at(hint.x0 + (hint.x1 - hint.x0) * 0.18f, midY), amber), 22);
    EXPECT_GT(difference(p.at(hint.x0 - 10, midY), amber), 40) << "nothing of it left of its box";
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "hintbusyicon"), light), 300)
        << "the warning sign";
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "hintbusytext"), light), 300) << "the text";
}

TEST(ShippedScreens, StopPanelAsksForTheBrakeOverADimmedView) {
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(79);  // 650 m: the stop panel (78.2 s)
    SceneObject* panel = game.object("panelstop");
    ASSERT_TRUE(panel->activeInHierarchy());
    Picture p = render(game.engine());
    ScreenBox box = boxOf(game.engine(), "panelstop");
    EXPECT_LE(difference(panelMargin(p, box), hex(0x8b1e1e)), 14);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "brakecontrol")), hex(0x2a4d6e)), 12);
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "brackimage"), light), 300) << "the stop sign";
    // The view around the panel is dimmed while it shows.
    panel->setActive(false);
    Picture open = render(game.engine());
    panel->setActive(true);
    Picture::Rgb dimmed = p.at(160, 360), clear = open.at(160, 360);
    EXPECT_LT(brightness(dimmed), brightness(clear) * 0.8f);
}

TEST(ShippedScreens, ResultPanelOffersNextRestartAndHome) {
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(338);  // the result panel from 336.1 s
    ASSERT_TRUE(game.object("completepanel")->activeInHierarchy());
    Picture p = render(game.engine());
    EXPECT_LE(difference(panelMargin(p, boxOf(game.engine(), "completepanel")), hex(0x0b1a2c)), 14);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "completenextbtn")), hex(0x2e8b57)),
              12);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "completerestartbtn")), hex(0x2a4d6e)),
              12);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "completehomebtn")), hex(0x2a4d6e)),
              12);
    auto green = [](Picture::Rgb c) { return difference(c, hex(0x3cd070)) < 30; };
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "completecheck"), green), 100)
        << "the check mark";
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "completetitle"), light), 400)
        << "Route complete!";
}

TEST(ShippedScreens, FailPanelOffersRestartAndHome) {
    ShippedGame game("Gameplay 12", 2, "level3-wrong-line.script");
    game.playTo(156);  // the gorge at 149.4 s, the fail panel 4.7 s later
    ASSERT_TRUE(game.object("failpanel")->activeInHierarchy());
    EXPECT_EQ(chooseCamera(game.engine())->object().name(), "firecam");
    Picture p = render(game.engine());
    EXPECT_LE(difference(panelMargin(p, boxOf(game.engine(), "failpanel")), hex(0x5a1414)), 14);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "failrestartbtn")), hex(0x2e8b57)), 12);
    EXPECT_LE(difference(buttonFace(p, boxOf(game.engine(), "failhomebtn")), hex(0x2a4d6e)), 12);
    EXPECT_GT(countPixels(p, boxOf(game.engine(), "failtitle"), light), 400)
        << "The train crashed!";
}

}  // namespace
}  // namespace ts::test
