// The game's key map: keys press the buttons bound to their operations, only
// while those can be pressed, and losing the window's focus pauses.
#include <gtest/gtest.h>

#include "app/lib/window_controls.h"
#include "packages/render/hud/hud_layout.h"
#include "packages/render/input/input_router.h"
#include "platform/ui/widgets.h"
#include "screen_boxes.h"
#include "support/engine_fixture.h"

namespace ts::test {
namespace {

// A stand-in for the driving panel: counts the operations its buttons call.
struct CountingPanel : Component {
    static constexpr const char* kindName = "CountingPanel";
    // The names given here are what buttonCalling looks up, and must match its `op` argument.
    static void describe(KindBuilder<CountingPanel>& k) {
        k.operation("Honk", &CountingPanel::Honk).operation("Pause", &CountingPanel::Pause);
    }
    void Honk() { ++honks; }
    void Pause() { ++pauses; }
    int honks = 0, pauses = 0;
};

// Adds a button whose click calls `op` on the panel. Each button gets the same box, a tenth of the
// screen each way, so a key must find its button by the bound operation and not by its place.
Button& buttonCalling(Scene& scene, CountingPanel& panel, const char* name, const char* op) {
    SceneObject& o = scene.createObject(name);
    auto& rect = o.add<ScreenRect>();
    rect.anchorMin = {0.1f, 0.1f, 0};
    rect.anchorMax = {0.2f, 0.2f, 0};
    auto& b = o.add<Button>();
    Binding call;
    call.target = &panel;
    // The scene's registry must already know CountingPanel, as the result of find is used without
    // a check.
    call.operation = kindsOf(scene).find("CountingPanel")->operation(op);
    b.onClick.push_back(call);
    return b;
}

TEST(KeyboardInput, KeysPressTheButtonsBoundToTheirOperations) {
    EngineFixture f;
    CountingPanel* panel = nullptr;
    Button* horn = nullptr;
    f.loadScene("Controls", [&](Scene& s) {
        panel = &s.createObject("panel").add<CountingPanel>();
        horn = &buttonCalling(s, *panel, "hornbtn", "Honk");
        buttonCalling(s, *panel, "pausebtn", "Pause");
    });
    InputRouter router(f.engine);
    // The hook lays the HUD out afresh whenever it is called, while `layout` below is taken once.
    // It refers to `f`, which must outlive the router.
    ControlHooks hooks{[&] { return layoutHud(f.engine, kW, kH); }, nullptr};
    router.setKeyMap(gameKeyMap(f.engine, hooks));
    HudLayout layout = layoutHud(f.engine, kW, kH);
    InputEvent key;
    key.type = InputEvent::Type::KeyDown;
    // Two presses with no release between them, and each one counts: honks goes from 0 to 2.
    for (const char* name : {"H", "h"}) {
        key.key = name;
        router.handle(key, layout);
    }
    EXPECT_EQ(panel->honks, 2) << "key names compare without case";
    horn->setInteractable(false);
    key.key = "H";
    router.handle(key, layout);
    EXPECT_EQ(panel->honks, 2) << "a button that cannot be pressed ignores its key";
    key.key = "Escape";
    router.handle(key, layout);
    EXPECT_EQ(panel->pauses, 1);
    // Losing focus goes past the router and its key map but ends in the same Pause operation,
    // taking pauses from 1 to 2.
    pauseOnFocusLoss(f.engine, layout);
    EXPECT_EQ(panel->pauses, 2);
}

}  // namespace
}  // namespace ts::test
