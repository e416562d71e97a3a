// What content binds by name: the level kinds, their per-level lists, and the
// commands, slider operation and timed sequences that buttons and the
// controller reach by name.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/level/level_kinds.h"
#include "support/engine_fixture.h"

namespace ts::test {
namespace {

TEST(LevelKinds, RegistersTheFourKindsByName) {
    EngineFixture f;
    registerLevelKinds(f.engine.kinds());
    for (const char* name : {"GameManager", "AssignTriggerIndex", "DemoUI_v3", "smoothfollow"}) {
        const KindInfo* kind = f.engine.kinds().find(name);
        ASSERT_NE(kind, nullptr) << name;
        EXPECT_TRUE(kind->create) << name;
    }
}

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

}  // namespace
}  // namespace ts::test
