// The monkey's invariant checker reports each broken invariant that the
// engine's API lets a scene reach, and stays quiet on the states the game
// passes through: a small level scene built in code (a GameManager with its
// drive and reverse buttons), and sliders whose value content wrote raw.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include "app/lib/monkey_invariants.h"
#include "game/frontend/menu.h"
#include "game/level/game_manager.h"
#include "platform/ui/button.h"
#include "platform/ui/slider.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

using test::EngineFixture;

// The drive and reverse buttons of a GameManager, and a button that calls
// its drive command as the shipped driving panel does.
struct DrivingScene {
    EngineFixture f;
    GameManager* manager = nullptr;
    SceneObject* drive = nullptr;
    SceneObject* reverse = nullptr;
    Button* driveCommand = nullptr;

    DrivingScene() {
        Menu::levelNo = 0;
        f.loadScene("level", [this](Scene& s) {
            SceneObject& gm = s.createObject("gamemanager");
            manager = &gm.add<GameManager>();
            drive = &s.createObject("Drivebutton");
            reverse = &s.createObject("Reversbutton");
            reverse->setActive(false);
            manager->Drivebutton = drive;
            manager->Reversbutton = reverse;
            driveCommand = &s.createObject("drivecommand").add<Button>();
            Binding call;
            call.target = manager;
            call.operation = f.engine.kinds().find("GameManager")->operation("Drivebtn");
            driveCommand->onClick.push_back(call);
        });
        f.runFrames(2);
    }
};

TEST(InvariantChecker, DriveAndReverseAreCheckedOnceEitherCommandWasPressed) {
    DrivingScene level;
    InvariantChecker checker;
    // Not armed yet: both shown before any driving command breaks nothing.
    level.reverse->setActive(true);
    EXPECT_EQ(checker.check(level.f.engine), "");

    ASSERT_TRUE(level.driveCommand->press());
    checker.pressed(*level.driveCommand);
    EXPECT_EQ(checker.check(level.f.engine), "") << "Drivebtn leaves exactly the reverse button";
    EXPECT_FALSE(level.drive->activeSelf());

    level.drive->setActive(true);
    EXPECT_NE(checker.check(level.f.engine).find("both of the drive and reverse buttons"),
              std::string::npos);
    level.drive->setActive(false);
    level.reverse->setActive(false);
    EXPECT_NE(checker.check(level.f.engine).find("neither of the drive and reverse buttons"),
              std::string::npos);
}

TEST(InvariantChecker, LevelIndexMustBeWithinTheLevelsWhileTheLevelSceneIsLoaded) {
    struct Case {
        int level;
        bool levelScene;
        bool reported;
    };
    const Case cases[] = {
        {0, true, false}, {4, true, false}, {5, true, true}, {-1, true, true}, {9, false, false}};
    for (const Case& c : cases) {
        std::optional<DrivingScene> level;
        EngineFixture plain;
        const Engine* engine = &plain.engine;
        if (c.levelScene) {
            level.emplace();
            engine = &level->f.engine;
        } else {
            plain.loadScene("Menu", [](Scene& s) { s.createObject("menumanager"); });
        }
        Menu::levelNo = c.level;
        InvariantChecker checker;
        std::string problem = checker.check(*engine);
        EXPECT_EQ(problem.find("level index " + std::to_string(c.level)) != std::string::npos,
                  c.reported)
            << c.level << (c.levelScene ? " in the level scene: " : " elsewhere: ") << problem;
    }
    Menu::levelNo = 0;
}

// Writes `value` into the slider as a content file does, past the clamping of setValue.
void writeRaw(EngineFixture& f, Slider& slider, double value) {
    f.engine.kinds().find("Slider")->field("value")->set(slider, value);
}

TEST(InvariantChecker, SliderValuesOutsideTheirBoundsAreReportedInEveryScene) {
    EngineFixture f;
    Slider* first = nullptr;
    f.loadScene("one", [&](Scene& s) { first = &s.createObject("throttle").add<Slider>(); });
    InvariantChecker checker;
    first->setValue(0.5f);
    EXPECT_EQ(checker.check(f.engine), "");
    writeRaw(f, *first, 1.5);
    EXPECT_NE(checker.check(f.engine).find("slider \"throttle\" holds 1.5"), std::string::npos);
    writeRaw(f, *first, std::numeric_limits<double>::quiet_NaN());
    EXPECT_NE(checker.check(f.engine).find("slider \"throttle\" holds nan"), std::string::npos);

    // A slider created after the first check, and one in a scene loaded later
    // (possibly at the address of the one before), are checked as well.
    writeRaw(f, *first, 0);
    Slider& late = first->scene().createObject("brake").add<Slider>();
    writeRaw(f, late, -2);
    EXPECT_NE(checker.check(f.engine).find("slider \"brake\""), std::string::npos);
    Slider* second = nullptr;
    f.runFrames(1);
    f.loadScene("two", [&](Scene& s) { second = &s.createObject("speed").add<Slider>(); });
    EXPECT_EQ(checker.check(f.engine), "");
    writeRaw(f, *second, 7);
    EXPECT_NE(checker.check(f.engine).find("slider \"speed\" holds 7"), std::string::npos);
}

}  // namespace
}  // namespace ts
