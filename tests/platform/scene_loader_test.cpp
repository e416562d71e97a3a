/*
 * Exercises scene content from JSON text to live objects: reading the build list, validating scene
 * text, loading it into a scene and checking a whole content folder. A fixture registers a few
 * small component kinds with an engine on a headless backend, and the tests then feed it files
 * from the fixture folder or text built in place. Validation returns a list of messages, while
 * loading reports a single string, and several tests hold the two against each other. Kinds must
 * be registered before any text that names them is read, and a scene's wake-up steps wait until
 * the scene begins.
 */
#include "platform/content/scene_loader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/content/content_catalog.h"
#include "platform/content/content_errors.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/ui/button.h"

namespace ts {
namespace {

// Test kinds covering every plain and reference field type.
struct Partner : Component {
    static constexpr const char* kindName = "Partner";
    static void describe(KindBuilder<Partner>& k) { k.field("id", &Partner::id); }
    int id = 0;
};

// The fields listed in describe are open to content, and "bump" can be the target of a button
// binding. The members bumps and woke are not listed there, so they change only through the two
// methods below and serve as evidence of what ran.
struct Probe : Component {
    static constexpr const char* kindName = "Probe";
    static void describe(KindBuilder<Probe>& k) {
        k.field("flag", &Probe::flag)
            .field("count", &Probe::count)
            .field("speed", &Probe::speed)
            .field("title", &Probe::title)
            .field("offset", &Probe::offset)
            .field("target", &Probe::target)
            .field("targets", &Probe::targets)
            .perLevel("stops", &Probe::stops)
            .field("partner", &Probe::partner)
            .field("partners", &Probe::partners)
            .operation("bump", &Probe::bump);
    }
    // Leaves a mark instead of doing work, which lets a test tell a scene that was merely built
    // from one that has begun.
    void wakeUpStep() override { woke = true; }
    void bump() { ++bumps; }

    bool flag = false;
    int count = 0;
    float speed = 0;
    std::string title;
    Vec3 offset;
    Ref<SceneObject> target;
    RefList<SceneObject> targets;
    RefList<SceneObject> stops;
    Ref<Partner> partner;
    RefList<Partner> partners;
    int bumps = 0;
    bool woke = false;
};

// Has nothing but required fields, one single reference and one per-level list, for the files that
// omit a value or put null in the list.
struct Needy : Component {
    static constexpr const char* kindName = "Needy";
    static void describe(KindBuilder<Needy>& k) {
        // Each required() applies to the field named just before it in the chain, so it has to be
        // repeated for the second field.
        k.field("anchor", &Needy::anchor).required().perLevel("levels", &Needy::levels).required();
    }
    Ref<SceneObject> anchor;
    RefList<SceneObject> levels;
};

const std::filesystem::path kContent =
    std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "tests/platform/fixtures/content";

// Binary mode keeps the bytes as they are stored, so that line numbers and cut positions refer to
// the file itself on every platform.
std::string readFixture(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // A file that failed to open leaves the stream in a failed state. EXPECT is used because the
    // ASSERT macros return without a value, which a function returning a string does not allow;
    // the caller goes on with empty text and the test is already marked as failed.
    EXPECT_TRUE(in) << "cannot read " << path;
    return text.str();
}

// The test framework constructs a new fixture for each test, so kinds, build list and scenes never
// carry over from one test to the next.
class SceneLoaderTest : public ::testing::Test {
  protected:
    // Registration comes first because a kind the engine doesn't know is itself a content error,
    // as the unknown_kind.json case shows. Button is the one kind here that comes from the
    // platform code.
    SceneLoaderTest() {
        engine.kinds().add<Probe>();
        engine.kinds().add<Partner>();
        engine.kinds().add<Needy>();
        engine.kinds().add<Button>();
    }

    // The engine is constructed from the backend, so the backend must be declared first; it is
    // then also destroyed last.
    HeadlessBackend backend;
    Engine engine{backend};
};

TEST_F(SceneLoaderTest, GoodSceneLoadsThroughTheBuildList) {
    ContentCatalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog.load(backend, kContent, errors)) << joinLines(errors);
    // The catalog has to be loaded by now, since its entries are what gets registered. Index 0
    // below means that "Good" is the first scene of the list.
    registerBuildList(engine, catalog, kContent);
    ASSERT_EQ(engine.buildList().indexOf("Good"), 0);
    Scene* scene = engine.loadSceneNow("Good");
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->skyMaterial(), "Normalskybox");

    // Hierarchy, tags, flags and transforms.
    ASSERT_EQ(scene->roots().size(), 5u);
    SceneObject& root = *scene->roots()[0];
    EXPECT_EQ(root.name(), "root");
    EXPECT_EQ(root.tag(), "Player");
    EXPECT_EQ(root.localPosition(), (Vec3{1, 2, 3}));
    // The angle has been through a rotation and back, so it is compared with a tolerance, unlike
    // the position and scale.
    EXPECT_NEAR(root.localRotation().toEuler().y, 90.0f, 1e-3f);
    EXPECT_EQ(root.localScale(), (Vec3{2, 2, 2}));
    ASSERT_EQ(root.childCount(), 1u);
    SceneObject& child = *root.child(0);
    EXPECT_EQ(child.name(), "child");
    EXPECT_FALSE(child.activeSelf());
    ASSERT_EQ(child.childCount(), 1u);
    EXPECT_TRUE(child.child(0)->activeSelf());
    // The grandchild's own flag is still true, but its parent is switched off, and that alone
    // makes it inactive in the hierarchy.
    EXPECT_FALSE(child.child(0)->activeInHierarchy());
    EXPECT_EQ(scene->roots()[4]->tag(), "Second");

    // Every field type, resolved references and the per-level list.
    SceneObject* later = scene->findObject("later");
    ASSERT_NE(later, nullptr);
    auto* probe = root.find<Probe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->count, -7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_EQ(probe->title, "Hello");
    EXPECT_EQ(probe->offset, (Vec3{4, 5, 0}));
    EXPECT_EQ(probe->target.ptr, later);
    EXPECT_EQ(probe->targets.items, (std::vector<SceneObject*>{&child, later}));
    // Null entries keep their place instead of being dropped, so the position in the list still
    // matches the level: here entries 1 and 3 are empty and the root stays at index 4.
    EXPECT_EQ(probe->stops.items,
              (std::vector<SceneObject*>{&child, nullptr, later, nullptr, &root}));
    // The expected partner is the component on "later". The root carries a Partner too, so a
    // lookup on the probe's own object would give a different pointer and fail here.
    EXPECT_EQ(probe->partner.ptr, later->find<Partner>());
    EXPECT_EQ(probe->partners.items, (std::vector<Partner*>{later->find<Partner>(), nullptr}));
    // A resolved reference also carries its kind and field name as text, in the same form that the
    // error messages use.
    EXPECT_STREQ(probe->target.field, "Probe.target");
    EXPECT_EQ(later->find<Partner>()->id, 2);
    ASSERT_NE(root.find<Partner>(), nullptr);
    EXPECT_FALSE(root.find<Partner>()->enabled());
    // Loading through the engine also begins the scene, so the probe has woken without a further
    // call.
    EXPECT_TRUE(probe->woke);

    // The button's binding calls the probe and deactivates an object.
    auto* button = scene->findObject("button")->find<Button>();
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->label, "Go");
    // One press must run both bindings: the bump count goes from 0 to 1 and "later" is switched
    // off. Both effects are checked after the press.
    EXPECT_TRUE(button->press());
    EXPECT_EQ(probe->bumps, 1);
    EXPECT_FALSE(later->activeSelf());
}

TEST_F(SceneLoaderTest, NothingRunsBeforeTheSceneBegins) {
    // The scene is made directly, not through the engine's build list, so that building its
    // content and beginning it can be observed as two separate steps.
    Scene scene(engine, "Good", 0);
    std::string errors;
    ASSERT_TRUE(loadSceneContent(scene, readFixture(kContent / "good.json"), "good.json", errors))
        << errors;
    auto* probe = scene.findObject("root")->find<Probe>();
    EXPECT_FALSE(probe->woke);
    // Before begin() the probe doesn't count as enabled in the hierarchy, even though its object
    // has already been built and can be found.
    EXPECT_FALSE(probe->enabledInHierarchy());
    scene.begin();
    EXPECT_TRUE(probe->woke);
}

// The file name serves twice, as the fixture to read and as the start of the expected message. The
// phrase needs to be only a part of that message.
struct BrokenCase {
    const char* file;
    int line;
    const char* phrase;
};

class BrokenSceneTest : public SceneLoaderTest, public ::testing::WithParamInterface<BrokenCase> {};

// Runs one faulty file through validation and then through loading, and expects the same single
// message from both.
TEST_P(BrokenSceneTest, ReportsWhereAndBuildsNothing) {
    const BrokenCase& c = GetParam();
    const std::string text = readFixture(kContent / "broken" / c.file);
    const std::string where = std::string(c.file) + ":" + std::to_string(c.line) + ":";

    // The last argument is the name the build list would give the scene. The other fixtures have
    // to agree with "Broken", or they would report a second error; scene_mismatch.json differs on
    // purpose.
    std::vector<std::string> errors = validateSceneContent(engine.kinds(), text, c.file, "Broken");
    ASSERT_EQ(errors.size(), 1u) << joinLines(errors);
    EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find(c.phrase), std::string::npos) << errors[0];

    Scene scene(engine, "Broken", 0);
    std::string loadErrors;
    EXPECT_FALSE(loadSceneContent(scene, text, c.file, loadErrors));
    EXPECT_EQ(loadErrors, errors[0]);
    // A failed load must leave no trace, neither objects nor the sky material, so a caller never
    // sees half a scene.
    EXPECT_TRUE(scene.allObjects().empty());
    EXPECT_TRUE(scene.skyMaterial().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BrokenSceneTest,
    ::testing::Values(
        BrokenCase{"unknown_kind.json", 4, "object \"a\": unknown component kind \"Nope\""},
        BrokenCase{"unknown_field.json", 7, "object \"a\": Probe: unknown field \"colour\""},
        BrokenCase{"wrong_type.json", 5, "Probe.flag: expected true or false, found string"},
        BrokenCase{"not_integer.json", 4, "Probe.count: expected an integer"},
        BrokenCase{"integer_range.json", 4, "Probe.count: integer out of range"},
        BrokenCase{"bad_vector.json", 5, "object \"b\": \"position\": expected [x, y, z]"},
        BrokenCase{"missing_object.json", 5, "Probe.target: no object named \"nowhere\""},
        BrokenCase{
            "ambiguous.json", 5,
            "Probe.targets[1]: reference \"twin\" is ambiguous: the objects at lines 4 and 6"},
        BrokenCase{"per_level.json", 5, "Probe.stops: a per-level list has 5 entries"},
        BrokenCase{"required_missing.json", 5, "Needy.anchor: required field is missing"},
        BrokenCase{"required_null.json", 6, "Needy.levels[4]: entries of a required list"},
        BrokenCase{"no_component.json", 6,
                   "Probe.partner: object \"plain\" has no Partner component"},
        BrokenCase{"bad_json.json", 5, "expected ',' or ']'"},
        BrokenCase{"bad_binding.json", 8, "Button.onClick: Probe has no operation \"nothing\""},
        BrokenCase{"binding_ambiguous.json", 7, "Button.onClick: reference \"twin\" is ambiguous"},
        BrokenCase{"scene_mismatch.json", 2, "does not match its build list entry \"Broken\""}),
    [](const ::testing::TestParamInfo<BrokenCase>& param) {
        // Test names may hold only letters, digits and underscores, so the name stops before the
        // first dot: "unknown_kind.json" becomes "unknown_kind". Names must also be unique, so a
        // file can appear only once in the table.
        std::string name = param.param.file;
        return name.substr(0, name.find('.'));
    });

TEST_F(SceneLoaderTest, ReportsEveryErrorInFileOrder) {
    std::vector<std::string> errors = validateSceneContent(
        engine.kinds(), readFixture(kContent / "broken/several.json"), "several.json");
    ASSERT_EQ(errors.size(), 4u) << joinLines(errors);
    EXPECT_EQ(errors[0].rfind("several.json:4:", 0), 0u) << errors[0];
    EXPECT_EQ(errors[1].rfind("several.json:5:", 0), 0u) << errors[1];
    EXPECT_EQ(errors[2].rfind("several.json:6:", 0), 0u) << errors[2];
    EXPECT_EQ(errors[3].rfind("several.json:8:", 0), 0u) << errors[3];
}

TEST_F(SceneLoaderTest, StopsCollectingAtTheCap) {
    std::string text = "{\"scene\": \"Many\", \"objects\": [{\"name\": \"a\", \"components\": [";
    // Each component gives a boolean where an integer is expected, which makes 80 faults, well
    // above the cap of 50.
    for (int i = 0; i < 80; ++i) text += "{\"kind\": \"Probe\", \"count\": true},\n";
    text += "]}]}";
    std::vector<std::string> errors = validateSceneContent(engine.kinds(), text, "many.json");
    // The list holds the 50 errors that are kept plus one closing notice, which names the file but
    // has no line number.
    ASSERT_EQ(errors.size(), ContentErrors::kMaxErrors + 1);
    EXPECT_EQ(errors.back(), "many.json: too many errors; only the first 50 are shown");
}

// Hostile input never crashes, and loading agrees with validation: a scene is
// either built whole or left empty.
TEST_F(SceneLoaderTest, SurvivesMangledInput) {
    // These put a value of the wrong type at one level after another: the whole document, the
    // scene name, the object list, single objects, components and field values.
    std::vector<std::string> inputs = {
        "",
        "null",
        "[]",
        "\"Good\"",
        "{}",
        "{\"scene\": 3}",
        "{\"scene\": \"Good\", \"objects\": {}}",
        "{\"scene\": \"Good\", \"objects\": [1, \"x\", null, [], {\"name\": 7, \"children\": 2}]}",
        "{\"scene\": \"Good\", \"objects\": [{\"name\": \"a\", \"components\": [null, 1, "
        "{\"kind\": 1}, {\"kind\": \"Button\", \"onClick\": 5}, {\"kind\": \"Probe\", "
        "\"stops\": [1, [], {}, null, \"a\", \"a\"], \"offset\": [1, 2, 3, 4]}]}]}",
    };
    // Nests 120 objects through their "children" arrays. The second loop closes what the first one
    // opened, and the last "]}" closes the object list and the scene.
    std::string deep = "{\"scene\": \"Good\", \"objects\": [";
    for (int i = 0; i < 120; ++i) deep += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < 120; ++i) deep += "]}";
    inputs.push_back(deep + "]}");
    const std::string good = readFixture(kContent / "good.json");
    // Every fifth offset yields five inputs: the text cut off there, and four copies with that one
    // character replaced. A file of 1000 bytes would give 1000 inputs.
    for (std::size_t i = 0; i < good.size(); i += 5) {
        inputs.push_back(good.substr(0, i));
        for (char c : {'"', ']', '1', 'n'}) {
            std::string mangled = good;
            mangled[i] = c;
            inputs.push_back(mangled);
        }
    }
    int loaded = 0;
    for (const std::string& text : inputs) {
        std::vector<std::string> errors =
            validateSceneContent(engine.kinds(), text, "m.json", "Good");
        Scene scene(engine, "Good", 0);
        std::string loadErrors;
        bool ok = loadSceneContent(scene, text, "m.json", loadErrors);
        // Validation is given the same name as the scene, "Good", because a different one could
        // make the two disagree over the name alone.
        ASSERT_EQ(ok, errors.empty()) << text;
        if (ok) {
            ++loaded;
        } else {
            ASSERT_TRUE(scene.allObjects().empty()) << text;
            ASSERT_EQ(loadErrors.rfind("m.json:", 0), 0u) << loadErrors;
        }
    }
    EXPECT_GT(loaded, 0);  // some changes (inside comments, strings) keep the file loadable
}

TEST_F(SceneLoaderTest, CheckAllContentCoversTheBuildListAndEveryFile) {
    // The folder also contains the "broken" and "check" folders, yet the result must be empty, so
    // the faulty files beneath them must not be reported here.
    EXPECT_TRUE(checkAllContent(engine.kinds(), kContent).empty())
        << joinLines(checkAllContent(engine.kinds(), kContent));

    const std::filesystem::path dir = kContent / "check";
    std::vector<std::string> errors = checkAllContent(engine.kinds(), dir);
    // One error comes from the content of a scene file, the other from a build list entry whose
    // scene can't be loaded. The scene file's error is expected first.
    ASSERT_EQ(errors.size(), 2u) << joinLines(errors);
    EXPECT_EQ(errors[0].rfind((dir / "menu.json").string() + ":4:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("object \"panel\": \"active\" is true or false"), std::string::npos);
    EXPECT_EQ(errors[1].rfind((dir / "build_list.json").string() + ":4:", 0), 0u) << errors[1];
    EXPECT_NE(errors[1].find("scene \"Missing\""), std::string::npos) << errors[1];

    // Through the engine the same files fail the load and build no scene.
    ContentCatalog catalog;
    std::vector<std::string> catalogErrors;
    // Reading the list succeeds although one of its scenes is unusable; that shows only when the
    // scene is loaded or the folder is checked.
    ASSERT_TRUE(catalog.load(backend, dir, catalogErrors));
    registerBuildList(engine, catalog, dir);
    EXPECT_EQ(engine.loadSceneNow("Menu"), nullptr);
    EXPECT_EQ(engine.loadSceneNow("Missing"), nullptr);
    EXPECT_TRUE(engine.scenes().empty());
}

struct BuildListCase {
    const char* text;
    int line;
    const char* phrase;
};

TEST(ContentCatalogTest, RejectsBadBuildLists) {
    const BuildListCase cases[] = {
        {"{}", 1, "has no \"scenes\""},
        {"{\"scenes\": []}", 1, "names no scenes"},
        {"{\"scenes\": [{\"name\": \"A\", \"file\": \"a.json\"}],\n \"more\": 1}", 2,
         "unknown member \"more\""},
        {"{\"scenes\": [\n{\"name\": \"A\", \"file\": \"a.json\"},\n{\"name\": \"A\", \"file\": "
         "\"b.json\"}]}",
         3, "\"A\" is listed twice (first at line 2)"},
        {"{\"scenes\": [\n{\"name\": \"A\", \"file\": \"../a.json\"}]}", 2,
         "must be a relative path inside the content folder"},
        {"{\"scenes\": [\n{\"name\": \"A\", \"file\": \"/etc/a.json\"}]}", 2, "relative path"},
        {"{\"scenes\": [\n{\"name\": \"\", \"file\": \"a.json\"}]}", 2, "non-empty string"},
        {"{\"scenes\": [\n{\"name\": \"A\"}]}", 2, "\"file\" is a string"},
        {"{\"scenes\": [\n3]}", 2, "entry is a JSON object"},
        {"{\"scenes\": [}", 1, "expected a value"},
    };
    for (const BuildListCase& c : cases) {
        // A new catalog and error list for each case keep one case's entries and messages out of
        // the next.
        ContentCatalog catalog;
        std::vector<std::string> errors;
        EXPECT_FALSE(catalog.read(c.text, "list.json", errors)) << c.text;
        ASSERT_EQ(errors.size(), 1u) << c.text << "\n" << joinLines(errors);
        const std::string where = "list.json:" + std::to_string(c.line) + ":";
        EXPECT_EQ(errors[0].rfind(where, 0), 0u) << errors[0];
        EXPECT_NE(errors[0].find(c.phrase), std::string::npos) << errors[0];
    }
}

TEST(ContentCatalogTest, KeepsBuildOrder) {
    ContentCatalog catalog;
    std::vector<std::string> errors;
    ASSERT_TRUE(catalog.read(
        R"({"scenes": [{"name": "Boot", "file": "boot.json"}, {"name": "Menu", "file": "ui/menu.json"}]})",
        "list.json", errors));
    ASSERT_EQ(catalog.scenes().size(), 2u);
    EXPECT_EQ(catalog.scenes()[0].name, "Boot");
    EXPECT_EQ(catalog.scenes()[1].file, "ui/menu.json");
    // The pointer leads into the catalog's own list and not to a copy, so it is of use only as
    // long as the catalog keeps that entry. An unknown name gives null.
    EXPECT_EQ(catalog.find("Menu"), &catalog.scenes()[1]);
    EXPECT_EQ(catalog.find("Level"), nullptr);
}

}  // namespace
}  // namespace ts
