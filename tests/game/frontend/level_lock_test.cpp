// The level-completion recorder and the round trip of a completion key from
// the level scene to the next menu.
#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "game/frontend/level_lock.h"
#include "game/frontend/menu.h"
#include "menu_scene.h"

namespace ts::test {
namespace {

// The result panel carrying LevelLock, hidden until the level is completed.
SceneObject* buildResultPanel(Scene& s) {
    SceneObject& panel = s.createObject("completepanel");
    // Hidden before LevelLock is added, so loading the scene records nothing and the write waits
    // until a test activates the panel.
    panel.setActive(false);
    panel.add<LevelLock>();
    return &panel;
}

// The key is "l" followed by the index plus one, so index 3 writes "l4". Indices 0 to 4 have a
// key; -1 and 5, just outside on either side, must write nothing.
TEST(LevelLock, WritesOneUnderTheKeyOfTheLevelIndexOnly) {
    struct Case {
        int levelNo;
        const char* key;  // null: nothing is written
    };
    for (Case c :
         {Case{0, "l1"}, Case{3, "l4"}, Case{4, "l5"}, Case{5, nullptr}, Case{-1, nullptr}}) {
        SCOPED_TRACE("level index " + std::to_string(c.levelNo));
        TempStore temp;
        FrontendEngine fx;
        fx.engine.setStore(&temp.store());
        SceneObject* panel = nullptr;
        fx.loadScene("Gameplay 12", [&](Scene& s) { panel = buildResultPanel(s); });
        fx.runFrames(1);
        // Set after the load and before the activation, because the recorder takes the index at
        // the moment its panel shows.
        Menu::levelNo = c.levelNo;
        std::size_t from = fx.mark();
        panel->setActive(true);
        EXPECT_EQ(fx.linesSince(from, {TraceKind::StoreWrite}),
                  c.key ? std::vector<std::string>{std::string("store-write ") + c.key + " 1"}
                        : std::vector<std::string>{});
        // Counts the whole store, so a stray write under another key would fail even where the
        // expected key is right.
        EXPECT_EQ(temp.store().entries().size(), c.key ? 1u : 0u);
        if (c.key) {
            EXPECT_EQ(temp.store().getInt(c.key, 0), 1);
        }
    }
}

TEST(LevelLock, WritesAgainAtEveryActivation) {
    TempStore temp;
    FrontendEngine fx;
    fx.engine.setStore(&temp.store());
    SceneObject* panel = nullptr;
    fx.loadScene("Gameplay 12", [&](Scene& s) { panel = buildResultPanel(s); });
    Menu::levelNo = 1;
    std::size_t from = fx.mark();
    for (int i = 0; i < 2; ++i) {
        // No frame runs between the switches: the write happens inside setActive itself, and the
        // second one is made although l2 already holds 1.
        panel->setActive(true);
        panel->setActive(false);
    }
    EXPECT_EQ(fx.linesSince(from, {TraceKind::StoreWrite}),
              (std::vector<std::string>{"store-write l2 1", "store-write l2 1"}));
}

TEST(LevelLock, ACompletionSurvivesTheProcessAndUnlocksTheNextLevelInTheMenu) {
    TempStore temp;
    {
        // The inner block ends this engine before the store that it points to is opened again.
        FrontendEngine level;
        level.engine.setStore(&temp.store());
        SceneObject* panel = nullptr;
        level.loadScene("Gameplay 12", [&](Scene& s) { panel = buildResultPanel(s); });
        Menu::levelNo = 1;
        panel->setActive(true);
    }
    temp.reopen();  // a new process reads the file
    FrontendEngine fx;
    fx.engine.setStore(&temp.store());
    MenuScene menu;
    fx.loadScene("Menu", [&](Scene& s) { menu = buildMenuScene(s); });
    fx.runFrames(1);
    // Index 1 wrote l2, so lock1 (level 3) opens and done1 shows. Highlight sel1 goes off and sel2
    // comes on, while sel0 keeps its starting state because l1 was never written, which gives
    // "10100".
    EXPECT_EQ(activePattern(menu.locks), "1011");
    EXPECT_EQ(activePattern(menu.completed), "01000");
    EXPECT_EQ(activePattern(menu.highlights), "10100");
}

}  // namespace
}  // namespace ts::test
