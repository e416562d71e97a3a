#pragma once
// The shipped game on a key-value store of its own holding the given entries,
// with the window's key filter and key map in front of it (rebuilt as the
// window rebuilds it), for the tests of the player's settings.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/lib/game_session.h"
#include "app/lib/window_controls.h"
#include "game/frontend/menu.h"
#include "packages/render/input/input_router.h"
#include "platform/backend/headless_backend.h"
#include "platform/engine/engine.h"
#include "platform/scene/scene.h"
#include "platform/store/key_value_store.h"
#include "platform/ui/widgets.h"
#include "reliability/temp_dir.h"

namespace ts::test {

struct SettingsGame {
    SettingsGame(const std::string& scene, std::optional<int> level,
                 const std::vector<std::pair<std::string, int>>& stored = {}) {
        {
            KeyValueStore store(dir.path(), [](const std::string&) {});
            for (auto& [key, value] : stored) store.setInt(key, value);
        }
        Menu::levelNo = 0;
        Menu::soundon = false;
        Menu::btnsound = false;
        SessionOptions options;
        options.contentDir = TRACKSIDE_SOURCE_DIR "/content";
        options.scene = scene;
        options.level = level;
        options.setLevelIndex = [](int l) { Menu::levelNo = l; };
        options.ads = false;
        options.storeDir = dir.path();
        std::string error;
        int code = 0;
        session = GameSession::start(backend, options, error, code);
        if (!session) throw std::runtime_error("shipped game: " + error);
        router = std::make_unique<InputRouter>(session->engine());
        router->setKeyFilter(gameKeyFilter);
        hooks.layout = [this] { return layoutHud(session->engine(), width, height); };
    }
    Engine& engine() { return session->engine(); }
    void playTo(double seconds) {
        while (engine().realTime() + 1e-9 < seconds) {
            // As the window does: a new map whenever the panel or the bindings change.
            if (!(keyMapStamp() == stamp)) {
                stamp = keyMapStamp();
                router->setKeyMap(gameKeyMap(engine(), hooks));
            }
            session->advance(backend.nextFrameTime());
        }
    }
    SceneObject* object(const std::string& name) {
        for (const auto& scene : engine().scenes())
            if (SceneObject* o = scene->findObject(name)) return o;
        throw std::runtime_error("no object " + name);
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
    TempDir dir{"trackside-settings"};
    HeadlessBackend backend;
    std::unique_ptr<GameSession> session;
    std::unique_ptr<InputRouter> router;
    ControlHooks hooks;
    KeyMapStamp stamp;
};

}  // namespace ts::test
