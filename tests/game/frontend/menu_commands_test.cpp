// The menu's button commands: level choice, panels, quitting, links and the
// sound switches.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "frontend_fixture.h"
#include "game/frontend/smooth_loader.h"
#include "menu_scene.h"
#include "packages/ads/ad_service.h"
#include "platform/ui/slider.h"

namespace ts::test {
namespace {

// Logs the level index that it finds when its object shows.
class LevelIndexProbe : public Component {
  public:
    static constexpr const char* kindName = "LevelIndexProbe";
    // Runs as part of the activation, so its log line follows the "activate" line in the trace and
    // holds the index as it stood at that moment.
    void enableStep() override { log("panel sees level " + std::to_string(Menu::levelNo)); }
};

class MenuCommands : public ::testing::Test {
  protected:
    // Loads the menu and runs its start step; returns the trace position after it.
    std::size_t start(bool withAds) {
        // Created before the load, because the menu's start step already sends banner requests
        // when a service is present.
        if (withAds) ads = std::make_unique<AdService>(fx.engine);
        fx.loadScene("Menu", [&](Scene& s) {
            scene = buildMenuScene(s);
            // The loading panel starts hidden, so the probe stays silent until a command shows the
            // panel.
            scene.menu->loadingpanel->add<LevelIndexProbe>();
        });
        // One frame is enough for the start step; taking the mark after it keeps that step's own
        // trace lines out of what the tests compare.
        fx.runFrames(1);
        return fx.mark();
    }
    // Valid only after start() has run, since the scene's menu pointer is null until then.
    Menu& menu() { return *scene.menu; }

    // Declared before ads: members are destroyed in reverse order, so the service goes before the
    // engine it was built on.
    FrontendEngine fx;
    std::unique_ptr<AdService> ads;
    MenuScene scene;
};

TEST_F(MenuCommands, LevelsSetsTheIndexBeforeTheLoadingPanelShows) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "advertising service present" : "advertising service absent");
        fx.events.clear();
        // Both rounds share one fixture and start(false) creates no service, so the one from the
        // first round has to be dropped here.
        ads.reset();
        // Back to 0, so that the 2 seen by the probe can come only from this round's Levels call.
        Menu::levelNo = 0;
        std::size_t from = start(withAds);
        menu().Levels(2);
        std::vector<std::string> expected = {"ad showInterstitial",   "ad showTopLeftBanner",
                                             "ad hideTopBanner",      "sound-play BtnSound tap",
                                             "activate loadingpanel", "log panel sees level 2"};
        // The three advertising lines come first, so removing them leaves the click, the
        // activation and the probe's line, in the same order as with a service.
        if (!withAds) expected.erase(expected.begin(), expected.begin() + 3);
        EXPECT_EQ(fx.linesSince(from), expected);
        EXPECT_EQ(Menu::levelNo, 2);
    }
}

// One button command with the complete trace it must leave; a line too many or out of order fails
// as much as a missing one.
struct CommandCase {
    const char* name;
    std::function<void(Menu&)> run;
    std::vector<std::string> lines;
};

TEST_F(MenuCommands, PanelAndQuitCommandsClickFirstThenWriteInOrder) {
    const CommandCase cases[] = {
        {"play",
         [](Menu& m) { m.play(); },
         {"sound-play BtnSound tap", "deactivate menupanel", "activate Modepanel"}},
        {"Trainingmode",
         [](Menu& m) { m.Trainingmode(); },
         {"sound-play BtnSound tap", "activate levelpanel", "deactivate Modepanel"}},
        {"selectintrect",
         [](Menu& m) { m.selectintrect(); },
         {"sound-play BtnSound tap", "interactable Select true"}},
        {"yes", [](Menu& m) { m.yes(); }, {"sound-play BtnSound tap", "quit"}},
    };
    // All cases run on this one menu without a reset, so each starts from the panels the previous
    // one left: play shows Modepanel, which Trainingmode then hides.
    std::size_t from = start(true);
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new mark for each case keeps the lines of earlier commands out of the comparison.
        from = fx.mark();
        c.run(menu());
        EXPECT_EQ(fx.linesSince(from), c.lines);
    }
    // The trace shows that quitting was asked for; this checks that the request also reached the
    // backend.
    EXPECT_TRUE(fx.backend.quitRequested());
}

TEST_F(MenuCommands, SelectWithoutAButtonLogsAndStillClicks) {
    std::size_t from = start(false);
    SceneObject& plain = fx.engine.activeScene()->createObject("plainSelect");
    // Replaces the real Select object by one without a Button. The click still sounds, and a log
    // line naming the field and the object stands where the "interactable" line would be.
    menu().Select = &plain;
    menu().selectintrect();
    EXPECT_EQ(fx.linesSince(from),
              (std::vector<std::string>{
                  "sound-play BtnSound tap",
                  "log Menu.Select: object \"plainSelect\" has no Button; write skipped"}));
}

TEST_F(MenuCommands, ExitPromptSwitchesBannerModesOnlyThroughAPresentService) {
    for (bool withAds : {true, false}) {
        SCOPED_TRACE(withAds ? "advertising service present" : "advertising service absent");
        fx.events.clear();
        ads.reset();
        std::size_t from = start(withAds);
        menu().showaddexit();
        menu().hideaddexit();
        // Each call shows one banner and hides the other, and the second call mirrors the first.
        // Without a service both calls leave no trace at all, not even a log line.
        EXPECT_EQ(
            fx.linesSince(from),
            withAds ? (std::vector<std::string>{"ad showTopLeftBanner", "ad hideTopBanner",
                                                "ad showAdaptiveTopBanner", "ad hideTopLeftBanner"})
                    : std::vector<std::string>{});
    }
}

TEST_F(MenuCommands, LinksOpenTheirSettingsAndNothingElse) {
    // Started with the advertising service present, so that an ad request or a click made by a
    // link command would show up as an extra line.
    std::size_t from = start(true);
    menu().pp();
    menu().Moregames();
    menu().Ratus();
    menu().Open_URL("https://trackside.example/news");
    EXPECT_EQ(fx.linesSince(from),
              (std::vector<std::string>{
                  std::string("link ") + kPrivacyLink, std::string("link ") + kDeveloperLink,
                  std::string("link ") + kGameLink, "link https://trackside.example/news"}));
    // The trace and the backend are compared separately: the same four addresses must be recorded
    // and also handed over, in call order.
    EXPECT_EQ(fx.backend.links(), (std::vector<std::string>{kPrivacyLink, kDeveloperLink, kGameLink,
                                                            "https://trackside.example/news"}));
}

TEST_F(MenuCommands, OpenUrlWithAnAddressThatIsNotHttpIsRefusedAndLogged) {
    start(false);
    menu().Open_URL("file:///etc/passwd");
    // An empty setting takes the same path as a wrong scheme: no link is opened and a line is
    // logged.
    menu().privacyPolicyLink.clear();  // a scene that left the setting empty
    menu().pp();
    EXPECT_TRUE(fx.backend.links().empty());
    // Two refused calls, one log line for each.
    EXPECT_EQ(fx.logLines().size(), 2u);
}

TEST_F(MenuCommands, SoundSwitchesOnlySetTheirFlags) {
    std::size_t from = start(true);
    // Called twice on purpose: a command that toggled its flag would leave it off after the second
    // call.
    menu().Soundon();
    menu().Soundon();
    menu().btnsound1();
    EXPECT_TRUE(Menu::soundon);
    EXPECT_TRUE(Menu::btnsound);
    // The trace stays empty, so unlike the panel commands these switches do not even play the
    // click.
    EXPECT_TRUE(fx.linesSince(from).empty());
}

TEST(MenuLevelChoice, TheLoadingPanelsLoaderBringsUpTheLevelSceneWithTheChosenIndex) {
    FrontendEngine fx;
    MenuScene scene;
    // Added before the menu, so this scene gets build index 0, which the trace below shows as
    // "#0". Its probe logs once the level scene is up.
    int levelScene = fx.addScene("Gameplay 12",
                                 [](Scene& s) { s.createObject("level").add<LevelIndexProbe>(); });
    fx.loadScene("Menu", [&](Scene& s) {
        scene = buildMenuScene(s);
        SmoothLoader& loader = scene.menu->loadingpanel->add<SmoothLoader>();
        loader.sceneIndex = levelScene;
        loader.progressBar = &s.createObject("bar", scene.menu->loadingpanel.get()).add<Slider>();
    });
    // A full second with the loading panel hidden shows that the loader's time does not start to
    // run before its panel is activated.
    fx.runSeconds(1);
    EXPECT_TRUE(fx.eventsOf(TraceKind::SceneLoad).empty())
        << "the panel's loader waits while hidden";
    scene.menu->Levels(3);
    // Marked after Levels, so the lines compared below begin with the load that the loader itself
    // requests.
    std::size_t from = fx.mark();
    fx.runSeconds(4.5);
    // The log line comes from the probe in the level scene: the static index 3 has survived the
    // change of scene.
    EXPECT_EQ(fx.linesSince(from, {TraceKind::SceneLoad, TraceKind::SceneStart, TraceKind::Log}),
              (std::vector<std::string>{"scene-load #0", "scene-start Gameplay 12",
                                        "log panel sees level 3"}));
}

}  // namespace
}  // namespace ts::test
