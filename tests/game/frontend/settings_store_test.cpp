// The player's settings in the key-value store: defaults without a store or key,
// a value outside its range or a damaged store reads as the default, and what
// the panel saves is what a later run reads.
#include <gtest/gtest.h>

#include <fstream>

#include "frontend_fixture.h"
#include "game/frontend/bindable_keys.h"
#include "game/frontend/game_settings.h"

namespace ts::test {
namespace {

class SettingsStore : public ::testing::Test {
  protected:
    // Attaches the store before each test body, so that a test starts with a connected but empty
    // store.
    void SetUp() override { fe.engine.setStore(&temp.store()); }
    FrontendEngine fe;
    TempStore temp;
};

void expectDefaults(const GameSettings& s) {
    EXPECT_EQ(s.musicPercent, 100);
    EXPECT_EQ(s.effectsPercent, 100);
    EXPECT_FALSE(s.largeText);
    EXPECT_FALSE(s.highContrast);
    EXPECT_EQ(s.startCamera, 0);
    EXPECT_FALSE(s.reducedMotion);
    // An entry without a value means that no key of the player's own is bound and the train's own
    // key applies.
    for (const auto& key : s.keys) EXPECT_FALSE(key);
}

TEST(SettingsDefaults, WithoutAStoreEverySettingIsItsDefault) {
    // No store is attached here, unlike in the fixture; reading must then still give complete
    // settings.
    FrontendEngine fe;
    expectDefaults(readSettings(fe.engine));
}

TEST_F(SettingsStore, SavedSettingsAreReadBackAfterARestart) {
    saveMusicPercent(fe.engine, 30);
    // 0 is a valid volume and must come back as 0, not be taken for a missing value, which would
    // read as 100.
    saveEffectsPercent(fe.engine, 0);
    saveLargeText(fe.engine, true);
    saveHighContrast(fe.engine, true);
    saveStartCamera(fe.engine, 3);
    saveReducedMotion(fe.engine, true);
    ASSERT_TRUE(saveBinding(fe.engine, 1, "t"));  // forward, compared without case
    temp.reopen();
    // The engine has to be given the store again after the reopening, because it was attached to
    // the earlier one.
    fe.engine.setStore(&temp.store());
    const GameSettings s = readSettings(fe.engine);
    EXPECT_EQ(s.musicPercent, 30);
    EXPECT_EQ(s.effectsPercent, 0);
    EXPECT_TRUE(s.largeText);
    EXPECT_TRUE(s.highContrast);
    EXPECT_EQ(s.startCamera, 3);
    EXPECT_TRUE(s.reducedMotion);
    // Saved as "t" and read back as "T": the list's own spelling of the key is what returns.
    EXPECT_EQ(s.keys[1], "T");
    EXPECT_FALSE(s.keys[0]);
}

TEST_F(SettingsStore, ValuesOutsideTheirRangeReadAsTheDefault) {
    struct Case {
        const char* key;
        int value;
    };
    // Written straight into the store, past the save functions, since the rule is kept when
    // reading: volumes go from 0 to 100, the switches take 0 or 1, and a key binding has to be a
    // known index.
    for (Case c : {Case{"set_music", 101}, Case{"set_music", -1}, Case{"set_effects", 1000},
                   Case{"set_text", 2}, Case{"set_contrast", -5}, Case{"set_camera", 8},
                   Case{"set_camera", -1}, Case{"set_motion", 7}, Case{"set_key_forward", 999},
                   Case{"set_key_horn", -2}})
        temp.store().setInt(c.key, c.value);
    expectDefaults(readSettings(fe.engine));
}

TEST_F(SettingsStore, TwoBindingsOnOneKeyFallBackToTheTrainsOwnKeys) {
    // A binding is stored as the key's index in the list of bindable keys. Writing it directly
    // makes a clash that the settings must cope with when they are read.
    temp.store().setInt("set_key_forward", bindableKeyIndex("T"));
    temp.store().setInt("set_key_horn", bindableKeyIndex("T"));
    temp.store().setInt("set_key_bell", bindableKeyIndex("G"));
    const GameSettings s = readSettings(fe.engine);
    // The bell's G clashes with nothing and is dropped as well: one clash makes the whole set of
    // bindings fall back.
    for (const auto& key : s.keys) EXPECT_FALSE(key);
}

TEST_F(SettingsStore, AnUnchangedValueIsNotWrittenAgain) {
    // Without a key the setting already reads as 100, so saving 100 changes nothing and leaves no
    // key behind.
    saveMusicPercent(fe.engine, 100);  // the default, no key yet
    saveLargeText(fe.engine, false);
    EXPECT_FALSE(temp.store().hasKey("set_music"));
    EXPECT_FALSE(temp.store().hasKey("set_text"));
    temp.store().setInt("set_music", 250);  // out of range: reads as 100
    saveMusicPercent(fe.engine, 100);
    // Both the read value and the new one are 100, but the store holds 250. The comparison is
    // therefore made with the stored number, otherwise the bad value would stay. The fallback of
    // -1 would show up if the key were missing.
    EXPECT_EQ(temp.store().getInt("set_music", -1), 100) << "written: the stored value differed";
}

TEST_F(SettingsStore, KeysTheGameKeepsCannotBeBound) {
    for (const char* key : {"Escape", "Return", "F11", "Left", "Right", "X", "A", "C", "Pad:a", ""})
        EXPECT_FALSE(saveBinding(fe.engine, 1, key)) << key;
    // Binding indices start at 0, so kBindingCount is the first one past the end, and it is
    // refused even with a key that is allowed.
    EXPECT_FALSE(saveBinding(fe.engine, kBindingCount, "T")) << "no such binding";
    // A refusal leaves the store untouched, so an earlier binding would not be lost either.
    EXPECT_FALSE(temp.store().hasKey("set_key_forward"));
    // The same binding accepts an allowed key, so the refusals above were due to the keys and the
    // index.
    ASSERT_TRUE(saveBinding(fe.engine, 1, "T"));
    clearBindings(fe.engine);
    EXPECT_FALSE(readSettings(fe.engine).keys[1]) << "back to the train's own key";
}

TEST(SettingsDamagedStore, ADamagedStoreFileReadsAsDefaults) {
    TempStore temp;
    const std::filesystem::path file = temp.store().filePath();
    {
        // Truncating replaces the whole file, and binary mode keeps the bytes exactly as written
        // on platforms that would translate line ends.
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        out << "set_music=\x01\x02 garbage\nset_text=\n\xff\xfe";
    }
    // The file was changed behind the open store, so it has to be opened again for the damaged
    // content to be read.
    temp.reopen();
    FrontendEngine fe;
    fe.engine.setStore(&temp.store());
    expectDefaults(readSettings(fe.engine));
    // Damage must not block later use: a save after it has to take effect and be read back in the
    // same run.
    saveMusicPercent(fe.engine, 40);
    EXPECT_EQ(readSettings(fe.engine).musicPercent, 40) << "the store takes new settings again";
}

}  // namespace
}  // namespace ts::test
