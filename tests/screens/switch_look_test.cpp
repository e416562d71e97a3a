// The driving panel's switch buttons (engine, lights, cabin lights, bell) show
// the locomotive's state, whoever set it, and draw it visibly on and off at
// desktop and phone sizes, with and without high contrast.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/level/demo_ui_v3.h"
#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/render/hud/hud_layout.h"
#include "settings_game.h"

namespace ts::test {
namespace {

struct Driving : SettingsGame {
    explicit Driving(const StoredEntries& stored = {}) : SettingsGame("Gameplay 12", 0, stored) {
        playTo(27);  // the intro is over, the driving controls are shown
    }
    std::optional<bool> shown(const std::string& name) {
        return object(name)->find<Button>()->switchedOn;
    }
    LocomotiveController& loco() {
        return *object("drivingpanel")->find<DemoUI_v3>()->locomotive();
    }
    void settle() { playTo(engine().realTime() + 0.1); }
};

TEST(SwitchLook, ShowsTheLocomotivesStateWhoeverSetsIt) {
    Driving g;
    EXPECT_EQ(g.shown("lightsbtn"), false);
    EXPECT_EQ(g.shown("stopbutton"), std::nullopt) << "a plain button";
    g.press("Drivebutton");  // Drive starts the engine
    // The folded group's switches show the state from their first frame.
    g.object("morebtn")->find<Button>()->press();
    EXPECT_EQ(g.shown("enginebtn"), true);
    EXPECT_EQ(g.shown("bellbtn"), false);
    g.settle();

    g.press("lightsbtn");
    EXPECT_TRUE(g.loco().lightsOn());
    EXPECT_EQ(g.shown("lightsbtn"), true);
    g.key("L");
    EXPECT_EQ(g.shown("lightsbtn"), false);
    g.key("K");
    EXPECT_EQ(g.shown("cabinlightsbtn"), true);
    EXPECT_EQ(g.shown("lightsbtn"), false);

    // With keyboard driving on, the train's own keys reach the locomotive
    // without the panel; a route event or the content write it directly.
    KeyboardInput& keys = *g.object("drivingpanel")->find<DemoUI_v3>()->playerInput();
    keys.keyboardEnabled = true;
    g.settle();
    g.key("B");
    EXPECT_TRUE(g.loco().bellOn());
    EXPECT_EQ(g.shown("bellbtn"), true);
    keys.keyboardEnabled = false;
    g.settle();
    g.loco().toggleBell();
    g.settle();
    EXPECT_EQ(g.shown("bellbtn"), false);
    g.press("stopbutton");  // halts the train: engine off
    EXPECT_FALSE(g.loco().engineOn());
    EXPECT_EQ(g.shown("enginebtn"), false);
    g.press("enginebtn");
    EXPECT_EQ(g.shown("enginebtn"), true);

    // A restart brings a fresh train, and the switches show it.
    const SceneObject* before = g.object("lightsbtn");
    g.press("lightsbtn");
    g.key("Escape");
    g.press("pauserestartbtn");
    g.playTo(g.engine().realTime() + 30);
    ASSERT_NE(g.object("lightsbtn"), before) << "the level scene was loaded again";
    EXPECT_FALSE(g.loco().lightsOn());
    EXPECT_EQ(g.shown("lightsbtn"), false);
    g.press("morebtn");
    EXPECT_EQ(g.shown("cabinlightsbtn"), false);
    EXPECT_EQ(g.shown("bellbtn"), false);
}

bool lit(Picture::Rgb c) {
    return c.r > 220 && c.g > 170 && c.b < 150;
}

// The lamp along the button's foot and the lit icon: many warm pixels on, none
// off; the button face differs beyond its colour (the lamp's shape is filled
// or empty), at both sizes, with normal and with high-contrast colours.
TEST(SwitchLook, OnAndOffLookDifferentAtDesktopAndPhoneSizes) {
    for (int contrast : {0, 1}) {
        Driving g({{"set_contrast", contrast}});
        for (const auto& size : {std::pair{1280, 720}, std::pair{844, 390}}) {
            const int w = size.first;
            const int h = size.second;
            SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " contrast " +
                         std::to_string(contrast));
            auto boxOf = [&](const std::string& name) {
                for (const HudItem& item : layoutHud(g.engine(), w, h).items)
                    if (item.object->name() == name) return item.box;
                ADD_FAILURE() << name << " is not on screen";
                return ScreenBox{};
            };
            const ScreenBox box = boxOf("lightsbtn");
            EXPECT_GE(box.x1 - box.x0, 44);
            EXPECT_GE(box.y1 - box.y0, 44);
            const float s = std::min(box.x1 - box.x0, box.y1 - box.y0);
            // The lamp's strip and the icon's square.
            const ScreenBox lamp{box.x0 + s * 0.2f, box.y0 + s * 0.05f, box.x1 - s * 0.2f,
                                 box.y0 + s * 0.19f};
            const ScreenBox icon{box.x0 + s * 0.25f, box.y0 + s * 0.25f, box.x1 - s * 0.25f,
                                 box.y1 - s * 0.25f};
            const bool wasOn = g.loco().lightsOn();
            if (wasOn) g.press("lightsbtn");
            Picture off = render(g.engine(), w, h);
            g.press("lightsbtn");
            Picture on = render(g.engine(), w, h);
            EXPECT_EQ(countPixels(off, lamp, lit, 1), 0);
            EXPECT_EQ(countPixels(off, icon, lit, 1), 0);
            EXPECT_GT(countPixels(on, lamp, lit, 1), (lamp.x1 - lamp.x0) * 2);
            EXPECT_GT(countPixels(on, icon, lit, 1), 20);
            // The empty lamp is dark inside its light rim.
            const Picture::Rgb middle = off.at((lamp.x0 + lamp.x1) / 2, box.y0 + s * 0.12f);
            EXPECT_LT(middle.r + middle.g + middle.b, 3 * 120);
        }
    }
}

}  // namespace
}  // namespace ts::test
