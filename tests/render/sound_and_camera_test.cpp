// The mixer's voices and volumes, the clip names it understands, the camera
// priority, and content errors of models.
#include <gtest/gtest.h>

#include <cmath>

#include "packages/render/camera.h"
#include "packages/render/model.h"
#include "platform/backend/sound/mixer.h"
#include "platform/content/scene_loader.h"
#include "support/engine_fixture.h"

namespace ts::test {
namespace {

// Root mean square of the next `frames` samples. Mixing moves the voices on, so each call measures
// the stretch after the last one, and some tests call it only to let time pass. An untouched
// buffer is all zeros and measures exactly 0.
float loudness(Mixer& m, int frames = 4410) {
    std::vector<float> out(static_cast<std::size_t>(frames), 0.0f);
    m.mix(out.data(), frames);
    float sum = 0;
    for (float v : out) sum += v * v;
    return std::sqrt(sum / static_cast<float>(frames));
}

TEST(Sound, ClipNamesChooseTheirSynthesisedSound) {
    // "crossingBell" must give the crossing sound although "LocoBell" gives the bell, so a name
    // holding both words has to be matched on the crossing first.
    const std::pair<const char*, const char*> cases[] = {
        {"EngineLoop", "engine"},    {"hornSound", "horn"},        {"LocoBell", "bell"},
        {"brackesound", "brake"},    {"departsound", "depart"},    {"croudsound", "crowd"},
        {"soundtunel", "tunnel"},    {"crossingBell", "crossing"}, {"BtnSound", "click"},
        {"Musicsound", "music"},     {"ui-locked", "locked"},      {"ambience-wind", "wind"},
        {"ambience-birds", "birds"}, {"crash", "crash"},           {"mystery", ""},
    };
    for (auto [name, kind] : cases) EXPECT_EQ(soundKindFor(name), kind) << name;
    for (const std::string& kind : soundKinds())
        EXPECT_FALSE(synthesise(kind, 8000).samples.empty()) << kind;
}

TEST(Sound, ListenerVolumeScalesTheMixAndOneShotsEnd) {
    std::vector<std::string> log;
    Mixer m(8000, [&](std::string_view line) { log.emplace_back(line); });
    // Clips are made in the background, so without this wait the first measurement could find the
    // horn not ready yet.
    m.waitForClips();
    m.play(1, "hornSound", false, 1);
    float full = loudness(m, 800);
    EXPECT_GT(full, 0.01f);
    m.setListenerVolume(0);
    EXPECT_EQ(loudness(m, 800), 0.0f);
    m.setListenerVolume(1);
    // 24000 frames are 3 seconds at 8000 Hz, longer than the horn lasts. The result is dropped
    // because the call is only there to play the voice to its end.
    loudness(m, 8000 * 3);
    EXPECT_EQ(m.voices(), 0) << "the horn has finished";
    // These are started as loops, which would not end by themselves, so a count of 0 shows that no
    // voice was started.
    m.play(2, "mystery", true, 1);
    m.play(3, "mystery", true, 1);
    EXPECT_EQ(m.voices(), 0);
    EXPECT_EQ(log.size(), 1u) << "one line per unknown clip name";
}

TEST(Sound, AVoiceStartedWhileItsClipIsMadeIsKeptAndPlaysOnceItIs) {
    // The music takes longest to make: right after start it is usually not
    // ready, and its voice must wait for it, not be dropped as finished.
    Mixer m(44100, nullptr);
    m.play(1, "music-menu", false, 1);
    m.setListenerVolume(0);
    loudness(m, 64);
    m.setListenerVolume(1);
    // 64 frames are about 1.5 ms at 44100 Hz. The voice must outlast both a muted and an audible
    // mix; if the clip happens to be ready already, the checks still hold.
    loudness(m, 64);
    EXPECT_EQ(m.voices(), 1);
    m.waitForClips();
    EXPECT_GT(loudness(m), 0.001f);
    EXPECT_EQ(m.voices(), 1);
}

TEST(Sound, EngineHumRisesWithSpeed) {
    Mixer m(8000, nullptr);
    m.waitForClips();
    m.play(1, "engine", true, 1);
    float idle = loudness(m);
    m.setEngineSpeed(25);
    float fast = loudness(m);
    EXPECT_GT(fast, idle * 1.2f);
    // The comparison with 0 below is exact, so a stopped voice may leave no tail in the next mix.
    m.stop(1);
    EXPECT_EQ(loudness(m), 0.0f);
}

TEST(Cameras, PriorityThenMostRecentlyEnabledWins) {
    EngineFixture f;
    Camera *low = nullptr, *high = nullptr, *other = nullptr;
    f.loadScene("Cams", [&](Scene& s) {
        low = &s.createObject("chase").add<Camera>();
        high = &s.createObject("cutscene").add<Camera>();
        other = &s.createObject("station").add<Camera>();
        // The highest priority sits on an inactive object, so the first check fails if inactive
        // cameras are considered.
        high->priority = 5;
        s.findObject("cutscene")->setActive(false);
        s.findObject("station")->setActive(false);
    });
    f.runFrames(1);
    EXPECT_EQ(chooseCamera(f.engine), low);
    other->object().setActive(true);
    f.runFrames(1);
    EXPECT_EQ(chooseCamera(f.engine), other) << "same priority, switched on later";
    high->object().setActive(true);
    // No frame runs after the switch here or below, so the choice must follow the current state at
    // once.
    EXPECT_EQ(chooseCamera(f.engine), high);
    // Disabling the component alone, with its object still active, must also take a camera out of
    // the choice.
    high->setEnabled(false);
    EXPECT_EQ(chooseCamera(f.engine), other);
    other->object().setActive(false);
    low->object().setActive(false);
    EXPECT_EQ(chooseCamera(f.engine), nullptr);
}

TEST(Models, ContentNamesTheBadShapeOrColourWithItsPlace) {
    KindRegistry kinds;
    kinds.add<Model>();
    const char* text = R"({"scene": "S", "objects": [
  {"name": "a", "components": [{"kind": "Model", "shape": "teapot"}]},
  {"name": "b", "components": [{"kind": "Model", "shape": "tree", "colour": "green"}]}
]})";
    std::vector<std::string> errors = validateSceneContent(kinds, text, "s.json");
    // "tree" is a valid shape, so "b" adds one error, for its colour only.
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("s.json:2:"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("no shape named \"teapot\""), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("s.json:3:"), std::string::npos) << errors[1];
    EXPECT_NE(errors[1].find("colour"), std::string::npos) << errors[1];
}

}  // namespace
}  // namespace ts::test
