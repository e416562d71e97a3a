#pragma once
// The shipped game on a key-value store of its own holding the given entries,
// with the window's key filter and key map in front of it (rebuilt as the
// window rebuilds it), for the tests of the player's settings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "app/lib/window_controls.h"
#include "packages/render/input/input_router.h"
#include "platform/scene/scene_object.h"
#include "platform/ui/widgets.h"
#include "shipped_game.h"

namespace ts::test {

struct SettingsGame : ShippedGame {
    SettingsGame(const std::string& scene, std::optional<int> level,
                 const StoredEntries& stored = {}, const std::string& script = "")
        : ShippedGame(scene, level, ShippedOptions{script, stored}) {
        router = std::make_unique<InputRouter>(engine());
        router->setKeyFilter(gameKeyFilter);
        hooks.layout = [this] { return layoutHud(engine(), width, height); };
        // As the window does: a new map whenever the panel or the bindings change.
        beforeFrame = [this] {
            if (!(keyMapStamp() == stamp)) {
                stamp = keyMapStamp();
                router->setKeyMap(gameKeyMap(engine(), hooks));
            }
        };
    }
    void key(const std::string& name) {
        HudLayout layout = hooks.layout();
        InputEvent e;
        e.type = InputEvent::Type::KeyDown;
        e.key = name;
        router->handle(e, layout);
        e.type = InputEvent::Type::KeyUp;
        router->handle(e, layout);
        playTo(engine().realTime() + 0.1);
    }
    void press(const std::string& name) {
        Button* b = object(name)->find<Button>();
        ASSERT_TRUE(b && b->canPress()) << name;
        b->press();
        playTo(engine().realTime() + 0.1);
    }
    float throttle() { return object("accelerationSlider")->find<Slider>()->value(); }

    int width = 1280, height = 720;  // of the HUD the keys and probes see
    std::unique_ptr<InputRouter> router;
    ControlHooks hooks;
    KeyMapStamp stamp;
};

}  // namespace ts::test
