// The shipped screens laid out at a desktop size (1280 x 720) and at two
// phone shapes held sideways (844 x 390 and 1688 x 780, 19.5:9): no control,
// hint or label lies under a banner placeholder's area, and on the small
// phone every control is at least 44 px each way and no text is drawn
// smaller than 12 px (the settings panel's pages at more phone shapes and
// with large text: settings_screens_test.cpp).
#include <gtest/gtest.h>

#include <cmath>

#include "packages/render/camera.h"
#include "packages/render/hud/hud_layout.h"
#include "packages/render/hud/hud_renderer.h"
#include "packages/render/world/mat4.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "screen_boxes.h"
#include "shipped_game.h"

namespace ts::test {
namespace {

struct Size {
    int w, h;
};
constexpr Size kSizes[] = {{1280, 720}, {844, 390}, {1688, 780}};
constexpr Size kPhone{844, 390};

// Probes the screen as it stands now; `screen` names it in the failures.
void probe(const Engine& engine, const std::string& screen) {
    for (Size size : kSizes) {
        HudLayout layout = layoutHud(engine, size.w, size.h);
        AdBannerBoxes ads = adBannerBoxes(size.w, size.h);
        const std::string where =
            screen + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
        // The banners stay inside the strip the content keeps free for them.
        for (const ScreenBox& banner : {ads.adaptive, ads.top, ads.topLeft})
            EXPECT_GE(banner.y0, static_cast<float>(size.h) - kAdStripHeight * layout.scale)
                << where;
        for (const HudItem& item : layout.items) {
            const ScreenBox& b = item.box;
            // Backdrops that fill the screen (the loading screen, the canvas) lie
            // under everything by design.
            float area = (b.x1 - b.x0) * (b.y1 - b.y0);
            if (area >= 0.9f * static_cast<float>(size.w * size.h)) continue;
            for (const ScreenBox& banner : {ads.adaptive, ads.top, ads.topLeft})
                EXPECT_FALSE(overlaps(b, banner))
                    << where << ": " << item.object->name() << " " << describe(b)
                    << " lies under a banner " << describe(banner);
        }
        if (size.w != kPhone.w || size.h != kPhone.h) continue;
        for (const HudItem& item : layout.items) {
            if (!isControl(*item.object)) continue;
            EXPECT_GE(item.box.x1 - item.box.x0, 44 - 0.01f)
                << where << ": " << item.object->name() << " is too narrow to touch";
            EXPECT_GE(item.box.y1 - item.box.y0, 44 - 0.01f)
                << where << ": " << item.object->name() << " is too low to touch";
        }
        render(engine, size.w, size.h);
        const RenderStats& stats = offscreenRenderer().stats();
        EXPECT_GE(stats.smallestHudText, 12 - 0.01f)
            << where << ": \"" << stats.smallestHudTextRun << "\" is drawn too small";
    }
}

// Shows each of `panels` on its own (the others of the list hidden) and probes it.
void probePanels(ShippedGame& game, const std::string& screen,
                 const std::vector<std::string>& panels) {
    for (const std::string& name : panels) {
        for (const std::string& other : panels) game.object(other)->setActive(other == name);
        probe(game.engine(), screen + ", " + name);
    }
    for (const std::string& name : panels) game.object(name)->setActive(false);
}

TEST(ShippedLayout, MenuPanelsKeepClearOfBannersAndFitAPhone) {
    ShippedGame game("Menu", std::nullopt);
    game.playTo(1);
    probe(game.engine(), "menu");
    game.object("menupanel")->setActive(false);
    probePanels(game, "menu", {"Modepanel", "levelpanel", "exitpanel", "loadingpanel"});
}

TEST(ShippedLayout, SettingsPagesKeepClearOfBannersAndFitAPhone) {
    // The settings panel from the menu and from the pause panel, on each of
    // its pages (a larger screen shows both at once).
    ShippedGame menu("Menu", std::nullopt);
    menu.playTo(1);
    menu.object("settingsbtn")->find<Button>()->press();
    ShippedGame level("Gameplay 12", 0);
    level.playTo(30);
    level.object("Pausepanel")->setActive(true);
    level.object("pausesettingsbtn")->find<Button>()->press();
    for (ShippedGame* game : {&menu, &level}) {
        ASSERT_TRUE(game->object("settingspanel")->activeInHierarchy());
        probe(game->engine(), "settings, sound and view");
        game->object("settingsshowkeys")->find<Button>()->press();
        probe(game->engine(), "settings, keys");
    }
}

TEST(ShippedLayout, DrivingScreensKeepClearOfBannersAndFitAPhone) {
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(40);
    probe(game.engine(), "driving");
    game.object("moregroup")->setActive(true);
    game.object("morebtn")->setActive(false);
    game.object("lessbtn")->setActive(true);
    probe(game.engine(), "driving with the folded controls open");
    game.object("lessbtn")->setActive(false);
    game.object("moregroup")->setActive(false);
    game.object("morebtn")->setActive(true);
    // Every hint in turn, with the turn prompts and the panels of the route.
    game.object("hintPanel")->setActive(true);
    probePanels(
        game, "driving",
        {"hintstop", "hintright", "hintleft", "hintslow", "hintlimit", "hintbusy", "hintbusywait"});
    probePanels(game, "driving",
                {"lefttrunarow", "Righttrunarow", "panelstop", "brakpanel", "traincomstopbtn",
                 "opndoorbtn", "closedoorpanel", "startdooropn", "opendoorlv4", "drivbts",
                 "backouthint", "swipbtn", "lvl2png", "Pausepanel", "celebrpanel", "completepanel",
                 "failpanel", "l1_titlecard", "skipbtn"});
}

TEST(ShippedLayout, EndPanelsWithTheirScoreKeepClearOfBannersAndFitAPhone) {
    // As the scripts end: the result panel with its score card, the fail panel
    // with its note of what went wrong, their texts filled in.
    ShippedGame done("Gameplay 12", 0, "level1.script");
    done.playTo(338);  // the result panel from 336.1 s
    ASSERT_TRUE(done.object("completepanel")->activeInHierarchy());
    ASSERT_TRUE(done.object("scorecard")->activeInHierarchy());
    probe(done.engine(), "level 1's result");
    ShippedGame crashed("Gameplay 12", 3, "level4-wrong-line.script");
    crashed.playTo(314);  // the fail panel from 312.3 s
    ASSERT_TRUE(crashed.object("failpanel")->activeInHierarchy());
    ASSERT_TRUE(crashed.object("scorefaults")->activeInHierarchy());
    probe(crashed.engine(), "level 4's crash");
}

TEST(ShippedLayout, TheLineAheadOfTheCabStaysClearOfTheDrivingHud) {
    // Level 1 on its first straight, from the cab: the line from 15 m to 300 m
    // ahead lies under no element of the driving HUD, at every screen shape.
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(40);
    const Camera* camera = chooseCamera(game.engine());
    ASSERT_NE(camera, nullptr);
    ASSERT_EQ(camera->object().name(), "cabcam");
    Vec3 eye = camera->object().worldPosition();
    Quat look = camera->object().worldRotation();
    Vec3 forward = look.rotate({0, 0, 1});
    float flat = std::sqrt(forward.x * forward.x + forward.z * forward.z);
    ASSERT_GT(flat, 0.5f);
    Vec3 along{forward.x / flat, 0, forward.z / flat};
    for (Size size : kSizes) {
        Mat4 viewProj = Mat4::perspective(camera->fov, static_cast<float>(size.w) / size.h,
                                          camera->near, camera->far) *
                        Mat4::view(eye, look);
        HudLayout layout = layoutHud(game.engine(), size.w, size.h);
        for (float d : {15.0f, 25.0f, 40.0f, 70.0f, 120.0f, 200.0f, 300.0f}) {
            float w = 0;
            Vec3 rail{eye.x + along.x * d, 0.2f, eye.z + along.z * d};
            Vec3 ndc = viewProj.project(rail, w);
            ASSERT_GT(w, 0) << d << " m ahead is behind the camera";
            float x = (ndc.x + 1) / 2 * static_cast<float>(size.w);
            float y = (ndc.y + 1) / 2 * static_cast<float>(size.h);
            ASSERT_TRUE(x > 0 && x < size.w && y > 0 && y < size.h)
                << d << " m ahead is off screen";
            for (const HudItem& item : layout.items) {
                const ScreenBox& b = item.box;
                float area = (b.x1 - b.x0) * (b.y1 - b.y0);
                if (area >= 0.9f * static_cast<float>(size.w * size.h)) continue;
                EXPECT_FALSE(b.contains(x, y))
                    << size.w << "x" << size.h << ": " << item.object->name() << " covers the line "
                    << d << " m ahead";
            }
        }
    }
}

TEST(ShippedLayout, FoldedControlsOpenAndCloseFromOneButton) {
    ShippedGame game("Gameplay 12", 0, "level1.script");
    game.playTo(40);
    SceneObject* group = game.object("moregroup");
    EXPECT_FALSE(group->activeInHierarchy()) << "folded at the start";
    for (const char* name : {"enginebtn", "cabinlightsbtn", "hornbtn", "bellbtn", "cabindoorbtn"})
        EXPECT_EQ(game.object(name)->parent(), group) << name;
    game.object("morebtn")->find<Button>()->press();
    EXPECT_TRUE(group->activeInHierarchy());
    EXPECT_FALSE(game.object("morebtn")->activeSelf());
    game.object("lessbtn")->find<Button>()->press();
    EXPECT_FALSE(group->activeInHierarchy());
    EXPECT_TRUE(game.object("morebtn")->activeSelf());
}

}  // namespace
}  // namespace ts::test
