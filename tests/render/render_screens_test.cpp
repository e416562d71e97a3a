// The fixture screens rendered offscreen, probed where their elements stand.
#include <gtest/gtest.h>

#include "packages/rail/rail_network.h"
#include "packages/render/camera.h"
#include "packages/render/hud/hud_layout.h"
#include "packages/render/world/mat4.h"
#include "platform/scene/scene.h"
#include "render_support.h"

namespace ts::test {
namespace {

ScreenBox boxOf(const Engine& engine, const std::string& name, int w = 1280, int h = 720) {
    HudLayout layout = layoutHud(engine, w, h);
    for (const HudItem& item : layout.items)
        if (item.object->name() == name) return item.box;
    ADD_FAILURE() << "no HUD element " << name;
    return {};
}

bool greenish(Picture::Rgb c) {
    return c.g > c.r + 20 && c.g > c.b + 10;
}

TEST(RenderScreens, DrivingViewShowsSkyTrackAndHud) {
    FixtureGame game("Driving");
    Picture p = render(game.engine);

    // Sky at the top: blue above the horizon.
    Picture::Rgb sky = p.at(1000, 700);
    EXPECT_GT(sky.b, sky.r + 30);
    EXPECT_GT(sky.b, 170);

    // The track under the camera: ballast and rails, grey, where grass is green.
    const Camera* cam = chooseCamera(game.engine);
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->object().name(), "ChaseCamera");
    const auto* rail = game.object("Line")->find<RailNetwork>();
    const TrackPiece* piece = rail->network().piece(0);
    Vec3 eye = cam->object().worldPosition();
    Vec3 ahead = eye + cam->object().worldRotation().rotate({0, 0, 1}) * 13.0f;
    Vec3 onTrack = piece->positionAt(piece->nearestDistance(ahead));
    Mat4 viewProj = Mat4::perspective(cam->fov, 1280.0f / 720, cam->near, cam->far) *
                    Mat4::view(eye, cam->object().worldRotation());
    float w = 0;
    Vec3 ndc = viewProj.project(onTrack, w);
    ASSERT_GT(w, 0);
    float sx = (ndc.x + 1) * 640, sy = (ndc.y + 1) * 360;
    ASSERT_GT(sy, 0);
    Picture::Rgb track = p.at(sx, sy);
    EXPECT_FALSE(greenish(track)) << track.r << "," << track.g << "," << track.b;
    EXPECT_TRUE(greenish(p.at(sx + 200, sy))) << "grass beside the line";

    // A button with its own colour shows it inside its box (clear of icon and label).
    ScreenBox lights = boxOf(game.engine, "lightsbtn");
    EXPECT_LE(difference(p.at(lights.x0 + 8, lights.y0 + 10), {0x2e, 0x9e, 0x5b}), 8);

    // A button that cannot be pressed is drawn faded: it shows more of the scene.
    ScreenBox horn = boxOf(game.engine, "hornbtn"), locked = boxOf(game.engine, "lockedbtn");
    EXPECT_GT(difference(p.at(horn.x0 + 8, horn.y0 + 10), p.at(locked.x0 + 8, locked.y0 + 10)), 12);

    // The hint: its amber panel with dark text inside.
    ScreenBox hint = boxOf(game.engine, "hinttext");
    int dark = 0, amber = 0;
    for (float x = hint.x0; x < hint.x1; x += 2)
        for (float y = hint.y0; y < hint.y1; y += 2) {
            Picture::Rgb c = p.at(x, y);
            if (c.r < 60 && c.g < 60) ++dark;
            if (difference(c, {0xec, 0xa6, 0x0b}) < 24) ++amber;
        }
    EXPECT_GT(dark, 150);
    EXPECT_GT(amber, 1000);

    // The throttle slider is filled in the accent colour up to its value (0.6).
    ScreenBox throttle = boxOf(game.engine, "throttle");
    float cx = (throttle.x0 + throttle.x1) / 2;
    EXPECT_LE(difference(p.at(cx, throttle.y0 + 40), {0xff, 0xb6, 0x27}), 10);
    EXPECT_GT(difference(p.at(cx, throttle.y1 - 30), {0xff, 0xb6, 0x27}), 60);
}

TEST(RenderScreens, PausePanelCoversTheViewWithItsButton) {
    FixtureGame game("Driving");
    Picture before = render(game.engine);
    game.object("pausepanel")->setActive(true);
    game.engine.runFrame(1.0 / 60);
    Picture after = render(game.engine);
    Picture::Rgb a = before.at(1000, 400), b = after.at(1000, 400);
    EXPECT_LT(b.r + b.g + b.b, (a.r + a.g + a.b) / 2) << "the panel darkens the scene";
    ScreenBox resume = boxOf(game.engine, "resumebtn");
    EXPECT_LT(difference(after.at(resume.x0 + 10, resume.y0 + 10), {0x22, 0x32, 0x46}), 30);
}

TEST(RenderScreens, MenuWithoutCameraShowsSkyAndTheLockOverLevelTwo) {
    FixtureGame game("Menu");
    EXPECT_EQ(chooseCamera(game.engine), nullptr);
    Picture p = render(game.engine);
    Picture::Rgb top = p.at(640, 715);
    EXPECT_GT(top.b, top.r) << "desert sky, blue at the zenith";
    ScreenBox one = boxOf(game.engine, "level1"), two = boxOf(game.engine, "level2");
    EXPECT_LE(difference(p.at(one.x0 + 12, one.y0 + 12), {0x2b, 0x7d, 0xe9}), 8);
    Picture::Rgb locked = p.at(two.x0 + 12, two.y0 + 12);
    EXPECT_LT(locked.b, 0x7d) << "the lock overlay darkens the button under it";
    // The title is drawn: light text pixels in its box.
    ScreenBox title = boxOf(game.engine, "title");
    int light = 0;
    for (float x = title.x0; x < title.x1; x += 3)
        for (float y = title.y0; y < title.y1; y += 3)
            if (p.at(x, y).r > 245 && p.at(x, y).g > 245) ++light;
    EXPECT_GT(light, 100);
}

TEST(RenderScreens, LayoutFollowsTheWindowAtFourByThree) {
    FixtureGame game("Driving");
    Picture p = render(game.engine, 800, 600);
    ScreenBox pause = boxOf(game.engine, "pausebtn", 800, 600);
    float scale = hudScale(800, 600);
    EXPECT_FLOAT_EQ(pause.x1, 800 - 24 * scale);
    EXPECT_FLOAT_EQ(pause.y1, 600 - 24 * scale);
    // The pause icon's white bars at the button's centre-left.
    float cx = (pause.x0 + pause.x1) / 2, cy = (pause.y0 + pause.y1) / 2;
    Picture::Rgb bar = p.at(cx - (pause.x1 - pause.x0) * 0.12f, cy);
    EXPECT_GT(bar.r + bar.g + bar.b, 600);
}

// A screen of two pixels per density-independent pixel (a phone in the
// browser) lays the HUD out as the same screen at one pixel each, twice as
// large: the phone's larger controls stay, from a phone to a desktop.
TEST(RenderScreens, DenseScreensScaleTheLayoutOfTheirPlainSize) {
    struct Case {
        int w, h;
    };
    for (Case c : {Case{844, 390}, Case{932, 430}, Case{1280, 720}, Case{800, 600}}) {
        float plain = hudScale(c.w, c.h);
        setHudPixelDensity(2);
        float dense = hudScale(2 * c.w, 2 * c.h);
        setHudPixelDensity(1);
        EXPECT_FLOAT_EQ(dense, 2 * plain) << c.w << "x" << c.h;
    }
}

}  // namespace
}  // namespace ts::test
