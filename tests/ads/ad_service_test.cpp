// The advertising service: interstitial readiness, how long one stays and
// the player closing it.
#include <gtest/gtest.h>

#include "packages/ads/ad_service.h"
#include "support/engine_fixture.h"

namespace ts {
namespace {

// Steps the clock to just before and just after each limit: 1.9 and 2.1 s for the first delay of 2
// s, then 0.5 and 1.1 s for a showing of 1 s.
TEST(AdService, InterstitialIsReadyOnlyAfterItsDelayAndAfterEachShowing) {
    test::EngineFixture f;
    AdSettings settings;
    settings.firstInterstitialDelay = 2;
    settings.nextInterstitialDelay = 5;
    settings.showFor = 1;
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

    // It closes itself once its time has run.
    ads.advance(0.5);
    EXPECT_TRUE(ads.interstitialShown());
    ads.advance(0.6);
    EXPECT_FALSE(ads.interstitialShown());

    // By now 6.0 s have passed since the showing began, yet none is ready, so the 5 s delay does
    // not count from the showing but from its end.
    ads.advance(4.9);
    EXPECT_FALSE(ads.interstitialReady());
    ads.advance(0.2);
    EXPECT_TRUE(ads.interstitialReady());
}

// Leaves showFor at its default, so the times below check that default.
TEST(AdService, PlayerClosesAtOnceAndNoneStaysLongerThanThreeSeconds) {
    test::EngineFixture f;
    AdSettings settings;
    settings.firstInterstitialDelay = 0;
    settings.nextInterstitialDelay = 0;
    AdService ads(f.engine, settings);
    EXPECT_LE(settings.showFor, 3);
    // Even with a delay of 0 the test advances the clock a little before it shows one.
    ads.advance(0.01);
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShown());
    EXPECT_TRUE(ads.closeInterstitial()) << "the close control works from the start";
    EXPECT_FALSE(ads.interstitialShown());
    EXPECT_FALSE(ads.closeInterstitial()) << "nothing left to close";

    ads.advance(0.01);
    ads.showInterstitial();
    ASSERT_TRUE(ads.interstitialShown());
    ads.advance(2.9);
    EXPECT_TRUE(ads.interstitialShown());
    // 3 s less the 2.9 s elapsed leaves 0.1 s; the tolerance allows for rounding in the
    // subtraction.
    EXPECT_NEAR(ads.secondsUntilClosed(), 0.1, 1e-9);
    ads.advance(0.2);
    EXPECT_FALSE(ads.interstitialShown()) << "closed by itself after 3 s";
}

}  // namespace
}  // namespace ts
