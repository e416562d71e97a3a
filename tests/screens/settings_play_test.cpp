// The player's settings in the shipped game, through the window's input path:
// a rebound key drives the train, the volume sliders reach sounds that are
// playing, the starting view and reduced motion shape the level's cameras.
#include <gtest/gtest.h>

#include "game/frontend/bindable_keys.h"
#include "game/frontend/menu.h"
#include "game/frontend/readable_text.h"
#include "game/frontend/settings_panel.h"
#include "game/level/game_manager.h"
#include "packages/rail/keyboard_input.h"
#include "packages/render/input/input_router.h"
#include "platform/animation/animation_controller.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/widgets.h"
#include "settings_game.h"

namespace ts::test {
namespace {

TEST(SettingsPlay, AStoredBindingDrivesTheTrainAndTheOldKeyDoesNot) {
    // The store holds the key's index from bindableKeyIndex, not its name. It is written before
    // the session starts, so the binding is already in place when the level loads.
    SettingsGame g("Gameplay 12", 0, {{"set_key_forward", bindableKeyIndex("T")}});
    g.playTo(27);  // the intro is over at 26.3 s
    EXPECT_EQ(g.object("l1_loco")->find<KeyboardInput>()->keys.forward, "T");
    g.key("W");
    // key() sends the press and release and then plays 0.1 s, so the slider is read after frames
    // in which W could have acted.
    EXPECT_FLOAT_EQ(g.throttle(), 0) << "W is no longer drive";
    g.key("T");
    EXPECT_FLOAT_EQ(g.throttle(), -1) << "T pressed Drive: full power";
}

TEST(SettingsPlay, AKeyReboundOnThePausePanelDrivesAtOnce) {
    SettingsGame g("Gameplay 12", 0);
    g.playTo(27);
    g.key("Escape");
    g.press("pausesettingsbtn");
    ASSERT_TRUE(g.object("settingspanel")->activeInHierarchy());
    // This press only puts the panel in wait for a key; the next key sent through the router
    // becomes the binding.
    g.press("settingskey2");  // drive
    g.key("Return");          // kept for the game: refused, still waiting
    EXPECT_NE(g.object("settingsprompt")->find<TextLabel>()->text().find("kept"),
              std::string::npos);
    // The refused Return left the wait open, so G is taken without pressing the row's button
    // again.
    g.key("G");
    EXPECT_EQ(g.object("settingskey2text")->find<TextLabel>()->text(), "Drive: G");
    EXPECT_EQ(g.engine().store()->getInt("set_key_forward", -1), bindableKeyIndex("G"));
    g.press("settingsdone");
    // The frames played after the rebind let beforeFrame see a changed stamp and hand the router a
    // new key map, which is what lets G reach the train below.
    g.key("Escape");  // resume
    ASSERT_FALSE(g.object("Pausepanel")->activeSelf());
    g.key("G");
    EXPECT_FLOAT_EQ(g.throttle(), -1) << "G pressed Drive";
}

TEST(SettingsPlay, TakingAKeyThatAnotherBindingHoldsSwapsThem) {
    SettingsGame g("Menu", std::nullopt);
    g.playTo(1);
    g.press("settingsbtn");
    g.press("settingskey9");  // horn, H
    // W already belongs to drive, so drive receives the horn's old H in exchange. Neither action
    // ends up without a key and no key serves both.
    g.key("W");               // drive's key
    EXPECT_EQ(g.object("settingskey9text")->find<TextLabel>()->text(), "Horn: W");
    EXPECT_EQ(g.object("settingskey2text")->find<TextLabel>()->text(), "Drive: H");
    g.press("settingsresetkeys");
    EXPECT_EQ(g.object("settingskey2text")->find<TextLabel>()->text(), "Drive: W");
}

TEST(SettingsPlay, TheVolumeSlidersReachPlayingSoundsAtOnce) {
    SettingsGame g("Gameplay 12", 0, {{"set_music", 50}});
    g.playTo(1);
    // Gives the settings' share of a voice's volume by dividing out the source's own: a voice at
    // 0.3 from a source at 0.6 gives 0.5. Voices are matched by clip, so the first one playing
    // that clip counts. With none playing the result is -1, which no expected volume equals.
    auto voiceOf = [&](const std::string& name) {
        SoundSource* s = g.object(name)->find<SoundSource>();
        for (const auto& [id, voice] : g.backend.headlessAudio().playing())
            if (voice.clip == s->clip) return voice.volume / s->volume;
        return -1.0f;
    };
    EXPECT_FLOAT_EQ(voiceOf("sound"), 0.5f) << "the music starts at the stored volume";
    g.object("Pausepanel")->setActive(true);
    g.press("pausesettingsbtn");
    // No frame is played between the drag and the check, so the new volume has to reach the voice
    // within the drag itself.
    g.object("settingsmusic")->find<Slider>()->drag(0.2f);
    EXPECT_FLOAT_EQ(voiceOf("sound"), 0.2f) << "at once, while it plays";
    g.object("settingseffects")->find<Slider>()->drag(0.5f);
    EXPECT_FLOAT_EQ(voiceOf("sound"), 0.2f) << "effects leave the music alone";
    // Volumes are stored as whole percentages, 0.2 becoming 20. The -1 default makes a missing
    // entry fail the check.
    EXPECT_EQ(g.engine().store()->getInt("set_music", -1), 20);
    EXPECT_EQ(g.engine().store()->getInt("set_effects", -1), 50);
}

TEST(SettingsPlay, TheLevelStartsOnTheStoredView) {
    SettingsGame g("Gameplay 12", 0, {{"set_camera", 3}});
    g.playTo(27);
    EXPECT_TRUE(g.object("topcam")->activeSelf());
    EXPECT_FALSE(g.object("cabcam")->activeSelf());
    EXPECT_EQ(GameManager::C, 3) << "the camera button goes on from there";
}

TEST(SettingsPlay, ReducedMotionHoldsTheIntroCameraStill) {
    SettingsGame moving("Gameplay 12", 0);
    moving.playTo(6);
    // Copied before the second game is built, because constructing that one resets the Menu
    // statics that both games share.
    const Vec3 sweeping = moving.object("l1_introcam")->worldPosition();
    SettingsGame still("Gameplay 12", 0, {{"set_motion", 1}});
    still.playTo(2);
    const Vec3 at2 = still.object("l1_introcam")->worldPosition();
    still.playTo(6);
    const Vec3 at6 = still.object("l1_introcam")->worldPosition();
    // Comparing two moments shows that the camera rests; the fixed value after it shows where it
    // rests, so a camera frozen at the start of its sweep would fail too.
    EXPECT_FLOAT_EQ(at2.z, at6.z) << "no move between 2 s and 6 s";
    EXPECT_FLOAT_EQ(at6.z, 60) << "the clip's last framing";
    EXPECT_GT(sweeping.z, 1600) << "without the setting the camera sweeps in";
}

TEST(SettingsPlay, ReducedMotionHoldsTheMenuTurntableStill) {
    // The turntable turns as the loading spinners do (ObjectRotation).
    for (int motion : {0, 1}) {
        SettingsGame g("Menu", std::nullopt, {{"set_motion", motion}});
        g.playTo(1);
        const SceneObject* turntable = g.object("turntable");
        const Quat before = turntable->worldRotation();
        g.playTo(3);
        const Quat after = turntable->worldRotation();
        // Compared exactly, without a tolerance, since even a slight turn counts as motion.
        // Running both settings also catches a turntable that never turns at all.
        const bool still = before.w == after.w && before.x == after.x && before.y == after.y &&
                           before.z == after.z;
        EXPECT_EQ(still, motion == 1) << "reduced motion " << motion;
    }
}

TEST(SettingsPlay, TheTurntableFollowsTheSettingChangedWhileItTurns) {
    SettingsGame g("Menu", std::nullopt);
    g.playTo(1);
    SceneObject* turntable = g.object("turntable");
    // Both times are absolute game times and playTo cannot go back, so successive calls need
    // rising values. Playing to `from` before sampling gives a setting just changed some frames to
    // take effect.
    auto turnedBetween = [&](double from, double to) {
        g.playTo(from);
        const Quat before = turntable->worldRotation();
        g.playTo(to);
        return !(before == turntable->worldRotation());
    };
    ASSERT_TRUE(g.engine().storeSet("set_motion", 1));
    EXPECT_FALSE(turnedBetween(1.5, 2.5)) << "held still from the frame after the change";
    ASSERT_TRUE(g.engine().storeSet("set_motion", 0));
    EXPECT_TRUE(turnedBetween(3, 4)) << "turning again once the setting is off";
}

}  // namespace
}  // namespace ts::test

namespace ts::test {
namespace {

TEST(SettingsPlay, TurningTheReadingSettingsOffRestoresTheSceneAsLoaded) {
    SettingsGame g("Menu", std::nullopt);
    g.playTo(1);
    TextLabel* title = g.object("menutitle")->find<TextLabel>();
    ScreenRect* play = g.object("playbtn")->find<ScreenRect>();
    // Size and fill are copied while both settings are off, as the baseline for the restore; the
    // label and rect pointers are read again after each change.
    const float size = title->fontSize;
    const std::string fill = play->colour;
    g.press("settingsbtn");
    g.object("settingslargetext")->find<Toggle>()->press();
    g.object("settingscontrast")->find<Toggle>()->press();
    // Large text multiplies the loaded size by 1.4, so a size of 20 would become 28.
    EXPECT_FLOAT_EQ(title->fontSize, size * 1.4f);
    EXPECT_NE(play->colour, fill) << "darkened for white text";
    EXPECT_FLOAT_EQ(g.engine().uiTextScale(), 1.4f);
    // A second press switches each toggle back off. The values must equal the loaded ones, so the
    // enlargement and the darkening may not leave a remainder behind.
    g.object("settingslargetext")->find<Toggle>()->press();
    g.object("settingscontrast")->find<Toggle>()->press();
    EXPECT_FLOAT_EQ(title->fontSize, size);
    EXPECT_EQ(play->colour, fill);
    EXPECT_FLOAT_EQ(g.engine().uiTextScale(), 1);
}

TEST(ReadableColours, DarkeningReachesTheRatioAndKeepsWhatAlreadyDoes) {
    struct Case {
        const char* colour;
        bool changes;
    };
    // White against itself has a ratio of 1, so it must darken; the last colour is dark enough to
    // exceed 7 already and must keep its digits.
    for (Case c : {Case{"#2e8b57ff", true}, Case{"#ffd700ff", true}, Case{"#ffffff", true},
                   Case{"#0b1a2cff", false}}) {
        const std::string dark = darkenedForWhiteText(c.colour, 7);
        EXPECT_GE(contrastRatio(dark, "#ffffff"), 7.0f) << c.colour;
        EXPECT_EQ(dark.size(), 9u) << "opaque #rrggbbaa";
        // Only the first seven characters are compared, because the result carries an alpha pair
        // even when the input, such as #ffffff, has none.
        EXPECT_EQ(dark.substr(0, 7) != std::string(c.colour).substr(0, 7), c.changes) << c.colour;
    }
    EXPECT_EQ(darkenedForWhiteText("green", 7), "green") << "no colour: left as it is";
    // The ratio is (lighter + 0.05) / (darker + 0.05), so white on black gives 1.05 / 0.05 = 21,
    // the highest possible.
    EXPECT_FLOAT_EQ(contrastRatio("#000000", "#ffffffff"), 21);
    // Real ratios start at 1, so 0 for an unreadable colour falls short of every contrast
    // threshold.
    EXPECT_FLOAT_EQ(contrastRatio("nope", "#ffffff"), 0);
}

}  // namespace
}  // namespace ts::test
