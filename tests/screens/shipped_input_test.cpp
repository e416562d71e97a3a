// Mouse, touch and keyboard events on the shipped HUD reaching the operations
// of the controls they hit, through the same translation and routing as the
// window: SDL events become input events, the router hit-tests them against
// the HUD as drawn, the key map presses the button bound to each operation.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "app/lib/window_controls.h"
#include "packages/render/input/input_router.h"
#include "platform/backend/sdl/sdl_input.h"
#include "platform/scene/scene.h"
#include "platform/ui/widgets.h"
#include "screen_boxes.h"
#include "shipped_game.h"

namespace ts::test {
namespace {

// The shipped level scene with the window's input path in front of it.
struct ShippedControls {
    explicit ShippedControls(std::optional<int> level, const std::string& script = "")
        : game("Gameplay 12", level, script), router(game.engine()) {
        hooks.layout = [this] { return layoutHud(game.engine(), kW, kH); };
        router.setKeyMap(gameKeyMap(game.engine(), hooks));
    }
    ScreenBox box(const std::string& name) const {
        for (const HudItem& item : hooks.layout().items)
            if (item.object->name() == name) return item.box;
        ADD_FAILURE() << name << " is not on screen";
        return {};
    }
    // SDL events as the window receives them, in window coordinates (y down).
    void sdl(const SDL_Event& e) {
        std::vector<InputEvent> events;
        translator.translate(e, PointerSpace{kW, kH, kW, kH}, events);
        HudLayout layout = hooks.layout();
        for (const InputEvent& ev : events) router.handle(ev, layout);
    }
    void click(const ScreenBox& b) {
        SDL_Event e{};
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = static_cast<int>((b.x0 + b.x1) / 2);
        e.button.y = kH - static_cast<int>((b.y0 + b.y1) / 2);
        e.type = SDL_MOUSEBUTTONDOWN;
        sdl(e);
        e.type = SDL_MOUSEBUTTONUP;
        sdl(e);
    }
    // A finger at a point of the screen, in pixels from the bottom-left.
    void finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x / kW;
        e.tfinger.y = 1 - y / kH;
        sdl(e);
    }
    void key(const char* name) {
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = name;
        HudLayout layout = hooks.layout();
        router.handle(e, layout);
        e.type = InputEvent::Type::KeyUp;
        router.handle(e, layout);
    }

    ShippedGame game;
    InputRouter router;
    ControlHooks hooks;
    InputTranslator translator;
};

float centreX(const ScreenBox& b) {
    return (b.x0 + b.x1) / 2;
}
float centreY(const ScreenBox& b) {
    return (b.y0 + b.y1) / 2;
}

TEST(ShippedInput, AClickOnDrivePressesGameManagerDrive) {
    ShippedControls c(0);
    c.game.playTo(27);  // the intro is over at 26.3 s
    SceneObject* drive = c.game.object("Drivebutton");
    c.click(c.box("Drivebutton"));
    c.game.playTo(27.5);
    EXPECT_FALSE(drive->activeSelf()) << "Drive gives way to the reverser";
    EXPECT_TRUE(c.game.object("Reversbutton")->activeSelf());
    EXPECT_FLOAT_EQ(c.game.object("accelerationSlider")->find<Slider>()->value(), -1)
        << "full power";
}

TEST(ShippedInput, AHiddenControlTakesNoClick) {
    ShippedControls c(0);
    c.game.playTo(27);
    ScreenBox drive = c.box("Drivebutton");
    c.game.object("playerbtn")->setActive(false);
    c.click(drive);
    c.game.object("playerbtn")->setActive(true);
    c.game.playTo(27.5);
    EXPECT_TRUE(c.game.object("Drivebutton")->activeSelf()) << "not pressed while hidden";
}

TEST(ShippedInput, OneFingerHoldsTheEmergencyBrakeWhileAnotherTapsPause) {
    ShippedControls c(0);
    c.game.playTo(27);
    auto* lever = c.game.object("brackeslider")->find<Slider>();
    ASSERT_FLOAT_EQ(lever->value(), 1);
    ScreenBox l = c.box("brackeslider");
    c.finger(SDL_FINGERDOWN, 1, centreX(l), l.y0 + 2);
    c.finger(SDL_FINGERMOTION, 1, centreX(l), l.y0 + 2);
    EXPECT_LT(lever->value(), 0.1f) << "the lever follows the first finger down";
    ScreenBox pause = c.box("pausebtn");
    c.finger(SDL_FINGERDOWN, 2, centreX(pause), centreY(pause));
    c.finger(SDL_FINGERUP, 2, centreX(pause), centreY(pause));
    EXPECT_TRUE(c.game.object("Pausepanel")->activeSelf()) << "the second finger paused";
    EXPECT_LT(lever->value(), 0.1f) << "still held";
    c.finger(SDL_FINGERUP, 1, centreX(l), l.y0 + 2);
}

TEST(ShippedInput, KeysDriveAndWorkThePanelOnScreen) {
    ShippedControls c(0);
    c.game.playTo(27);
    c.key("W");
    c.game.playTo(79);  // 650 m: the stop panel asks for the brake (78.2 s)
    ASSERT_TRUE(c.game.object("panelstop")->activeSelf());
    c.key("Return");
    c.game.playTo(83);
    EXPECT_FALSE(c.game.object("panelstop")->activeSelf()) << "Return pressed BRAKE";
    c.key("Escape");
    EXPECT_TRUE(c.game.object("Pausepanel")->activeSelf());
    c.key("Escape");
    EXPECT_FALSE(c.game.object("Pausepanel")->activeSelf()) << "and Escape resumes";
}

}  // namespace
}  // namespace ts::test
