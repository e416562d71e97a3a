// Pointer, touch, keyboard and controller input reaching the operations the
// player means, and only through controls that are visible and usable.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "packages/ads/ad_service.h"
#include "packages/render/input/input_router.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/ui/widgets.h"
#include "render_support.h"
#include "support/engine_fixture.h"

namespace ts::test {
namespace {

// The size every layout here is made for. The interstitial's close box is worked out from the same
// two numbers, so the taps and the layouts share one pixel space.
constexpr int kW = 1280, kH = 720;

// Takes the first item in layout order whose object bears the name. A name not found records a
// failure without ending the test, and the caller goes on with a default box.
ScreenBox boxOf(const HudLayout& layout, const std::string& name) {
    for (const HudItem& item : layout.items)
        if (item.object->name() == name) return item.box;
    ADD_FAILURE() << "no HUD element " << name;
    return {};
}

InputEvent pointer(InputEvent::Type type, int id, float x, float y) {
    InputEvent e;
    e.type = type;
    e.pointer = id;
    e.x = x;
    e.y = y;
    return e;
}

// Presses and lifts at the centre of the box under one pointer id, so both events meet the same
// control. Another id stands for another finger.
void tap(InputRouter& router, const HudLayout& layout, const ScreenBox& box, int id = 0) {
    float x = (box.x0 + box.x1) / 2, y = (box.y0 + box.y1) / 2;
    router.handle(pointer(InputEvent::Type::PointerDown, id, x, y), layout);
    router.handle(pointer(InputEvent::Type::PointerUp, id, x, y), layout);
}

TEST(PointerInput, TapsReachOnlyVisibleUsableControls) {
    FixtureGame game("Driving");
    InputRouter router(game.engine);
    HudLayout layout = layoutHud(game.engine, kW, kH);

    tap(router, layout, boxOf(layout, "hornbtn"));
    EXPECT_TRUE(game.object("hornlamp")->activeSelf());

    tap(router, layout, boxOf(layout, "lockedbtn"));
    EXPECT_FALSE(game.object("doorlamp")->activeSelf()) << "not interactable";

    // Pressed on the bell, lifted off it: cancelled.
    ScreenBox bell = boxOf(layout, "bellbtn");
    // Down five pixels inside the bell's corner, up 40 pixels past its right edge. The press is
    // held in the router's state in between, and the lift must empty it without lighting the lamp.
    router.handle(pointer(InputEvent::Type::PointerDown, 0, bell.x0 + 5, bell.y0 + 5), layout);
    EXPECT_EQ(router.hudState().pressed.size(), 1u);
    router.handle(pointer(InputEvent::Type::PointerUp, 0, bell.x1 + 40, bell.y0 + 5), layout);
    EXPECT_FALSE(game.object("belllamp")->activeSelf());
    EXPECT_TRUE(router.hudState().pressed.empty());

    // A hidden control does not respond where it would be.
    game.object("pausepanel")->setActive(true);
    game.object("pausebtn")->setActive(false);
    // A layout is a snapshot, so it is taken again after the two setActive calls. The bell's box
    // below still comes from the earlier one: the tap lands where the bell was drawn before the
    // pause.
    HudLayout paused = layoutHud(game.engine, kW, kH);
    tap(router, paused, boxOf(layout, "bellbtn"));
    EXPECT_FALSE(game.object("belllamp")->activeSelf()) << "the pause panel takes the tap";
    tap(router, paused, boxOf(paused, "resumebtn"));
    EXPECT_FALSE(game.object("pausepanel")->activeSelf());
}

TEST(PointerInput, AnOverlayBlocksTheButtonUnderIt) {
    FixtureGame game("Menu");
    InputRouter router(game.engine);
    HudLayout layout = layoutHud(game.engine, kW, kH);
    tap(router, layout, boxOf(layout, "level2"));
    EXPECT_FALSE(game.object("chosen2")->activeSelf());
    // The free button answers the same kind of tap, which shows that the one before failed because
    // of what lies over level2 and not for want of a working router.
    tap(router, layout, boxOf(layout, "level1"));
    EXPECT_TRUE(game.object("chosen1")->activeSelf());
}

TEST(PointerInput, OneFingerHoldsTheBrakeWhileAnotherTapsTheHorn) {
    FixtureGame game("Driving");
    InputRouter router(game.engine);
    HudLayout layout = layoutHud(game.engine, kW, kH);
    auto* brake = game.object("brake")->find<Slider>();
    ScreenBox b = boxOf(layout, "brake");
    float x = (b.x0 + b.x1) / 2;
    // Height in the box sets the value, counted from the bottom edge y0: three quarters of the way
    // up gives 0.75.
    router.handle(pointer(InputEvent::Type::PointerDown, 1, x, b.y0 + (b.y1 - b.y0) * 0.75f),
                  layout);
    EXPECT_NEAR(brake->value(), 0.75f, 0.01f);
    // The second finger's press and lift must not end the first one's hold, which the move of
    // pointer 1 below then proves.
    tap(router, layout, boxOf(layout, "hornbtn"), 2);
    EXPECT_TRUE(game.object("hornlamp")->activeSelf());
    router.handle(pointer(InputEvent::Type::PointerMove, 1, x + 300, b.y0 + (b.y1 - b.y0) * 0.25f),
                  layout);
    EXPECT_NEAR(brake->value(), 0.25f, 0.01f) << "the slider follows its finger anywhere";
    // The lift is at the bottom, which would read as 0, and the later move at the top, which would
    // read as 1. The value staying at 0.25 shows that neither of them sets it.
    router.handle(pointer(InputEvent::Type::PointerUp, 1, x, b.y0), layout);
    router.handle(pointer(InputEvent::Type::PointerMove, 1, x, b.y1), layout);
    EXPECT_NEAR(brake->value(), 0.25f, 0.01f) << "released: no longer dragged";
}

TEST(PointerInput, AnInterstitialTakesEveryTapButItsCloseControl) {
    FixtureGame game("Driving");
    AdSettings settings;
    // With no delay before the first interstitial, a single short advance is enough for it to be
    // shown.
    settings.firstInterstitialDelay = 0;
    AdService ads(game.engine, settings);
    ads.advance(0.1);
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShown());
    InputRouter router(game.engine);
    HudLayout layout = layoutHud(game.engine, kW, kH);
    tap(router, layout, boxOf(layout, "hornbtn"));
    EXPECT_FALSE(game.object("hornlamp")->activeSelf());
    EXPECT_TRUE(ads.interstitialShown());
    // The close control is no HUD item, so its box comes from the window size and not from the
    // layout.
    tap(router, layout, interstitialCloseBox(kW, kH));
    EXPECT_FALSE(ads.interstitialShown()) << "closed at once, no countdown first";
}

TEST(SdlEvents, BecomeEngineInputEventsInDrawablePixels) {
    InputTranslator t;
    PointerSpace space{640, 360, 1280, 720};  // a high-DPI window: two pixels per point
    std::vector<InputEvent> out;
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.button = SDL_BUTTON_LEFT;
    // In points from the top left. Two pixels per point make this 200 and 100 pixels, and counting
    // y from the bottom gives 720 - 100 = 620.
    e.button.x = 100;
    e.button.y = 50;
    t.translate(e, space, out);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].type, InputEvent::Type::PointerDown);
    EXPECT_EQ(out[0].pointer, 0);
    EXPECT_FLOAT_EQ(out[0].x, 200);
    EXPECT_FLOAT_EQ(out[0].y, 620) << "y up from the bottom";

    // SDL's mouse echo of a touch is dropped: the finger event counts once.
    e.button.which = SDL_TOUCH_MOUSEID;
    t.translate(e, space, out);
    EXPECT_EQ(out.size(), 1u);
    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    // Finger 3 comes out as pointer 4, while the mouse is pointer 0. Finger positions are
    // fractions of the window: 0.5 of 1280 is 640, and 0.25 down from the top is 720 - 180 = 540.
    f.tfinger.fingerId = 3;
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    t.translate(f, space, out);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1].pointer, 4);
    EXPECT_FLOAT_EQ(out[1].x, 640);
    EXPECT_FLOAT_EQ(out[1].y, 540);

    SDL_Event k{};
    k.type = SDL_KEYDOWN;
    k.key.keysym.sym = SDLK_SPACE;
    t.translate(k, space, out);
    // The same event marked as a repeat must add nothing, so the count stays at three.
    k.key.repeat = 1;
    t.translate(k, space, out);
    ASSERT_EQ(out.size(), 3u) << "held keys do not repeat";
    EXPECT_EQ(out[2].key, "Space");

    SDL_Event pad{};
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    t.translate(pad, space, out);
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERLEFT;
    // About half of the axis maximum of 32767. The event carries the trigger's travel in x, here
    // close to 0.5, beside the key name.
    axis.caxis.value = 16384;
    t.translate(axis, space, out);
    ASSERT_EQ(out.size(), 5u);
    EXPECT_EQ(out[3].key, "Pad:a");
    EXPECT_EQ(out[4].key, "Pad:lefttrigger");
    EXPECT_NEAR(out[4].x, 0.5f, 0.01f);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    t.translate(focus, space, out);
    EXPECT_EQ(out.back().type, InputEvent::Type::FocusLost);
}

}  // namespace
}  // namespace ts::test
