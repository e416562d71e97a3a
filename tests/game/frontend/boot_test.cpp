// The boot scene's timeline, the splash scene and the hand-over to the menu.
#include <gtest/gtest.h>

#include <memory>

#include "frontend_fixture.h"
#include "game/frontend/menu.h"
#include "game/frontend/splashnew.h"
#include "game/frontend/startscen.h"
#include "packages/ads/ad_service.h"

namespace ts::test {
namespace {

// Boot scene, splash scene and a bare menu, in build order.
void addBootScenes(FrontendEngine& fx) {
    fx.addScene("Boot", [](Scene& s) {
        SceneObject& logo = s.createObject("trainlogo");
        SceneObject& panel = s.createObject("trainpanel");
        panel.setActive(false);
        Startscen& boot = s.createObject("boot").add<Startscen>();
        boot.trainlogo = &logo;
        boot.trainpanel = &panel;
    });
    fx.addScene("splashnew", [](Scene& s) { s.createObject("splash").add<splashnew>(); });
    fx.addScene("Menu", [](Scene& s) { s.createObject("menu").add<Menu>(); });
}

// The boot sequence up to the menu's start step, with the advertising
// requests that the service records; without the service those lines are
// absent and everything else is the same.
std::vector<std::string> expectedBootLines(bool ads) {
    // clang-format off
    std::vector<std::string> lines = {
        "time-scale 1",
        "sequence-start boot/Startscen loading",
        "ad showTopLeftBanner",      // 3.8 s
        "deactivate trainlogo",
        "activate trainpanel",
        "ad showInterstitial",       // 6.8 s
        "scene-load splashnew",      // 9.8 s
        "scene-start splashnew",
        "scene-load Menu",
        "ad hideTopLeftBanner",      // the splash scene goes away
        "scene-start Menu",
        "ad showAdaptiveTopBanner",  // the menu's start step
        "ad hideTopLeftBanner",
    };
    // clang-format on
    if (!ads) std::erase_if(lines, [](const std::string& l) { return l.starts_with("ad "); });
    return lines;
}

TEST(BootSequence, ShowsLogoThenPanelAndReachesTheMenuOnTheSameTimelineWithOrWithoutAds) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "advertising service present" : "advertising service absent");
        FrontendEngine fx;
        std::unique_ptr<AdService> ads;
        if (withAds) ads = std::make_unique<AdService>(fx.engine);
        addBootScenes(fx);
        ASSERT_NE(fx.engine.loadSceneNow("Boot"), nullptr);
        std::size_t from = fx.mark();
        fx.runSeconds(10.5);

        EXPECT_EQ(
            fx.linesSince(from, {TraceKind::TimeScale, TraceKind::SequenceStart,
                                 TraceKind::AdRequest, TraceKind::Activate, TraceKind::Deactivate,
                                 TraceKind::SceneLoad, TraceKind::SceneStart}),
            expectedBootLines(withAds));

        const RecordedEvent* started = fx.find("sequence-start boot/Startscen loading");
        const RecordedEvent* panelShown = fx.find("activate trainpanel");
        const RecordedEvent* logoHidden = fx.find("deactivate trainlogo");
        const RecordedEvent* splashRequested = fx.find("scene-load splashnew");
        ASSERT_TRUE(started && panelShown && logoHidden && splashRequested);
        EXPECT_NEAR(logoHidden->time - started->time, 3.8, 1e-6);
        EXPECT_NEAR(panelShown->time - started->time, 3.8, 1e-6);
        EXPECT_NEAR(splashRequested->time - started->time, 9.8, 1e-6);
        if (withAds) {
            const RecordedEvent* interstitial = fx.find("ad showInterstitial");
            ASSERT_NE(interstitial, nullptr);
            EXPECT_NEAR(interstitial->time - started->time, 6.8, 1e-6);
        }

        // The splash scene lives for one frame: it asks for the menu at its start.
        const RecordedEvent* splashStart = fx.find("scene-start splashnew");
        const RecordedEvent* menuStart = fx.find("scene-start Menu");
        ASSERT_TRUE(splashStart && menuStart);
        EXPECT_EQ(menuStart->frame, splashStart->frame + 1);
        ASSERT_NE(fx.engine.activeScene(), nullptr);
        EXPECT_EQ(fx.engine.activeScene()->name(), "Menu");
        if (withAds) {
            EXPECT_FALSE(ads->topLeftBannerShown());
            EXPECT_TRUE(ads->adaptiveBannerShown());
        }
    }
}

TEST(BootSequence, StartSetsTheTimeScaleBackToOne) {
    FrontendEngine fx;
    addBootScenes(fx);
    fx.engine.setTimeScale(0);
    ASSERT_NE(fx.engine.loadSceneNow("Boot"), nullptr);
    fx.runFrames(1);
    EXPECT_EQ(fx.engine.timeScale(), 1);
    // The waits run in scaled time from then on: the splash scene still comes at 9.8 s.
    fx.runSeconds(9.9);
    EXPECT_NE(fx.find("scene-load splashnew"), nullptr);
}

TEST(SplashScene, HidesTheTopLeftBannerOnlyThroughAPresentService) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "advertising service present" : "advertising service absent");
        FrontendEngine fx;
        std::unique_ptr<AdService> ads;
        if (withAds) ads = std::make_unique<AdService>(fx.engine);
        SceneObject* splashObject = nullptr;
        fx.addScene("splashnew", [&](Scene& s) {
            splashObject = &s.createObject("splash");
            splashObject->add<splashnew>();
        });
        fx.addScene("Menu", [](Scene&) {});
        ASSERT_NE(fx.engine.loadSceneNow("splashnew"), nullptr);
        if (ads) ads->showTopLeftBanner();
        std::size_t from = fx.mark();
        // Deactivating the object runs the disable step, like the unload does.
        splashObject->setActive(false);
        EXPECT_EQ(fx.linesSince(from, {TraceKind::AdRequest}),
                  withAds ? std::vector<std::string>{"ad hideTopLeftBanner"}
                          : std::vector<std::string>{});
        if (ads) {
            EXPECT_FALSE(ads->topLeftBannerShown());
        }
    }
}

}  // namespace
}  // namespace ts::test
