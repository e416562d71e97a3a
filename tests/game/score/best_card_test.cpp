// The best card in the store: kept only when beaten, never touching the
// completion keys, and read as none when missing or damaged, on the menu too.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>

#include "game/score/best_card.h"
#include "game/score/best_stars.h"
#include "platform/store/key_value_store.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// Gives the engine a real store in a temporary directory. The random number in the directory name
// keeps runs from sharing saved values, and dir is declared before store because the store is
// constructed from it.
struct StoreFixture {
    StoreFixture()
        : dir(std::filesystem::temp_directory_path() /
              ("trackside-best-" + std::to_string(std::random_device{}()))),
          store(dir, [](const std::string&) {}) {
        // The engine gets the address of this object's own member, so the fixture has to stay
        // where it was built.
        f.engine.setStore(&store);
    }
    ~StoreFixture() { std::filesystem::remove_all(dir); }
    test::EngineFixture f;
    std::filesystem::path dir;
    KeyValueStore store;
};

// Level index 1 is stored under the number 2, as in "best2.total", next to the completion key
// "l2". The sloppy card (1 star, 230) is kept while there is no other, the good one (3 stars, 390)
// replaces it, and neither a worse card nor an equal one is written afterwards.
TEST(BestCard, KeptOnlyWhenBeatenBesideTheCompletionKeys) {
    StoreFixture s;
    Engine& e = s.f.engine;
    e.storeSet("l2", 1);
    const ScoreCard good{100, 100, 90, 100, 390, 3};
    const ScoreCard sloppy{40, 100, 75, 15, 230, 1};
    EXPECT_EQ(readBestCard(e, 1), ScoreCard{});
    EXPECT_TRUE(recordBestCard(e, 1, sloppy));
    EXPECT_EQ(readBestCard(e, 1), sloppy);
    EXPECT_TRUE(recordBestCard(e, 1, good));
    EXPECT_FALSE(recordBestCard(e, 1, sloppy));
    EXPECT_FALSE(recordBestCard(e, 1, good)) << "a tie is not better";
    EXPECT_EQ(readBestCard(e, 1), good);
    EXPECT_EQ(readBestCard(e, 0), ScoreCard{}) << "other levels untouched";
    EXPECT_EQ(e.storeGet("l2", 0), 1);
    EXPECT_EQ(e.storeGet("best2.total", 0), 390);
    EXPECT_FALSE(recordBestCard(e, 5, good)) << "no level index 5";
    EXPECT_FALSE(recordBestCard(e, 0, ScoreCard{})) << "a failed run has no card";
}

// Each row damages one key of a valid 400-point card. A changed line breaks the sum as well: speed
// 250 makes the lines add up to 550 against a stored total of 400.
TEST(BestCard, DamagedFiguresReadAsNoBest) {
    struct Case {
        const char* name;
        const char* key;
        int value;
    };
    const Case cases[] = {
        {"total not the sum", "best1.total", 399},
        {"five stars", "best1.stars", 5},
        {"a line over 100", "best1.speed", 250},
        {"a negative line", "best1.reaction", -3},
        {"stars cleared by a write cut short", "best1.stars", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StoreFixture s;
        ASSERT_TRUE(recordBestCard(s.f.engine, 0, {100, 100, 100, 100, 400, 3}));
        s.f.engine.storeSet(c.key, c.value);
        EXPECT_EQ(readBestCard(s.f.engine, 0), ScoreCard{});
        // A damaged best is beaten by any card.
        EXPECT_TRUE(recordBestCard(s.f.engine, 0, {0, 0, 0, 0, 0, 1}));
    }
}

// The list holds three stars per level in one row, so level index i owns entries 3i to 3i+2. Three
// stars at index 0 light entries 0 to 2, two stars at index 1 light 3 and 4, and the damaged best
// at index 2 leaves 6 to 8 dark.
TEST(BestStars, ShowsTheStarsOfEachReadableBest) {
    StoreFixture s;
    recordBestCard(s.f.engine, 0, {100, 100, 100, 100, 400, 3});
    recordBestCard(s.f.engine, 1, {100, 100, 100, 0, 300, 2});
    recordBestCard(s.f.engine, 2, {100, 100, 100, 100, 400, 3});
    s.f.engine.storeSet("best3.total", 7);  // damaged: none shown
    std::vector<SceneObject*> stars;
    s.f.loadScene("Menu", [&](Scene& scene) {
        SceneObject& panel = scene.createObject("levelpanel");
        // With the panel off, BestStars gets no step during the load and the stars stay hidden
        // until the panel is opened.
        panel.setActive(false);
        BestStars& best = scene.createObject("beststars", &panel).add<BestStars>();
        for (int i = 0; i < 9; ++i) {
            stars.push_back(&scene.createObject("star" + std::to_string(i), &panel));
            stars.back()->setActive(false);
            best.stars.items.push_back(stars.back());
        }
    });
    // Opening the panel has to be enough, since no frame runs between this and the checks.
    stars[0]->parent()->setActive(true);
    const std::vector<bool> shown = {true, true, true, true, true, false, false, false, false};
    for (std::size_t i = 0; i < stars.size(); ++i) EXPECT_EQ(stars[i]->activeSelf(), shown[i]) << i;
}

// Level index 4 would start at entry 4 * 3 = 12, and its two stars need entries 12 and 13. The
// nine entries end at 8, so both are reported by position.
TEST(BestStars, ALevelWithoutItsStarsIsNamedInTheLog) {
    // The row follows the game's level count (five here), not the list: the
    // best of level index 4 has no stars in a list of three levels.
    StoreFixture s;
    recordBestCard(s.f.engine, 4, {100, 100, 100, 100, 400, 2});
    s.f.loadScene("Menu", [&](Scene& scene) {
        SceneObject& panel = scene.createObject("levelpanel");
        BestStars& best = scene.createObject("beststars", &panel).add<BestStars>();
        for (int i = 0; i < 9; ++i) best.stars.items.push_back(&scene.createObject("star", &panel));
    });
    const std::vector<std::string> lines = s.f.logLines();
    for (const char* missing : {"BestStars.stars[12]: no entry", "BestStars.stars[13]: no entry"})
        EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const std::string& l) {
            // Position 0 means the line begins with the text, so a mention further inside another
            // message does not count.
            return l.find(missing) == 0;
        })) << missing;
}

}  // namespace
}  // namespace ts
