// The advertising service: interstitial readiness and countdown, and closing
// only after the countdown.
#include <gtest/gtest.h>

#include "packages/ads/ad_service.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

TEST(AdService, InterstitialIsReadyOnlyAfterItsDelayAndAfterEachShowing) {
    test::EngineFixture f;
    AdSettings settings;
    settings.firstInterstitialDelay = 2;
    settings.nextInterstitialDelay = 5;
    settings.closeCountdown = 1;
    AdService ads(f.engine, settings);

    ads.showInterstitial();  // nothing ready yet: nothing shown
    EXPECT_FALSE(ads.interstitialShown());
    ads.advance(1.9);
    EXPECT_FALSE(ads.interstitialReady());
    ads.advance(0.2);
    ASSERT_TRUE(ads.interstitialReady());

    ads.showInterstitial();
    EXPECT_TRUE(ads.interstitialShown());
    EXPECT_FALSE(ads.interstitialReady());
    EXPECT_EQ(ads.interstitialsShown(), 1);
    ads.showInterstitial();  // already covering the screen: no second one
    EXPECT_EQ(ads.interstitialsShown(), 1);

    // Headless, it closes itself once its countdown has run.
    ads.advance(0.5);
    EXPECT_TRUE(ads.interstitialShown());
    ads.advance(0.6);
    EXPECT_FALSE(ads.interstitialShown());

    ads.advance(4.9);
    EXPECT_FALSE(ads.interstitialReady());
    ads.advance(0.2);
    EXPECT_TRUE(ads.interstitialReady());
}

TEST(AdService, PlayerClosesOnlyAfterTheCountdown) {
    test::EngineFixture f;
    AdSettings settings;
    settings.firstInterstitialDelay = 0;
    settings.closeCountdown = 3;
    settings.autoClose = false;
    AdService ads(f.engine, settings);
    ads.advance(0.01);
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShown());
    ads.advance(2);
    EXPECT_FALSE(ads.closeInterstitial());
    ads.advance(1.5);
    EXPECT_DOUBLE_EQ(ads.closeCountdown(), 0);
    EXPECT_TRUE(ads.closeInterstitial());
    EXPECT_FALSE(ads.interstitialShown());
}

}  // namespace
}  // namespace ts
