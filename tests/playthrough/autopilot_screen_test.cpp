// What the autopilot sees and how it reacts, on small scenes built here: which
// controls a tap reaches, how a control is told by what its actions call, the
// hint texts, and the seeded reaction delay.
#include <gtest/gtest.h>

#include <algorithm>

#include "app/lib/autopilot.h"
#include "app/lib/autopilot_screen.h"
#include "game/frontend/menu.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace ts::test {
namespace {

SceneObject& element(Scene& s, const std::string& name, SceneObject* parent, Vec3 from, Vec3 to,
                     int order = 0) {
    SceneObject& o = s.createObject(name, parent);
    ScreenRect& r = o.add<ScreenRect>();
    r.anchorMin = from;
    r.anchorMax = to;
    r.order = order;
    return o;
}

Button& button(Scene& s, const std::string& name, SceneObject* parent, Vec3 from, Vec3 to,
               int order = 0) {
    Button& b = element(s, name, parent, from, to, order).add<Button>();
    b.label = name;
    return b;
}

// A click action calling `operation` of `target`, with an integer argument if given.
Binding call(Component& target, const std::string& operation, std::optional<long long> arg = {}) {
    Binding b;
    b.target = &target;
    b.operation = target.kind().operation(operation);
    if (arg) b.arg = *arg;
    return b;
}

std::vector<std::string> reachable(const Screen& screen) {
    std::vector<std::string> names;
    for (const SeenControl& c : screen.controls()) names.push_back(c.object->name());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(AutopilotScreen, ReachesOnlyTheFrontControlUnderItsCentre) {
    EngineFixture f;
    f.loadScene("Screen", [](Scene& s) {
        SceneObject& canvas = element(s, "canvas", nullptr, {0, 0, 0}, {1, 1, 0});
        // A card under a lock overlay that is a button of its own: the lock takes the tap.
        button(s, "card", &canvas, {0.1f, 0.1f, 0}, {0.3f, 0.5f, 0}, 0);
        button(s, "lock", &canvas, {0.05f, 0.05f, 0}, {0.35f, 0.55f, 0}, 1);
        // A button with an icon image over its centre: the icon is part of it.
        Button& iconButton = button(s, "withicon", &canvas, {0.5f, 0.1f, 0}, {0.7f, 0.3f, 0});
        element(s, "icon", &iconButton.object(), {0.25f, 0.25f, 0}, {0.75f, 0.75f, 0}).add<Image>();
        // Panels and texts over a button let the tap through.
        button(s, "undertext", &canvas, {0.5f, 0.6f, 0}, {0.7f, 0.8f, 0}, 0);
        element(s, "caption", &canvas, {0.45f, 0.55f, 0}, {0.75f, 0.85f, 0}, 2)
            .add<TextLabel>()
            .setText("Caption");
        // Hidden, not interactable, a disabled slider, a toggle and a usable slider.
        button(s, "hidden", &canvas, {0.8f, 0.1f, 0}, {0.9f, 0.2f, 0}).object().setActive(false);
        button(s, "greyed", &canvas, {0.8f, 0.3f, 0}, {0.9f, 0.4f, 0}).setInteractable(false);
        element(s, "frozen", &canvas, {0.8f, 0.5f, 0}, {0.9f, 0.6f, 0})
            .add<Slider>()
            .setEnabled(false);
        element(s, "switch", &canvas, {0.8f, 0.7f, 0}, {0.9f, 0.8f, 0}).add<Toggle>();
        element(s, "lever", &canvas, {0.0f, 0.8f, 0}, {0.1f, 0.95f, 0}).add<Slider>();
    });
    Screen screen = Screen::look(f.engine);
    EXPECT_EQ(reachable(screen),
              (std::vector<std::string>{"lever", "lock", "switch", "undertext", "withicon"}));
}

TEST(AutopilotScreen, TellsControlsByWhatTheyCallAndReadsTheHints) {
    EngineFixture f;
    f.loadScene("Screen", [](Scene& s) {
        SceneObject& manager = s.createObject("manager");
        Menu& menu = manager.add<Menu>();
        SceneObject& canvas = element(s, "canvas", nullptr, {0, 0, 0}, {1, 1, 0});
        Button& level3 = button(s, "level3", &canvas, {0.1f, 0.1f, 0}, {0.2f, 0.2f, 0});
        level3.label = "";
        level3.icon = "icon-play";
        level3.onClick = {call(menu, "Levels", 2)};
        Button& play = button(s, "playbtn", &canvas, {0.3f, 0.1f, 0}, {0.4f, 0.2f, 0});
        play.label = "Play";
        play.onClick = {call(menu, "play")};
        SceneObject& hints = element(s, "hintPanel", &canvas, {0.2f, 0.8f, 0}, {0.8f, 1, 0});
        element(s, "hintleft", &hints, {0, 0, 0}, {1, 1, 0})
            .add<TextLabel>()
            .setText("Turn LEFT at the next switch");
        SceneObject& off = element(s, "hintslow", &hints, {0, 0, 0}, {1, 1, 0});
        off.add<TextLabel>().setText("SLOW DOWN");
        off.setActive(false);
        element(s, "title", &canvas, {0.2f, 0.4f, 0}, {0.8f, 0.5f, 0})
            .add<TextLabel>()
            .setText("Level 3");
    });
    Screen screen = Screen::look(f.engine);
    const SeenControl* level = screen.find("Menu.Levels");
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->object->name(), "level3");
    EXPECT_EQ(level->integerArgument, 2);
    EXPECT_EQ(level->describe(), "\"icon-play\" (level3)");
    ASSERT_NE(screen.find("Menu.play"), nullptr);
    EXPECT_EQ(screen.find("Menu.play")->describe(), "\"Play\" (playbtn)");
    EXPECT_EQ(screen.find("Menu.yes"), nullptr);

    EXPECT_TRUE(screen.hintSays("turn left"));
    EXPECT_FALSE(screen.hintSays("slow down"));  // its hint is hidden
    EXPECT_FALSE(screen.hintSays("level 3"));    // shown, but not a hint
    EXPECT_TRUE(screen.textSays("level 3"));
    EXPECT_EQ(screen.hintLine(), "Turn LEFT at the next switch");
    EXPECT_EQ(screen.textOn("title"), "Level 3");
}

// A button that shows up at 2 s is pressed after a reaction delay of 0.3 to
// 1.2 s (plus up to one glance of 0.1 s); the seed decides the delay.
double pressDelay(std::uint64_t seed) {
    EngineFixture f(60);
    Menu* menu = nullptr;
    SceneObject* shown = nullptr;
    f.loadScene("Menu", [&](Scene& s) {
        menu = &s.createObject("manager").add<Menu>();
        SceneObject& canvas = element(s, "canvas", nullptr, {0, 0, 0}, {1, 1, 0});
        Button& play = button(s, "playbtn", &canvas, {0.4f, 0.4f, 0}, {0.6f, 0.6f, 0});
        play.onClick = {call(*menu, "play")};
        shown = &play.object();
        shown->setActive(false);
    });
    AutopilotOptions options;
    options.seed = seed;
    Autopilot autopilot(f.engine, options);
    double shownAt = -1;
    for (int frame = 0; frame < 60 * 5; ++frame) {
        f.engine.runFrame(f.backend.nextFrameTime());
        if (shownAt < 0 && f.engine.realTime() >= 2.0) {
            shown->setActive(true);
            shownAt = f.engine.realTime();
        }
        autopilot.afterFrame();
        for (const RecordedEvent& e : f.events)
            if (e.kind == TraceKind::ButtonPress) return e.time - shownAt;
    }
    return -1;
}

TEST(AutopilotReaction, TakesAHumanDelayThatTheSeedDecides) {
    std::vector<double> delays;
    for (std::uint64_t seed : {1, 2, 3, 4, 5}) {
        double d = pressDelay(seed);
        EXPECT_GE(d, 0.3) << "seed " << seed;
        EXPECT_LE(d, 1.2 + 0.1 + 1.0 / 60) << "seed " << seed;
        delays.push_back(d);
    }
    EXPECT_EQ(pressDelay(3), delays[2]);  // the same seed, the same delay
    std::sort(delays.begin(), delays.end());
    EXPECT_GT(delays.back() - delays.front(), 0.1) << "the seeds give different delays";
}

}  // namespace
}  // namespace ts::test
