/*
 * Plays content through runHeadless and compares what happened with what the options asked for.
 * DemoRun joins the options with an observer that turns trace events into text lines. The tests
 * add a script, a time limit, a level or a faulty start, then check those lines and the RunResult.
 * Exit code 2 stands for a wrong script or scene name, 1 for content that cannot be opened or
 * loaded.
 */
#include "app/lib/headless_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/content/json.h"
#include "support/source_tree.h"

namespace ts {
namespace {

using test::kSourceDir;
const std::filesystem::path kDemo = kSourceDir / "content" / "demo";

// A run of the demo content whose events are kept as readable lines.
struct DemoRun {
    RunOptions options;
    std::vector<std::string> lines;  // the readable-log kinds plus slider and toggle writes
    // Counts each observed event, also the kinds that lines leaves out, so that it can be compared
    // with the length of the JSON stream.
    int eventCount = 0;

    DemoRun() {
        options.contentDir = kDemo;
        // The callback captures this, so a DemoRun must not be copied or moved: the copy's options
        // would still write into the first object.
        options.trace.observer = [this](const TraceEvent& e) {
            ++eventCount;
            if (shownInReadableLog(e.kind) || e.kind == TraceKind::SliderValue ||
                e.kind == TraceKind::Toggle)
                lines.push_back(traceEventToText(e));
        };
    }
    RunResult run() { return runHeadless(options); }
};

std::filesystem::path writeScript(const std::string& name, const std::string& text) {
    std::filesystem::path path = std::filesystem::path(TRACKSIDE_BINARY_DIR) / name;
    // The stream is a temporary, so the file is written out and closed when this statement ends,
    // before the path reaches a reader. An earlier file of the same name is replaced.
    std::ofstream(path) << text;
    return path;
}

TEST(HeadlessRunner, DemoScriptPlaysInOrder) {
    DemoRun demo;
    demo.options.scriptFile = kDemo / "demo.script";
    std::ostringstream json;
    demo.options.trace.json = &json;
    RunResult r = demo.run();
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_TRUE(r.quit);
    // A quit at 4.000 s after 240 frames means 60 frames per second of game time, the rate used
    // when options.fps is left alone.
    EXPECT_EQ(r.frames, 240);
    // The order within one time stamp is checked too. A command's own event comes before its
    // effects: press startbtn, then activate infopanel; slider-value, then activate speedlamp.
    EXPECT_EQ(demo.lines, (std::vector<std::string>{
                              "[   0.000] Demo: deactivate infopanel",
                              "[   0.000] Demo: deactivate speedlamp",
                              "[   0.000] Demo: deactivate brakeclick",
                              "[   0.000] Demo: scene-start = \"Demo\"",
                              "[   0.000] Demo: sound-play engine = \"diesel-idle\"",
                              "[   0.500] Demo: press startbtn",
                              "[   0.500] Demo: activate infopanel",
                              "[   1.000] Demo: log = \"press lockedbtn: not pressable\"",
                              "[   1.500] Demo: slider-value speedSlider = 80",
                              "[   1.500] Demo: activate speedlamp",
                              "[   2.000] Demo: toggle brakesToggle = true",
                              "[   2.000] Demo: activate brakeclick",
                              "[   2.000] Demo: sound-play brakeclick = \"click\"",
                              "[   2.500] Demo: trigger station_1 = \"train\"",
                              "[   3.000] Demo: log = \"enter station_2: the volume is disabled; "
                              "skipped\"",
                              "[   3.500] Demo: press closebtn",
                              "[   3.500] Demo: deactivate infopanel",
                              "[   4.000] Demo: quit",
                          }));
    // The JSON Lines stream holds every event, one JSON object a line.
    std::istringstream in(json.str());
    std::string line;
    int lineCount = 0;
    while (std::getline(in, line)) {
        ++lineCount;
        JsonParseResult parsed = parseJson(line, "trace");
        ASSERT_TRUE(parsed.ok()) << parsed.error;
        EXPECT_TRUE(parsed.root.find("kind")) << line;
    }
    EXPECT_EQ(lineCount, demo.eventCount);
}

TEST(HeadlessRunner, StopsAfterTheGivenGameTime) {
    DemoRun demo;
    demo.options.seconds = 1.5;
    demo.options.fps = 20;
    RunResult r = demo.run();
    ASSERT_EQ(r.exitCode, 0) << r.error;
    EXPECT_FALSE(r.quit);
    // 1.5 s at 20 frames per second is 30 frames of 0.05 s. That step has no exact binary form, so
    // the game time below is compared with a tolerance.
    EXPECT_EQ(r.frames, 30);
    EXPECT_NEAR(r.gameTime, 1.5, 1e-9);
}

TEST(HeadlessRunner, LevelIsSetBeforeTheFirstLoad) {
    DemoRun demo;
    demo.options.seconds = 0.1;
    demo.options.level = 3;
    // Writes into the same list as the observer, so a single list shows the order of both. The
    // level must be set before the scene load produces its first event.
    demo.options.setLevelIndex = [&demo](int level) {
        demo.lines.push_back("level " + std::to_string(level));
    };
    ASSERT_EQ(demo.run().exitCode, 0);
    ASSERT_FALSE(demo.lines.empty());
    EXPECT_EQ(demo.lines.front(), "level 3");
}

TEST(HeadlessRunner, StartProblemsEndTheRunWithOneError) {
    struct Case {
        std::string scene;
        std::filesystem::path content;
        std::string script;  // "" for none
        int exitCode;
        std::string error;  // its start
    };
    const std::filesystem::path broken = kSourceDir / "tests/app/fixtures/broken";
    const Case cases[] = {
        {"", kDemo, "at 1 press startbtn\nat 2 slider speedSlider quick\n", 2,
         (std::filesystem::path(TRACKSIDE_BINARY_DIR) / "bad.script").string() +
             ":2: slider: bad value \"quick\", expected a number"},
        {"Nope", kDemo, "", 2,
         "--scene: no scene named \"Nope\" in " + (kDemo / "build_list.json").string()},
        {"", kSourceDir / "tests/app/fixtures/none", "", 1,
         (kSourceDir / "tests/app/fixtures/none/build_list.json").string() + ": cannot open"},
        {"Broken", broken, "", 1,
         "scene load failed: " + (broken / "broken.json").string() + ":4:50: object \"lamp\""},
    };
    for (const Case& c : cases) {
        // A fresh run for each row keeps a script or scene set for one case out of the next.
        DemoRun demo;
        demo.options.scene = c.scene;
        demo.options.contentDir = c.content;
        if (!c.script.empty()) demo.options.scriptFile = writeScript("bad.script", c.script);
        RunResult r = demo.run();
        EXPECT_EQ(r.exitCode, c.exitCode) << c.error;
        // Only the start is compared, so a message may go on with more detail. substr also accepts
        // an error shorter than expected, and the comparison then fails without reading past its
        // end.
        EXPECT_EQ(r.error.substr(0, c.error.size()), c.error);
        EXPECT_EQ(r.frames, 0) << c.error;
    }
}

}  // namespace
}  // namespace ts
