// The level's shared advertising operations: banner modes set the service's
// state and are traced, and every request is skipped while the service is
// absent.
#include <gtest/gtest.h>

#include "game/level/shared_operations.h"
#include "packages/ads/ad_service.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

TEST(AdService, BannerRequestsSetTheirStateAndAreTraced) {
    test::EngineFixture f;
    AdService ads(f.engine);
    ASSERT_EQ(AdService::instance(), &ads);
    topBannerMode();
    EXPECT_TRUE(ads.topBannerShown());
    EXPECT_FALSE(ads.topLeftBannerShown());
    cornerBannerMode();
    EXPECT_TRUE(ads.topLeftBannerShown());
    EXPECT_FALSE(ads.topBannerShown());
    adaptiveBannerMode();
    EXPECT_TRUE(ads.adaptiveBannerShown());
    EXPECT_FALSE(ads.topLeftBannerShown());
    hideTopBanner();  // hides the adaptive top banner too
    EXPECT_FALSE(ads.adaptiveBannerShown());

    std::vector<std::string> requests;
    for (const auto& e : f.eventsOf(TraceKind::AdRequest)) requests.push_back(e.object);
    EXPECT_EQ(requests,
              (std::vector<std::string>{"showTopBanner", "hideTopLeftBanner", "showTopLeftBanner",
                                        "hideTopBanner", "showAdaptiveTopBanner",
                                        "hideTopLeftBanner", "hideTopBanner"}));
}

TEST(AdService, EveryRequestIsSkippedWhileTheServiceIsAbsent) {
    test::EngineFixture f;
    { AdService ads(f.engine); }
    ASSERT_EQ(AdService::instance(), nullptr);
    EXPECT_FALSE(adServicePresent());
    showTopBanner();
    showTopLeftBanner();
    showAdaptiveTopBanner();
    hideTopBanner();
    hideTopLeftBanner();
    showInterstitial();
    topBannerMode();
    cornerBannerMode();
    adaptiveBannerMode();
    EXPECT_TRUE(f.eventsOf(TraceKind::AdRequest).empty());
}

}  // namespace
}  // namespace ts
