// Level files declare their level next to their objects: the loader keeps one
// row per declared level with the scene, per-level lists follow the declared
// count, and a row that is missing or wrong fails the content check at the
// line of the level file that is at fault.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "game/level/level_kinds.h"
#include "game/level/level_row.h"
#include "platform/backend/headless_backend.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

// A small component whose one field is declared as a per-level list, so the length rule can be
// tested without filling in a real game component.
struct PerLevel : Component {
    static constexpr const char* kindName = "PerLevel";
    static void describe(KindBuilder<PerLevel>& k) { k.perLevel("items", &PerLevel::items); }
    RefList<SceneObject> items;
};

// A row that passes: line 3 of its file is "intro".
std::string levelFile(const std::string& row, const std::string& object) {
    return "{\n"
           "    \"level\": {\n" +
           row +
           "\n    },\n"
           "    \"objects\": [{\"name\": \"" +
           object + "\"}]\n}\n";
}
const std::string kGoodRow =
    "        \"intro\": [\"show cutscen\", \"wait 3.3\", \"hide splitscren\"],\n"
    "        \"skip\": [],\n"
    "        \"openDoors\": [\"animate door\"],\n"
    "        \"closeDoors\": [\"hide route.Camer\", \"finish\"]";

class LevelRows : public ::testing::Test {
  protected:
    // Both registrations come before any check, since the scene names the PerLevel kind and the
    // level steps refer to fields of the game's own kinds.
    LevelRows() {
        registerLevelKinds(engine.kinds());
        engine.kinds().add<PerLevel>();
    }
    // A scene of the given level files and per-level list; its check's lines.
    std::vector<std::string> check(const std::vector<std::string>& levels,
                                   const std::string& items = "[\"a\", \"b\"]") {
        std::string includes;
        for (std::size_t i = 0; i < levels.size(); ++i) {
            const std::string name = "level" + std::to_string(i + 1) + ".json";
            // Files are numbered from 1, so levels[0] becomes level1.json. A second call in the
            // same test overwrites them, which lets a test check several variants.
            test::writeBytes(dir.path() / name, levels[i]);
            includes += ", {\"include\": \"" + name + "\"}";
        }
        // The scene text and its path are kept in members so that a test can load just what it
        // checked. The includes follow the object "p", which is why each one begins with a comma.
        text =
            "{\"scene\": \"L\", \"objects\": [{\"name\": \"p\", \"components\": "
            "[{\"kind\": \"PerLevel\", \"items\": " +
            items + "}]}" + includes + "]}";
        scenePath = (dir.path() / "scene.json").string();
        return validateSceneContent(engine.kinds(), text, scenePath);
    }
    std::string file(int n) const {
        return (dir.path() / ("level" + std::to_string(n) + ".json")).string();
    }

    // Declared before the engine, which is built on it.
    HeadlessBackend backend;
    Engine engine{backend};
    test::TempDir dir{"trackside-levels"};
    std::string text;
    std::string scenePath;
};

TEST_F(LevelRows, DeclaredLevelsAreKeptWithTheSceneInIncludeOrder) {
    ASSERT_TRUE(
        check({levelFile(kGoodRow, "a"),
               levelFile("        \"sky\": \"Desertskybox\", \"doorsStayShut\": true,\n" + kGoodRow,
                         "b")})
            .empty());
    Scene scene(engine, "L", 0);
    std::string errors;
    ASSERT_TRUE(loadSceneContent(scene, text, scenePath, errors)) << errors;
    ASSERT_EQ(scene.levels().size(), 2u);
    const LevelRow* first = levelRowOf(scene.levels(), 0);
    const LevelRow* second = levelRowOf(scene.levels(), 1);
    ASSERT_TRUE(first && second);
    // The first file gives neither a sky nor any flags, so these three lines check the defaults.
    // The second file sets two of them, which also shows that the rows don't share values.
    EXPECT_EQ(first->sky, "Normalskybox");
    EXPECT_TRUE(first->sceneryAtStart);
    EXPECT_FALSE(first->doorsStayShut);
    ASSERT_EQ(first->intro.size(), 3u);
    // The step "wait 3.3" is split into its operation and a number, with 3.3 kept as a value.
    EXPECT_EQ(first->intro[1].op, LevelStep::Op::Wait);
    EXPECT_DOUBLE_EQ(first->intro[1].value, 3.3);
    // The "route." prefix in "hide route.Camer" selects a field of Gameplay, so the target is held
    // as a member pointer of that type rather than of GameManager.
    EXPECT_TRUE(std::holds_alternative<Ref<SceneObject> Gameplay::*>(first->closeDoors[0].target));
    EXPECT_EQ(first->closeDoors[1].op, LevelStep::Op::Finish);
    EXPECT_EQ(second->sky, "Desertskybox");
    EXPECT_TRUE(second->doorsStayShut);
    // Level indexes count from 0, so with two rows 2 is the first one past the end. An index out
    // of range on either side gives null.
    EXPECT_EQ(levelRowOf(scene.levels(), 2), nullptr);
    EXPECT_EQ(levelRowOf(scene.levels(), -1), nullptr);
}

TEST_F(LevelRows, PerLevelListsHaveOneEntryPerDeclaredLevel) {
    const std::vector<std::string> three = {levelFile(kGoodRow, "a"), levelFile(kGoodRow, "b"),
                                            levelFile(kGoodRow, "c")};
    EXPECT_TRUE(check(three, "[\"a\", \"b\", \"c\"]").empty());
    // The same three levels with only two entries in the list. The expected count comes from the
    // level files, and one line is reported for the whole list.
    const std::vector<std::string> lines = check(three, "[\"a\", \"b\"]");
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("a per-level list has 3 entries (one per level), found 2"),
              std::string::npos)
        << lines[0];
}

// Each case puts a faulty row in the second file behind a good first one, so the message has to
// name the right file and the right level. The default list has two entries and fits the two
// levels, so it adds no error.
TEST_F(LevelRows, AMissingOrWrongRowFailsTheCheckAtItsLine) {
    struct Case {
        std::string row;
        std::string where;    // "line:column" in the second level's file
        std::string message;  // after "level 2: "
    };
    // Positions count from 1 and point at the faulty value. In a row starting with "intro", 8
    // spaces, the quoted name, the colon, a space and the bracket fill 18 columns, so the first
    // step is at 3:19 and a value without a bracket at 3:18. A missing member has no place of its
    // own, so the level's opening brace at 2:14 is reported.
    const std::vector<Case> cases = {
        {"        \"intro\": [], \"skip\": [], \"openDoors\": []", "2:14",
         "the level has no \"closeDoors\" steps"},
        {kGoodRow + ",\n        \"extra\": 1", "7:18", "unknown member \"extra\" of a level"},
        {"        \"intro\": [\"wait soon\"]", "3:19",
         "step \"wait\" needs a number of zero or more, found \"soon\""},
        {"        \"intro\": [\"wait -1\"]", "3:19",
         "step \"wait\" needs a number of zero or more, found \"-1\""},
        {"        \"intro\": [\"fly cutscen\"]", "3:19", "unknown step \"fly\""},
        {"        \"intro\": [\"show nosuchfield\"]", "3:19",
         "step \"show\": \"nosuchfield\" is not an object field of GameManager"},
        {"        \"intro\": [\"animate route.Camer\"]", "3:19",
         "step \"animate\" takes a GameManager field"},
        {"        \"intro\": [\"finish now\"]", "3:19", "step \"finish\" takes no argument"},
        {"        \"intro\": [3.3]", "3:19", "a step is a string"},
        {"        \"intro\": \"show cutscen\"", "3:18", "\"intro\" is a list of steps"},
        {"        \"sky\": \"Moonskybox\"", "3:16",
         "\"sky\" is \"Normalskybox\" or \"Desertskybox\""},
        {"        \"doorsStayShut\": 1", "3:26", "\"doorsStayShut\" is true or false"},
        {"        \"crash\": \"smoke\"", "3:18",
         "\"crash\" is \"none\", \"fire\" or \"fire-camera\""},
        {"        \"flyoverCamera\": \"playerbtn\"", "3:26",
         "\"flyoverCamera\" is an object field of Gameplay"},
        {"        \"wagon\": [\"show route.nosuch\"]", "3:19", "is not an object field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        const std::vector<std::string> lines =
            check({levelFile(kGoodRow, "a"), levelFile(c.row, "b")});
        // Many of these rows also lack other step lists, yet one line is expected: the faulty
        // value is reported without a further complaint about what is absent.
        ASSERT_EQ(lines.size(), 1u) << (lines.empty() ? "" : lines[1]);
        const std::string prefix = file(2) + ":" + c.where + ": level 2: ";
        // Compares the start of the line, so the file, position and level must match exactly,
        // while the message may carry more text after them.
        EXPECT_EQ(lines[0].substr(0, prefix.size()), prefix) << lines[0];
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace ts
