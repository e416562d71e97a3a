// What the monkey found in the shipped menu: the "Next" highlight frame drawn
// above the level-1 button, and the completed marks (full-panel containers
// with a colour of their own) above the buttons of the levels before, took
// every tap meant for those buttons in the window. Each level button the
// level panel shows must take a tap at its centre, whatever the progress.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "app/lib/headless_runner.h"
#include "game/frontend/completion_keys.h"
#include "game/frontend/menu.h"
#include "packages/render/hud/hud_layout.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/button.h"
#include "reliability/temp_dir.h"

namespace ts {
namespace {

struct LevelPanel {
    std::vector<std::string> shown;    // level buttons drawn and usable
    std::vector<std::string> reached;  // those a tap at their centre presses
};

LevelPanel levelPanelWith(int completed) {
    test::TempDir store("trackside-monkey-menu");
    {
        KeyValueStore keys(store.path(), [](const std::string&) {});
        for (int level = 0; level < completed; ++level)
            keys.setInt(completionKey(level), kCompletedValue);
    }
    LevelPanel panel;
    RunOptions options;
    options.contentDir = std::filesystem::path(TRACKSIDE_SOURCE_DIR) / "content";
    options.scene = "Menu";
    options.setLevelIndex = [](int level) { Menu::levelNo = level; };
    options.storeDir = store.path();
    options.ads = false;
    options.seconds = 0.1;
    bool looked = false;
    options.afterFrame = [&](Engine& engine) -> std::string {
        if (looked) return "";
        looked = true;
        Scene* menu = engine.scene("Menu");
        if (!menu) return "no menu";
        menu->findObject("menupanel")->setActive(false);
        menu->findObject("levelpanel")->setActive(true);
        HudLayout layout = layoutHud(engine, 1280, 720);
        for (const HudItem& item : layout.items) {
            const Button* button = item.object->find<Button>();
            const std::string& name = item.object->name();
            if (!button || !button->canPress() || name.rfind("Level", 0) != 0) continue;
            panel.shown.push_back(name);
            HudHit hit =
                hitTest(layout, (item.box.x0 + item.box.x1) / 2, (item.box.y0 + item.box.y1) / 2);
            if (hit.button == button) panel.reached.push_back(name);
        }
        return "";
    };
    RunResult result = runHeadless(options);
    EXPECT_EQ(result.exitCode, 0) << result.error;
    return panel;
}

TEST(MonkeyMenuFindings, EveryShownLevelButtonTakesATapAtItsCentre) {
    for (int completed = 0; completed <= 5; ++completed) {
        LevelPanel panel = levelPanelWith(completed);
        EXPECT_EQ(panel.shown.size(), static_cast<std::size_t>(std::min(completed + 1, 5)))
            << completed << " levels completed";
        EXPECT_EQ(panel.reached, panel.shown) << completed << " levels completed";
    }
}

}  // namespace
}  // namespace ts
