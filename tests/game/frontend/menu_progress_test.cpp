// The menu's start step: advertising mode, screen time-out, the level progress
// read from the completion keys, listener volume.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "frontend_fixture.h"
#include "menu_scene.h"
#include "packages/ads/ad_service.h"

namespace ts::test {
namespace {

// The keys to store before the menu starts and the three display lists expected afterwards,
// written as activePattern writes them.
struct ProgressCase {
    const char* name;
    std::map<std::string, int> keys;
    // Active flags after the start step: locks of levels 2..5, completed marks
    // of levels 1..5, highlights of levels 1..5.
    const char* locks;
    // Patterns read from index 0, so the first character is level 1 here and in highlights, but
    // level 2 in locks.
    const char* completed;
    const char* highlights;
};

// A key ln holding exactly 1 hides lock n-1, shows mark n-1, hides highlight n-1 and shows
// highlight n, counting from 0. With l1 and l3, locks 0 and 2 go off ("0101"), marks 0 and 2 come
// on ("10100"), and highlights 0 and 2 give way to 1 and 3 ("01010"). l5 has no lock and no next
// highlight, so alone it changes only the marks.
const ProgressCase kProgressCases[] = {
    {"no keys: the scene's own state", {}, "1111", "00000", "10000"},
    {"l1 only", {{"l1", 1}}, "0111", "10000", "01000"},
    {"all five", {{"l1", 1}, {"l2", 1}, {"l3", 1}, {"l4", 1}, {"l5", 1}}, "0000", "11111", "00000"},
    {"l1 and l3: both later highlights stay", {{"l1", 1}, {"l3", 1}}, "0101", "10100", "01010"},
    {"l3 alone counts without l1", {{"l3", 1}}, "1101", "00100", "10010"},
    {"l5 alone", {{"l5", 1}}, "1111", "00001", "10000"},
    {"a key holding 2 is not completed", {{"l1", 2}}, "1111", "00000", "10000"},
    {"0 and -1 are not completed", {{"l1", 0}, {"l2", -1}}, "1111", "00000", "10000"},
};

TEST(MenuLevelProgress, ShowsLocksMarksAndHighlightsFromTheCompletionKeys) {
    for (const ProgressCase& c : kProgressCases) {
        SCOPED_TRACE(c.name);
        TempStore temp;
        for (const auto& [key, value] : c.keys) temp.store().setInt(key, value);
        FrontendEngine fx;
        // The store has to be attached before the frame below, since the start step reads the keys
        // once it runs.
        fx.engine.setStore(&temp.store());
        MenuScene menu;
        fx.loadScene("Menu", [&](Scene& s) { menu = buildMenuScene(s); });
        fx.runFrames(1);
        EXPECT_EQ(activePattern(menu.locks), c.locks);
        EXPECT_EQ(activePattern(menu.completed), c.completed);
        EXPECT_EQ(activePattern(menu.highlights), c.highlights);
        // With complete lists nothing may be logged; a "no entry" line would mean that a write
        // went past the end of a list.
        EXPECT_TRUE(fx.logLines().empty());
    }
}

TEST(MenuLevelProgress, WithoutAStoreEveryLevelReadsNotCompleted) {
    FrontendEngine fx;
    MenuScene menu;
    fx.loadScene("Menu", [&](Scene& s) { menu = buildMenuScene(s); });
    // Marked after the load, because building the scene hides objects itself and those lines do
    // not belong to the start step.
    std::size_t from = fx.mark();
    fx.runFrames(1);
    // Nothing is written at all, so the highlight on level 1 is the scene's own state and not
    // something the menu restores.
    EXPECT_TRUE(fx.linesSince(from, {TraceKind::Activate, TraceKind::Deactivate}).empty());
    EXPECT_EQ(activePattern(menu.highlights), "10000");
}

TEST(MenuLevelProgress, AppliesEachKeysWritesInOrderWithoutSkippingUnchangedOnes) {
    TempStore temp;
    for (const char* key : {"l1", "l2", "l3", "l4", "l5"}) temp.store().setInt(key, 1);
    FrontendEngine fx;
    fx.engine.setStore(&temp.store());
    fx.loadScene("Menu", [&](Scene& s) { buildMenuScene(s); });
    std::size_t from = fx.mark();
    fx.runFrames(1);
    // The keys are handled one after another, each as lock, mark, own highlight off, next
    // highlight on. l1 to l4 give four lines each and l5 two, 18 in all. The order matters for the
    // highlights: l1 shows sel1 and l2 must hide it afterwards.
    EXPECT_EQ(fx.linesSince(from, {TraceKind::Activate, TraceKind::Deactivate}),
              (std::vector<std::string>{"deactivate lock0", "activate done0", "deactivate sel0",
                                        "activate sel1", "deactivate lock1", "activate done1",
                                        "deactivate sel1", "activate sel2", "deactivate lock2",
                                        "activate done2", "deactivate sel2", "activate sel3",
                                        "deactivate lock3", "activate done3", "deactivate sel3",
                                        "activate sel4", "activate done4", "deactivate sel4"}));
}

TEST(MenuLevelProgress, AShortDisplayListLogsTheMissingEntryAndKeepsTheOtherWrites) {
    TempStore temp;
    temp.store().setInt("l4", 1);
    FrontendEngine fx;
    fx.engine.setStore(&temp.store());
    MenuScene menu;
    // Two locks give indices 0 and 1, while l4 needs index 3. Only that write is dropped.
    fx.loadScene("Menu", [&](Scene& s) { menu = buildMenuScene(s, /*lockCount=*/2); });
    std::size_t from = fx.mark();
    fx.runFrames(1);
    // sel3 was hidden from the start, yet its deactivation is in the trace: the menu writes the
    // state without looking at the current one.
    EXPECT_EQ(fx.linesSince(from, {TraceKind::Activate, TraceKind::Deactivate, TraceKind::Log}),
              (std::vector<std::string>{
                  "log Menu.locklevels[3]: no entry in scene \"Menu\"; write skipped",
                  "activate done3", "deactivate sel3", "activate sel4"}));
}

TEST(MenuStart, SetsAdsThenTimeoutThenProgressThenVolume) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "advertising service present" : "advertising service absent");
        TempStore temp;
        // One completed level is enough to put four progress lines between the time-out and the
        // volume.
        temp.store().setInt("l1", 1);
        FrontendEngine fx;
        // Declared after fx, so that the service is destroyed before its engine.
        std::unique_ptr<AdService> ads;
        if (withAds) ads = std::make_unique<AdService>(fx.engine);
        fx.engine.setStore(&temp.store());
        // Starting from 0 makes the last step visible; the menu has to bring the volume back to 1
        // itself.
        fx.engine.setListenerVolume(0);  // as a level scene may leave it
        fx.loadScene("Menu", [&](Scene& s) { buildMenuScene(s); });
        std::size_t from = fx.mark();
        fx.runFrames(1);
        std::vector<std::string> expected = {"ad showAdaptiveTopBanner",
                                             "ad hideTopLeftBanner",
                                             "sleep-timeout -1",
                                             "deactivate lock0",
                                             "activate done0",
                                             "deactivate sel0",
                                             "activate sel1",
                                             "listener-volume 1"};
        // The two advertising lines stand first; without a service the remaining steps keep their
        // order.
        if (!withAds) expected.erase(expected.begin(), expected.begin() + 2);
        EXPECT_EQ(fx.linesSince(from), expected);
        EXPECT_EQ(fx.engine.listenerVolume(), 1);
        EXPECT_EQ(fx.backend.sleepTimeout(), -1);
    }
}

}  // namespace
}  // namespace ts::test
