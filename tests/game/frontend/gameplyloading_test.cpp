// The additive loader: 0.1 s of real time after its start, build index 3 is
// added beside the loaded scenes.
#include <gtest/gtest.h>

#include "frontend_fixture.h"
#include "game/frontend/gameplyloading.h"

namespace ts::test {
namespace {

TEST(Gameplyloading, AddsBuildIndexThreeAfterATenthOfARealSecondWhateverTheTimeScale) {
    struct Case {
        const char* name;
        double scaleBefore;     // left by the previous scene
        bool freezeAfterStart;  // the time scale set to 0 right after the start step
    };
    for (Case c : {Case{"scale 0 before", 0, false}, Case{"scale 3 before", 3, false},
                   Case{"scale 0 after the start", 1, true}}) {
        SCOPED_TRACE(c.name);
        FrontendEngine fx;
        fx.addScene("Gameplay 12",
                    [](Scene& s) { s.createObject("loading").add<gameplyloading>(); });
        fx.addScene("one", [](Scene&) {});
        fx.addScene("two", [](Scene&) {});
        fx.addScene("Extra", [](Scene& s) { s.createObject("extra"); });
        fx.engine.setTimeScale(c.scaleBefore);
        ASSERT_NE(fx.engine.loadSceneNow("Gameplay 12"), nullptr);
        fx.runFrames(1);
        EXPECT_EQ(fx.engine.timeScale(), 1);
        if (c.freezeAfterStart) fx.engine.setTimeScale(0);

        std::int64_t startFrame = fx.engine.frame();
        std::size_t from = fx.mark();
        fx.runSeconds(0.5);
        const RecordedEvent* request = fx.find("scene-load additive #3", from);
        ASSERT_NE(request, nullptr);
        EXPECT_EQ(request->frame - startFrame, 6) << "0.1 s at 60 frames a second";
        EXPECT_EQ(fx.eventsOf(TraceKind::SceneLoad).size(), 1u);
        // Added beside the scene that asked for it.
        EXPECT_NE(fx.engine.scene("Gameplay 12"), nullptr);
        EXPECT_NE(fx.engine.scene("Extra"), nullptr);
    }
}

}  // namespace
}  // namespace ts::test
