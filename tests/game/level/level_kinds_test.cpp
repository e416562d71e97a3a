// What content binds by name: the level kinds, their per-level lists, and the
// commands, slider operation and timed sequences that buttons and the
// controller reach by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/level/level_kinds.h"
#include "game/level/switch_look.h"
#include "platform/content/scene_loader.h"
#include "platform/ui/widgets.h"
#include "support/engine_fixture.h"

namespace ts::test {
namespace {

// The lookup uses the same strings that scene content writes as "kind", so renaming a kind breaks
// its content as well as this test. The ASSERT on the pointer comes first because an unknown name
// gives null, and the next check reads through it.
TEST(LevelKinds, RegistersTheLevelKindsByName) {
    EngineFixture f;
    registerLevelKinds(f.engine.kinds());
    for (const char* name :
         {"GameManager", "AssignTriggerIndex", "DemoUI_v3", "smoothfollow", "SwitchLook"}) {
        const KindInfo* kind = f.engine.kinds().find(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_TRUE(kind->create) << name;
    }
}

// Comparing whole sets catches both directions: a listed field that lost its mark, and a newly
// marked field that is not listed here. Declaration order does not matter. The mark also steers
// LevelScene::build, which gives a marked list five entries, one for each level index from 0 to 4.
TEST(LevelKinds, PerLevelListsAreMarkedAndOthersAreNot) {
    EngineFixture f;
    registerLevelKinds(f.engine.kinds());
    const std::set<std::string> perLevel = {
        "Levels",    "cutscen",  "trains",     "trainchar",     "door",          "droopansenger",
        "Camer",     "finshcam", "camdooor",   "passengerpick", "passengerdemo", "doorfinish",
        "lvlenvmnt", "train",    "traintrack", "splitscren"};
    std::set<std::string> marked;
    for (const FieldInfo& field : f.engine.kinds().find("GameManager")->fields)
        if (field.perLevel) marked.insert(field.name);
    EXPECT_EQ(marked, perLevel);
    EXPECT_TRUE(f.engine.kinds().find("DemoUI_v3")->field("train")->perLevel);
    EXPECT_TRUE(f.engine.kinds().find("smoothfollow")->field("target")->perLevel);
}

// Commands must take no argument, while BrakesSlider must take the slider's value. Sequences are
// looked up separately from operations, by the names that startSequence is given, as with
// "startscencall" in the intro tests.
TEST(LevelKinds, CommandsAndSequencesAreReachableByName) {
    EngineFixture f;
    registerLevelKinds(f.engine.kinds());
    const KindInfo& gm = *f.engine.kinds().find("GameManager");
    for (const char* name :
         {"skip", "Drivebtn", "Reversbtn", "CameraSwitch", "stopbtn", "actrain", "leftarrowbtn",
          "SwitchLeft", "SwitchRight", "SpriteOffleft", "SpriteOff", "btndooropen",
          "doorbuttonclose", "Home", "Pause", "Resume", "Restart", "Next"}) {
        const OperationInfo* op = gm.operation(name);
        ASSERT_NE(op, nullptr) << name;
        EXPECT_EQ(op->arg, ArgType::None) << name;
    }
    for (const char* name : {"startscencall", "skipcall", "btndooropencall", "closedoorbuttoncall",
                             "Finishcall", "call2", "Restartcall", "callcall1", "homecall"})
        EXPECT_NE(gm.sequence(name), nullptr) << name;

    const KindInfo& panel = *f.engine.kinds().find("DemoUI_v3");
    for (const char* name : {"ToggleEngine", "ToggleLights", "ToggleInternalLights", "Honk",
                             "ToggleBell", "CabinDoor"})
        EXPECT_NE(panel.operation(name), nullptr) << name;
    ASSERT_NE(panel.operation("BrakesSlider"), nullptr);
    EXPECT_EQ(panel.operation("BrakesSlider")->arg, ArgType::Slider);
}

// A switch's look names the locomotive state it shows; check-content reports
// any other name, or a missing panel, at its line and column.
TEST(LevelKinds, SwitchLookNamesOneOfTheLocomotivesStates) {
    // The scene text below also holds a Button, so this test registers that kind itself.
    EngineFixture f;
    f.engine.kinds().add<Button>();
    registerLevelKinds(f.engine.kinds());
    // Splices one component, given as JSON text, into the second object. Only drivingpanel carries
    // a DemoUI_v3; bellbtn exists but has none, which the last bad case below relies on.
    auto scene = [](const std::string& look) {
        return R"({
  "scene": "Panel",
  "objects": [
    {"name": "drivingpanel", "components": [{"kind": "DemoUI_v3"}]},
    {"name": "bellbtn", "components": [{"kind": "Button"}, )" +
               look + R"(]}
  ]
})";
    };
    for (const char* state : {"engine", "lights", "cabinLights", "bell"}) {
        const std::string look =
            std::string(R"({"kind": "SwitchLook", "panel": "drivingpanel", "state": ")") + state +
            R"("})";
        EXPECT_EQ(validateSceneContent(f.engine.kinds(), scene(look), "ok.json"),
                  std::vector<std::string>{})
            << state;
    }
    // The first occurrence of `at` in the whole scene text marks the position the report must
    // name.
    struct Bad {
        const char* look;
        const char* at;
        const char* message;
    };
    // A wrong value is reported at the value, a missing field at the opening brace of its
    // component. The last `at` runs on into the next key because "bellbtn" alone would first match
    // the object's own name, earlier on the same line.
    const Bad cases[] = {
        {R"({"kind": "SwitchLook", "panel": "drivingpanel", "state": "horn"})", R"("horn")",
         R"(SwitchLook.state: expected "engine", "lights", "cabinLights" or "bell", found "horn")"},
        {R"({"kind": "SwitchLook", "panel": "drivingpanel", "state": true})", "true",
         R"(SwitchLook.state: expected "engine")"},
        {R"({"kind": "SwitchLook", "panel": "drivingpanel"})", R"({"kind": "SwitchLook")",
         "SwitchLook.state: required field is missing"},
        {R"({"kind": "SwitchLook", "panel": "bellbtn", "state": "bell"})", R"("bellbtn", "state)",
         "SwitchLook.panel"},
    };
    for (const Bad& c : cases) {
        SCOPED_TRACE(c.look);
        const std::string text = scene(c.look);
        const std::vector<std::string> lines =
            validateSceneContent(f.engine.kinds(), text, "bad.json");
        // One mistake must give exactly one report, with no follow-up errors.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        const std::size_t offset = text.find(c.at);
        ASSERT_NE(offset, std::string::npos);
        // Turns the offset into a line and column that both count from 1. For the missing field,
        // the brace is on the fifth line after 59 characters, so the prefix is "bad.json:5:60: ".
        int line = 1, column = 1;
        for (std::size_t i = 0; i < offset; ++i) {
            column = text[i] == '\n' ? 1 : column + 1;
            if (text[i] == '\n') ++line;
        }
        const std::string prefix =
            "bad.json:" + std::to_string(line) + ":" + std::to_string(column) + ": ";
        // Searching backwards from index 0 can only match at the very start, so this tests for a
        // prefix.
        EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0] << "\nexpected at " << prefix;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace ts::test
