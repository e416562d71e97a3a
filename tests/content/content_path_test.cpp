// The one check that content paths stay inside the content folder, as written and once symbolic
// links are followed, and the bounds on what a scene's includes expand to.
#include "platform/content/content_path.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/backend/headless_backend.h"
#include "platform/content/content_catalog.h"
#include "platform/content/scene_loader.h"
#include "platform/content/scene_plan.h"
#include "platform/engine/engine.h"
#include "platform/scene/kind_registry.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

namespace fs = std::filesystem;

// Judges the written text alone: isContentPath gets no folder, so none of these files has to
// exist. Every segment between slashes must be a real name, which rules out empty, "." and ".."
// segments wherever they stand, while a name that just begins with a dot, such as ".hidden.json",
// passes.
TEST(ContentPathTest, WrittenPathsStayInsideTheFolderTheyAreReadFrom) {
    struct Case {
        std::string path;
        bool inside;
    };
    // The last row gives its length because a string built from the bare literal would end at the
    // null, leaving "scene". The 11 counts 5 characters before the null, the null itself and 5
    // after it.
    const std::vector<Case> cases = {
        {"scene.json", true},
        {"levels/level1.json", true},
        {"a/b/c/d.json", true},
        {".hidden.json", true},
        {"", false},
        {".", false},
        {"./scene.json", false},
        {"levels/./level1.json", false},
        {"..", false},
        {"../scene.json", false},
        {"levels/../../scene.json", false},
        {"levels/", false},
        {"levels//level1.json", false},
        {"/etc/passwd", false},
        {"levels\\level1.json", false},
        {std::string("scene\0.json", 11), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isContentPath(c.path), c.inside) << '"' << c.path << '"';
    }
}

// Builds a real folder tree with links for each test, since following links needs files on disk.
// Everything lies under one temporary root, with the "outside" folder as a sibling of the content
// folder, so a link can leave the content folder without leaving the root.
class RealLocationTest : public ::testing::Test {
  protected:
    void SetUp() override {
        fs::create_directories(content_ / "levels");
        fs::create_directories(root_.path() / "outside");
        test::writeBytes(content_ / "scene.json", "{}");
        test::writeBytes(content_ / "levels/level1.json", "{}");
        // The text is a marker: the tests search the error messages for it to prove that nothing
        // from the outside file is quoted.
        test::writeBytes(root_.path() / "outside/secret.json", "secret words");
        // A relative target is resolved from the folder that holds the link, not from the working
        // directory. Here "../scene.json" starts in levels and ends at content/scene.json, still
        // inside, whereas "../outside" below starts in content and leaves it.
        fs::create_symlink("../scene.json", content_ / "levels/up.json");
        fs::create_symlink(root_.path() / "outside/secret.json", content_ / "out.json");
        fs::create_symlink("../outside", content_ / "outdir");
        fs::create_symlink("levels", content_ / "alias");
        // This link names itself, so following it never reaches a file. It stands for paths that
        // can't be resolved at all, as opposed to ones that resolve to somewhere outside.
        fs::create_symlink("loop", content_ / "loop");
    }

    // Must stay declared before content_, whose initializer calls root_.path(); members are
    // initialized in declaration order.
    test::TempDir root_{"trackside-content-path"};
    fs::path content_ = root_.path() / "content";
};

TEST_F(RealLocationTest, LinksMayPointAnywhereInsideTheFolderButNotOut) {
    struct Case {
        const char* path;
        const char* problem;  // part of the problem, "" for none
    };
    const std::vector<Case> cases = {
        {"scene.json", ""},
        {"levels/level1.json", ""},
        {"levels/up.json", ""},     // a link to another file inside
        {"alias/level1.json", ""},  // through a linked folder inside
        {"missing.json", ""},       // judged by its folder; reading it fails later
        {"out.json", "a symbolic link leads out of the content folder"},
        {"outdir/secret.json", "a symbolic link leads out of the content folder"},
        {"loop", "cannot resolve"},
    };
    for (const Case& c : cases) {
        // An empty result means no problem. The expected texts are matched as parts of the
        // message, so the wording around them may change without breaking the table.
        std::string problem = realLocationProblem(content_, content_ / c.path);
        if (*c.problem == '\0') {
            EXPECT_EQ(problem, "") << c.path;
        } else {
            EXPECT_NE(problem.find(c.problem), std::string::npos) << c.path << ": " << problem;
            EXPECT_EQ(problem.find("secret words"), std::string::npos) << problem;
        }
    }
}

// Takes the same rule through the whole-catalog check, by two routes. The "Leak" scene is an
// ordinary file whose include passes through the linked folder, and the "Out" entry is itself a
// link. Two errors are expected, one for each, so one refusal must not hide the other.
TEST_F(RealLocationTest, IncludeAndBuildListEntryThroughALinkOutAreRefused) {
    test::writeBytes(content_ / "build_list.json",
                     R"({"scenes": [{"name": "Leak", "file": "leak.json"},)"
                     R"( {"name": "Out", "file": "out.json"}]})");
    test::writeBytes(content_ / "leak.json",
                     R"({"scene": "Leak", "objects": [{"include": "outdir/secret.json"}]})");
    KindRegistry kinds;
    std::vector<std::string> errors = checkAllContent(kinds, content_);
    ASSERT_EQ(errors.size(), 2u);
    for (const std::string& line : errors) {
        EXPECT_NE(line.find("a symbolic link leads out of the content folder"), std::string::npos)
            << line;
        EXPECT_EQ(line.find("secret words"), std::string::npos) << line;
    }
}

// Files that include each other four times over, ten deep, would expand to a million includes.
TEST(IncludeFanOutTest, TotalExpansionIsBoundedWithOneClearError) {
    test::TempDir root("trackside-fan-out");
    const int depth = 10;
    // Writes f0.json to f9.json. Each of f0 to f8 includes the next file four times, and f9 holds
    // a single plain object, so the chain ends there and has no cycle: only a bound on the total
    // can stop it.
    for (int level = 0; level < depth; ++level) {
        std::string next = "f" + std::to_string(level + 1) + ".json";
        std::string objects = level + 1 == depth ? R"({"name": "leaf"})" : "";
        // The level test is part of the loop condition, so the last file gets no includes and
        // keeps its leaf.
        for (int i = 0; level + 1 < depth && i < 4; ++i) {
            objects += std::string(i ? ", " : "") + R"({"include": ")" + next + R"("})";
        }
        test::writeBytes(root.path() / ("f" + std::to_string(level) + ".json"),
                         R"({"objects": [)" + objects + "]}");
    }
    const std::string scene = R"({"scene": "Fan", "objects": [{"include": "f0.json"}]})";
    KindRegistry kinds;
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> errors =
        validateSceneContent(kinds, scene, (root.path() / "scene.json").string());
    const auto took = std::chrono::steady_clock::now() - start;
    // Exactly one error matters as much as its text: reporting the limit again for each include
    // left over would bury the message.
    ASSERT_EQ(errors.size(), 1u) << errors.front();
    EXPECT_NE(errors[0].find("the scene includes more than " + std::to_string(kMaxIncludedFiles) +
                             " files in all"),
              std::string::npos)
        << errors[0];
    // Not a timing goal: an unbounded expansion takes minutes, far beyond this.
    EXPECT_LT(took, std::chrono::seconds(20));
}

TEST(IncludeFanOutTest, ObjectsPerSceneAreBounded) {
    std::string objects;
    // The "<=" makes one object more than the limit, the smallest scene that must fail. The names
    // o0, o1 and so on are all different, so no two objects share a name.
    for (std::size_t i = 0; i <= kMaxSceneObjects; ++i) {
        objects += std::string(i ? ", " : "") + R"({"name": "o)" + std::to_string(i) + R"("})";
    }
    KindRegistry kinds;
    std::vector<std::string> errors = validateSceneContent(
        kinds, R"({"scene": "Many", "objects": [)" + objects + "]}", "many.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("more than " + std::to_string(kMaxSceneObjects) + " objects"),
              std::string::npos)
        << errors[0];
}

// A name with a newline or an escape sequence stays on its line, escaped.
TEST(ContentErrorLinesTest, ControlCharactersInNamesAreEscaped) {
    // The two inputs carry control characters differently. The include name holds JSON escapes,
    // which become a newline and an escape character when the text is parsed; the scene path holds
    // a raw newline already.
    KindRegistry kinds;
    std::vector<std::string> errors = validateSceneContent(
        kinds, "{\"scene\": \"S\", \"objects\": [{\"include\": \"a\\nb\\u001b[31m.json\"}]}",
        "dir\nname/scene.json");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].find('\n'), std::string::npos) << errors[0];
    EXPECT_EQ(errors[0].find('\x1b'), std::string::npos) << errors[0];
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The doubled backslash expects a visible backslash and "n" in place of the newline.
    EXPECT_EQ(errors[0].rfind("dir\\nname/scene.json:1:", 0), 0u) << errors[0];
    EXPECT_NE(errors[0].find("\"a\\nb\\x1b[31m.json\""), std::string::npos) << errors[0];
}

}  // namespace
}  // namespace ts
