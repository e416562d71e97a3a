// Scene files that include the objects of other files: the objects build in
// place, names resolve across files, and every problem names the file it is in.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/content/scene_loader.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace ts {
namespace {

// The two fields let a test read back which object a name in the JSON resolved to, once for a
// single reference and once for a list.
struct Probe : Component {
    static constexpr const char* kindName = "Probe";
    static void describe(KindBuilder<Probe>& k) {
        k.field("target", &Probe::target).field("targets", &Probe::targets);
    }
    Ref<SceneObject> target;
    RefList<SceneObject> targets;
};

const std::filesystem::path kFixtures =
    std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "tests/content/fixtures/include";

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // Copying through the buffer leaves the state of the input stream alone at end of file, so it
    // tests false here only when the file could not be opened. EXPECT is used because ASSERT needs
    // a function that returns void.
    EXPECT_TRUE(in) << "cannot read " << path;
    return text.str();
}

class SceneIncludeTest : public ::testing::Test {
  protected:
    SceneIncludeTest() {
        // Component kinds in the fixtures are looked up in this registry, so both must be added
        // before any content is checked or loaded.
        engine.kinds().add<Probe>();
        engine.kinds().add<Button>();
    }

    // The path goes along with the text because nested includes are read relative to it and the
    // problems name it.
    std::vector<std::string> validate(const std::string& name) {
        const std::filesystem::path path = kFixtures / "broken" / name;
        return validateSceneContent(engine.kinds(), readText(path), path.string());
    }

    // The engine holds on to this backend, so it is declared first: members are built in this
    // order and destroyed in reverse.
    HeadlessBackend backend;
    Engine engine{backend};
};

TEST_F(SceneIncludeTest, IncludedObjectsBuildInPlaceAndResolveAcrossFiles) {
    const std::filesystem::path path = kFixtures / "scene.json";
    const std::string text = readText(path);
    EXPECT_TRUE(validateSceneContent(engine.kinds(), text, path.string(), "Included").empty());

    Scene scene(engine, "Included", 0);
    std::string errors;
    ASSERT_TRUE(loadSceneContent(scene, text, path.string(), errors)) << errors;

    // The included objects take the place of the include entry, in order.
    SceneObject* holder = scene.findObject("holder");
    ASSERT_NE(holder, nullptr);
    // Two objects come from the include and one follows it, so the include entry itself leaves no
    // object behind.
    ASSERT_EQ(holder->childCount(), 3u);
    EXPECT_EQ(holder->child(0)->name(), "level1root");
    EXPECT_EQ(holder->child(1)->name(), "level1second");
    EXPECT_EQ(holder->child(2)->name(), "afterInclude");
    // A nested include is read relative to the file that names it.
    SceneObject* deepest = scene.findObject("deepest");
    ASSERT_NE(deepest, nullptr);
    EXPECT_EQ(deepest->parent(), holder->child(0));
    // The lookup by name found this object although it is inactive.
    EXPECT_FALSE(deepest->activeSelf());

    // References point both ways between the scene file and its includes.
    Probe* top = scene.findObject("probe")->find<Probe>();
    EXPECT_EQ(top->target.get(), deepest);
    // The size is asserted first because the next line indexes the list.
    ASSERT_EQ(top->targets.items.size(), 3u);
    EXPECT_EQ(top->targets.items[1], holder->child(0));
    EXPECT_EQ(holder->child(0)->find<Probe>()->target.get(), scene.findObject("first"));
}

struct BrokenInclude {
    const char* scene;    // the fixture that includes
    const char* file;     // the file the error names (relative to broken/)
    int line;             // where in that file
    const char* message;  // part of the message
};

class BrokenIncludeTest : public SceneIncludeTest,
                          public ::testing::WithParamInterface<BrokenInclude> {};

// Each broken scene goes through both entry points: the validator must name the place, and the
// loader must then refuse the same file.
TEST_P(BrokenIncludeTest, ReportsTheFileAndPlaceAndBuildsNothing) {
    const BrokenInclude& c = GetParam();
    std::vector<std::string> lines = validate(c.scene);
    // An empty list has to stop the test here, since the failure text below reads the first line.
    ASSERT_FALSE(lines.empty());
    const std::string where = (kFixtures / "broken" / c.file).lexically_normal().string() + ":" +
                              std::to_string(c.line) + ":";
    bool found = false;
    // One matching line is enough, so further problems in a fixture do no harm. An empty message,
    // as for bad_json.json, matches any text and leaves only the place to check.
    for (const std::string& line : lines)
        found = found || (line.rfind(where, 0) == 0 && line.find(c.message) != std::string::npos);
    EXPECT_TRUE(found) << "expected " << where << " ... " << c.message << "\ngot:\n"
                       << lines.front();

    const std::filesystem::path path = kFixtures / "broken" / c.scene;
    Scene scene(engine, "Broken", 0);
    std::string errors;
    EXPECT_FALSE(loadSceneContent(scene, readText(path), path.string(), errors));
    // A failed load must not leave a partly built scene, not even the objects that come before the
    // broken entry.
    EXPECT_TRUE(scene.roots().empty());
}

// The second name is the including file when its include entry is at fault, as in missing.json,
// and the included file when the problem lies inside it. For ambiguous.json the message must also
// point to the other file, twin_part.json.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenIncludeTest,
    ::testing::Values(
        BrokenInclude{"bad_kind.json", "bad_kind_part.json", 4, "unknown component kind"},
        BrokenInclude{"missing.json", "missing.json", 1, "include \"not_there.json\":"},
        BrokenInclude{"escapes.json", "escapes.json", 1, "must be a relative path inside"},
        BrokenInclude{"cycle.json", "cycle_part.json", 1, "includes itself"},
        BrokenInclude{"extra_member.json", "extra_member.json", 1,
                      "an include entry has only \"include\""},
        BrokenInclude{"not_objects.json", "list_part.json", 1, "is a JSON object"},
        BrokenInclude{"bad_json.json", "bad_json_part.json", 2, ""},
        BrokenInclude{"ambiguous.json", "ambiguous.json", 6, "twin_part.json:1"},
        BrokenInclude{"field_error.json", "field_error_part.json", 3, "no object named \"nobody\""},
        BrokenInclude{"custom_error.json", "custom_error_part.json", 3,
                      "Button.onClick: no object named \"nobody\""}));

TEST_F(SceneIncludeTest, ErrorsComeInFileOrder) {
    // The scene file's own problem comes before the included file's.
    const std::string text = R"({"scene": "Broken", "objects": [
        {"include": "bad_kind_part.json"},
        {"name": "late", "components": [{"kind": "AlsoMissing"}]}]})";
    const std::string path = (kFixtures / "broken" / "inline.json").string();
    std::vector<std::string> lines = validateSceneContent(engine.kinds(), text, path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].rfind(path + ":3:", 0), 0u) << lines[0];
    EXPECT_NE(lines[1].find("bad_kind_part.json:4:"), std::string::npos) << lines[1];
}

}  // namespace
}  // namespace ts
