// Content checks of the score data: every bad LevelScore or ScoreRecorder
// field is one error at the line and column of the offending value.
#include <gtest/gtest.h>

#include "game/score/score_kinds.h"
#include "packages/rail/rail_kinds.h"
#include "platform/content/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/scene/kind_registry.h"

namespace ts {
namespace {

// Wraps one component in a scene that has something for its references to hit or miss: Track with
// the pieces "main" and "left", Volume with a collider, and Plain with no component. The rest of
// the scene is valid, so errors come from the component passed in.
std::string sceneWith(const std::string& component) {
    return R"({
  "scene": "Bad",
  "objects": [
    {"name": "Track", "components": [{"kind": "RailNetwork",
      "pieces": [{"id": "main", "points": [[0, 0, 0], [0, 0, 100]]},
                 {"id": "left", "points": [[0, 0, 100], [0, 0, 200]]}]}]},
    {"name": "Volume", "components": [{"kind": "BoxCollider"}]},
    {"name": "Plain"},
    {"name": "Thing", "components": [)" +
           component + R"(]}
  ]
})";
}

// Turns the first occurrence of the snippet into "line:column", both counted from 1. In "ab\ncd"
// the snippet "d" gives "2:2". A snippet that is absent yields a text that cannot match a reported
// position, so the case fails with a readable reason.
std::string positionOf(const std::string& text, const std::string& snippet) {
    const std::size_t offset = text.find(snippet);
    if (offset == std::string::npos) return "(snippet not in the file)";
    int line = 1, column = 1;
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return std::to_string(line) + ":" + std::to_string(column);
}

// Each case must give one error, at the place where the offending value starts and with the
// expected wording. Checking the position as well as the text catches an error that is right but
// points at the enclosing object.
TEST(LevelScoreContent, EachBadFieldIsOneErrorAtItsValue) {
    struct BadCase {
        const char* name;
        std::string component;
        std::string at;  // the text where the error is reported
        std::string message;
    };
    const std::string ls = R"({"kind": "LevelScore", )";
    // Since positionOf takes the first match, a snippet often runs past the value to be
    // unambiguous. "Plain" alone would find the object's name near the top of the scene, while
    // "Plain" followed by "metres" finds the limit, and "Plain" followed by a closing bracket
    // finds the answer rather than the "shown" entry.
    const BadCase cases[] = {
        {"stars in the wrong order", ls + R"("stars": [380, 300]})", "[380, 300]",
         "stars need 0 < two <= three <= 400"},
        {"stars beyond the maximum", ls + R"("stars": [300, 401]})", "[300, 401]",
         "stars need 0 < two <= three <= 400"},
        {"stars not two integers", ls + R"("stars": [300.5, 370]})", "[300.5",
         "stars is [two, three]"},
        {"window late before good", ls + R"("reaction": {"good": 5, "late": 2}})", "{\"good\": 5",
         "reaction needs 0 <= good < late"},
        {"window member missing", ls + R"("doors": {"good": 5}})", "{\"good\": 5}",
         "doors needs \"late\""},
        {"window member unknown", ls + R"("doors": {"good": 5, "late": 9, "soon": 1}})", "1}",
         "doors has no member \"soon\""},
        {"negative penalty", ls + R"("speed": {"tolerance": 2, "perSecond": -1, "perBrake": 20}})",
         "{\"tolerance\"", "tolerance and penalties are 0 or more"},
        {"limit from a plain object",
         ls + R"("limits": [{"from": "Plain", "metres": 100, "kmh": 45}]})",
         "\"Plain\", \"metres\"", "\"Plain\" is not a trigger volume"},
        {"limit without speed", ls + R"("limits": [{"from": "Volume", "metres": 100, "kmh": 0}]})",
         "0}", "limits.kmh is a number above 0"},
        {"junction on a missing piece",
         ls +
             R"("junctions": [{"name": "J1", "network": "Track", "want": "left", "other": "right"}]})",
         "\"right\"", "\"Track\" has no piece \"right\""},
        {"junction without a network",
         ls +
             R"("junctions": [{"name": "J1", "network": "Plain", "want": "left", "other": "main"}]})",
         "\"Plain\", \"want\"", "\"Plain\" has no RailNetwork"},
        {"junction member missing",
         ls + R"("junctions": [{"name": "J1", "network": "Track", "want": "left"}]})",
         "{\"name\": \"J1\"", "junctions entry needs \"other\""},
        {"prompt answered by a plain object",
         R"({"kind": "ScoreRecorder", "prompts": [{"shown": "Plain", "answers": ["Plain"]}]})",
         "\"Plain\"]", "object \"Plain\" has no Button"},
    };
    // The scene text uses a collider, a rail network and the score components, so all three groups
    // have to be registered before it is validated.
    KindRegistry kinds;
    kinds.add<BoxCollider>();
    registerRailKinds(kinds);
    registerScoreKinds(kinds);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = sceneWith(c.component);
        std::vector<std::string> lines = validateSceneContent(kinds, text, "bad.json");
        // A ScoreRecorder also misses its required fields; only the prompt's line matters here.
        std::erase_if(lines, [](const std::string& l) {
            return l.find("required field is missing") != std::string::npos;
        });
        // This has to stop the test on a wrong count, because lines[0] is read below. The printed
        // lines show which extra errors turned up.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        const std::string prefix = "bad.json:" + positionOf(text, c.at) + ": ";
        // The prefix must sit at the start of the line. Its closing ": " is needed too: without it
        // an expected column 4 would also accept column 45.
        EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0] << "\nexpected at " << prefix;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

}  // namespace
}  // namespace ts
