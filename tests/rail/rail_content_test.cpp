// The rail kinds in content files: a whole route loads and runs, and bad track, train, switch
// and key settings are reported at their line and column.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "packages/rail/keyboard_input.h"
#include "packages/rail/locomotive_controller.h"
#include "packages/rail/rail_kinds.h"
#include "packages/rail/rail_network.h"
#include "packages/rail/switch_trigger.h"
#include "packages/rail/train.h"
#include "platform/content/scene_loader.h"
#include "platform/physics/box_collider.h"
#include "platform/physics/rigid_body.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// The route mixes rail components with plain physics ones, so BoxCollider and RigidBody go into
// the same registry. The engine's registry and the bare one used for the bad cases are both filled
// here, so both tests know the same kinds.
void registerKinds(KindRegistry& kinds) {
    kinds.add<BoxCollider>();
    kinds.add<RigidBody>();
    registerRailKinds(kinds);
}

// Connections and junctions come before the pieces: the order of the fields is free.
const char* kRoute = R"({
  "scene": "Route",
  "objects": [
    {"name": "Track", "components": [{
      "kind": "RailNetwork",
      "connections": [{"a": "a", "aEnd": "finish", "b": "main", "bEnd": "start"}],
      "junctions": [{"id": "j1", "approach": ["main", "finish"],
                     "left": ["left", "start"], "right": ["right", "start"]}],
      "pieces": [
        {"id": "a", "points": [[0, 0, 0], [0, 0, 100]]},
        {"id": "main", "points": [[0, 0, 100], [0, 0, 200]]},
        {"id": "left", "points": [[0, 0, 200], [-10, 0, 260], [-30, 0, 300]], "banking": [0, 3, 3]},
        {"id": "right", "points": [[0, 0, 200], [10, 0, 260], [30, 0, 300]]}
      ]
    }]},
    {"name": "Loco", "tag": "Player", "components": [
      {"kind": "RigidBody"}, {"kind": "BoxCollider", "size": [3, 4, 16]},
      {"kind": "Train", "network": "Track", "piece": "main", "distance": 10, "direction": 1,
       "wagons": ["W1"], "couplingDistance": 15},
      {"kind": "LocomotiveController", "rollingResistance": 0, "speed": 10},
      {"kind": "KeyboardInput", "keyboardEnabled": true, "keys": {"forward": "Up", "speedUp": "PageUp"}}
    ]},
    {"name": "W1", "components": [{"kind": "RigidBody"}, {"kind": "BoxCollider", "size": [3, 4, 16]}]},
    {"name": "ToRight", "position": [0, 0, 150], "components": [
      {"kind": "BoxCollider", "size": [8, 8, 2]},
      {"kind": "SwitchTrigger", "junction": "j1", "branch": "right", "network": "Track"}
    ]}
  ]
})";

TEST(RailContent, ARouteLoadsAndRuns) {
    // At 50 frames a second a frame lasts 0.02 s, so the 12 s run below takes 600 frames.
    test::EngineFixture f(50);
    registerKinds(f.engine.kinds());
    std::string errors;
    Scene& scene = f.loadScene("Route", [&](Scene& s) {
        ASSERT_TRUE(loadSceneContent(s, kRoute, "route.json", errors)) << errors;
    });
    const RailNetwork* rail = scene.findObject("Track")->find<RailNetwork>();
    const Train* train = scene.findObject("Loco")->find<Train>();
    // Both pointers are dereferenced from here on, so a component that did not load must end the
    // test here.
    ASSERT_TRUE(rail && train);
    EXPECT_EQ(rail->network().pieceCount(), 4u);
    EXPECT_TRUE(rail->network().validate().empty());
    ASSERT_TRUE(train->placed());
    // The locomotive starts 10 m into "main" and its wagon hangs 15 m behind. The first 10 m lead
    // back to the start of "main", which is joined to the finish of "a"; the other 5 m end at 100
    // - 5 = 95 on "a".
    EXPECT_EQ(rail->network().pieceId(train->carLocation(1).piece), "a") << "15 m behind";
    EXPECT_NEAR(train->carLocation(1).s, 95, 1e-6);
    // The file sets only two keys. "forward" takes the value from the file, while "engine", which
    // the file does not mention, must keep its default.
    EXPECT_EQ(scene.findObject("Loco")->find<KeyboardInput>()->keys.forward, "Up");
    EXPECT_EQ(scene.findObject("Loco")->find<KeyboardInput>()->keys.engine, "E");

    f.runSeconds(12);  // 120 m at 10 m/s through the switch trigger and the junction
    // From z = 110 the locomotive's centre passes the trigger at z = 150 after about 4 s and the
    // junction at z = 200 after 9 s, so the switch is thrown in time. After 120 m it stands 30 m
    // into "right" and the wagon 15 m into it. A junction starts out set to left, so ending on
    // "right" shows that the trigger worked.
    EXPECT_EQ(rail->network().pieceId(train->carLocation(0).piece), "right");
    EXPECT_EQ(rail->network().pieceId(train->carLocation(1).piece), "right");
    EXPECT_TRUE(f.logLines().empty());
}

// `component` goes onto an object "Thing" beside a sound network "Track"; the error must be
// reported at the first occurrence of `at` in the file.
struct BadCase {
    const char* name;
    std::string component;
    // Has to be long enough not to match earlier text. The sideways train uses "0}" because a bare
    // "0" would already be found in the points of "Track".
    std::string at;
    // Only a part of the reported line: it is searched for anywhere in it, so the wording around
    // it may change.
    std::string message;
};

std::string sceneWith(const std::string& component) {
    return R"({
  "scene": "Bad",
  "objects": [
    {"name": "Track", "components": [{"kind": "RailNetwork",
      "pieces": [{"id": "main", "points": [[0, 0, 0], [0, 0, 100]]}]}]},
    {"name": "Thing", "components": [)" +
           component + R"(]}
  ]
})";
}

// Counts lines and columns from 1, one column per byte, and starts again at column 1 after a
// newline. In "ab\ncd" the snippet "d" has offset 4 and gives "2:2".
std::string positionOf(const std::string& text, const std::string& snippet) {
    const std::size_t offset = text.find(snippet);
    // This text ends up in the expected prefix, so a mistyped snippet makes the case fail with a
    // readable reason.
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

TEST(RailContent, BadContentIsReportedWhereItIs) {
    // Left open on purpose: each network case appends its own fields and the closing brace.
    const std::string net = R"({"kind": "RailNetwork", )";
    // Each component must lead to exactly one reported line. A bad value is expected at the value
    // itself, and so is an unknown member; a missing member is expected at the object that lacks
    // it. Faults that show only when pieces, connections and junctions are put together are
    // expected at the connection or junction object, even when it stands before the pieces in the
    // file.
    const BadCase cases[] = {
        {"one point", net + R"("pieces": [{"id": "a", "points": [[0, 0, 0]]}]})", "[[0, 0, 0]]",
         "track piece \"a\": needs at least 2 points, found 1"},
        {"point of two numbers", net + R"("pieces": [{"id": "a", "points": [[0, 0, 0], [1, 2]]}]})",
         "[1, 2]", "a point is [x, y, z]"},
        {"coordinate not a number",
         net + R"("pieces": [{"id": "a", "points": [[0, 0, 0], [1, "up", 2]]}]})", "\"up\"",
         "a coordinate is a number of metres, found string"},
        {"banking count",
         net + R"("pieces": [{"id": "a", "points": [[0,0,0], [0,0,9]], "banking": [1]}]})", "[1]",
         "1 banking values for 2 points"},
        {"unknown member of a piece",
         net + R"("pieces": [{"id": "a", "name": "x", "points": [[0,0,0], [0,0,9]]}]})", "\"x\"",
         "unknown member \"name\""},
        {"piece without id", net + R"("pieces": [{"points": [[0,0,0], [0,0,9]]}]})", "{\"points\"",
         "a track piece: missing \"id\""},
        {"duplicate piece id",
         net +
             R"("pieces": [{"id": "a", "points": [[0,0,0], [0,0,9]]}, {"id": "a", "points": [[5,0,0], [5,0,9]]}]})",
         "{\"id\": \"a\", \"points\": [[5", "duplicate track piece id 'a'"},
        {"connection to a missing piece",
         net + R"("pieces": [{"id": "a", "points": [[0,0,0], [0,0,9]]}],
                   "connections": [{"a": "a", "aEnd": "finish", "b": "zz", "bEnd": "start"}]})",
         "{\"a\": \"a\"", "no track piece 'zz'"},
        {"end name",
         net + R"("connections": [{"a": "a", "aEnd": "middle", "b": "b", "bEnd": "start"}],
                   "pieces": []})",
         "\"middle\"", "an end is \"start\" or \"finish\", found \"middle\""},
        {"connection checked once the pieces come",
         net + R"("connections": [{"a": "a", "aEnd": "finish", "b": "a", "bEnd": "finish"}],
                   "pieces": [{"id": "a", "points": [[0,0,0], [0,0,9]]}]})",
         "{\"a\": \"a\"", "joins an end to itself"},
        {"junction with one branch twice",
         net +
             R"("pieces": [{"id": "a", "points": [[0,0,0], [0,0,9]]}, {"id": "b", "points": [[0,0,9], [0,0,19]]}],
                   "junctions": [{"id": "j", "approach": ["a", "finish"], "left": ["b", "start"], "right": ["b", "start"]}]})",
         "{\"id\": \"j\"", "left and right branch are the same end"},
        {"junction end already connected",
         net +
             R"("pieces": [{"id": "a", "points": [[0,0,0], [0,0,9]]}, {"id": "b", "points": [[0,0,9], [0,0,19]]},
                             {"id": "c", "points": [[0,0,9], [1,0,19]]}],
                   "connections": [{"a": "a", "aEnd": "finish", "b": "b", "bEnd": "start"}],
                   "junctions": [{"id": "j", "approach": ["a", "finish"], "left": ["b", "finish"], "right": ["c", "start"]}]})",
         "{\"id\": \"j\"", "end is already connected"},
        {"junction end not a pair",
         net +
             R"("pieces": [], "junctions": [{"id": "j", "approach": "a", "left": ["b", "start"], "right": ["c", "start"]}]})",
         "\"a\", \"left\"",
         "junction \"j\" approach: expected [\"piece id\", \"start\" or \"finish\"]"},
        {"no pieces", net + R"("connections": []})", "{\"kind\": \"RailNetwork\", \"conn",
         "RailNetwork.pieces: required field is missing"},
        {"train facing sideways",
         R"({"kind": "Train", "network": "Track", "piece": "main", "direction": 0})", "0}",
         "Train.direction: expected 1 (facing the piece's finish end) or -1"},
        {"coupling distance",
         R"({"kind": "Train", "network": "Track", "piece": "main", "couplingDistance": -3})", "-3",
         "Train.couplingDistance: expected metres between car centres"},
        {"switch branch",
         R"({"kind": "SwitchTrigger", "junction": "j", "branch": "middle", "network": "Track"})",
         "\"middle\"", "SwitchTrigger.branch: expected \"left\" or \"right\", found \"middle\""},
        {"unknown key setting", R"({"kind": "KeyboardInput", "keys": {"jump": "J"}})", "\"J\"",
         "unknown key setting \"jump\""},
        {"empty key", R"({"kind": "KeyboardInput", "keys": {"horn": ""}})", "\"\"",
         "horn: expected a key name"},
    };
    // Validation needs only the registry and the text, so no engine or scene is built here.
    KindRegistry kinds;
    registerKinds(kinds);
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string text = sceneWith(c.component);
        const std::vector<std::string> lines = validateSceneContent(kinds, text, "bad.json");
        // Guards lines[0] below, and also catches a single mistake that is reported twice.
        ASSERT_EQ(lines.size(), 1u) << testing::PrintToString(lines);
        const std::string prefix = "bad.json:" + positionOf(text, c.at) + ": ";
        // rfind with position 0 can match only at the very start, so this is a "starts with" test.
        // The ": " that ends the prefix keeps column 1 from matching column 17.
        EXPECT_EQ(lines[0].rfind(prefix, 0), 0u) << lines[0] << "\nexpected at " << prefix;
        EXPECT_NE(lines[0].find(c.message), std::string::npos) << lines[0];
    }
}

// Built by code instead of from content, so the unknown piece is met by the running train and not
// by the content checks.
TEST(RailContent, TrainOffTheNetworkIsLoggedAndStandsStill) {
    test::EngineFixture f(50);
    Train* train = nullptr;
    f.loadScene("Off", [&](Scene& s) {
        RailNetwork& rail = s.createObject("Track").add<RailNetwork>();
        rail.network().addPiece("main", TrackPiece({{0, 0, 0}, {0, 0, 100}}));
        SceneObject& loco = s.createObject("Loco");
        loco.setLocalPosition({5, 0, 5});
        train = &loco.add<Train>();
        train->network = &rail;
        train->startPiece = "nowhere";
        // A speed is set so that standing still means something: a placed train would cover about
        // 10 m in the second below.
        loco.add<LocomotiveController>().setSpeed(10);
    });
    f.runSeconds(1);
    EXPECT_FALSE(train->placed());
    EXPECT_EQ(train->object().worldPosition(), (Vec3{5, 0, 5}));
    // The second takes 50 frames, yet one line is expected: the complaint must not be repeated on
    // every frame.
    ASSERT_EQ(f.logLines().size(), 1u);
    EXPECT_NE(f.logLines()[0].find("no track piece \"nowhere\""), std::string::npos);
}

}  // namespace
}  // namespace ts
