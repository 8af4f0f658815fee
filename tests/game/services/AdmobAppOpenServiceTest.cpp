/*
 * Checks when an app-open ad is loaded and shown as the player leaves the game and comes back.
 * StartService starts the ads and gives the first load time to finish, then LeaveAndReturn raises
 * the pause events that trigger a show. Settings are changed before the start, and the fixture's
 * counters tell what was requested and shown.
 */
#include "game/services/AdmobAppOpenService.h"

#include "engine/app/ApplicationEvents.h"
#include "tests/game/services/AdsFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

class AdmobAppOpenServiceTest : public ::testing::Test, public AdsFixture {
protected:
    // The pause state is shared by the whole process, so it is cleared here to keep one test from
    // leaving the next one paused.
    ~AdmobAppOpenServiceTest() override { rr::ApplicationEvents::RaisePause(false); }

    AdmobAppOpenService& StartService() {
        StartSdks();
        AdmobAppOpenService& service = AdmobAppOpenService::Instance();
        RunFor(2.0);
        return service;
    }

    // Away and back, as the window's focus or the automation tells it.
    void LeaveAndReturn() {
        rr::ApplicationEvents::RaisePause(true);
        RunFor(0.1);
        rr::ApplicationEvents::RaisePause(false);
        RunFor(0.1);
    }

    const std::vector<std::string>& units = settings.ads.appOpenUnitIds;
};

TEST_F(AdmobAppOpenServiceTest, ClearingCanShowSuppressesExactlyTheNextReturn) {
    AdmobAppOpenService& service = StartService();
    // The flag works once: the next return shows nothing but sets it again, so the return after
    // that shows an ad.
    service.CanShow = false;
    LeaveAndReturn();
    EXPECT_EQ(AppOpen().ShowCount(), 0);
    EXPECT_TRUE(service.CanShow);
    LeaveAndReturn();
    EXPECT_EQ(AppOpen().ShowCount(), 1);
    EXPECT_TRUE(service.OpenApp()->IsShowingAd());

    LeaveAndReturn();
    EXPECT_EQ(AppOpen().ShowCount(), 1) << "never a second ad over the first";
    RunFor(3.0);
    EXPECT_FALSE(service.OpenApp()->IsShowingAd());
    RunFor(1.0);
    EXPECT_TRUE(service.OpenApp()->IsAdAvailable()) << "a closed ad is replaced";
}

TEST_F(AdmobAppOpenServiceTest, UnitsAreTriedInOrderUntilOneLoads) {
    // Only the first unit fails, so the list of requests ends at the second one.
    settings.ads.appOpen.failingUnits = {units[0]};
    AdmobAppOpenService& service = StartService();
    EXPECT_EQ(AppOpen().LoadRequests(), (std::vector<std::string>{units[0], units[1]}));
    ASSERT_TRUE(service.OpenApp()->IsAdAvailable());
    EXPECT_EQ(service.OpenApp()->Ad()->Unit(), units[1]);
}

TEST_F(AdmobAppOpenServiceTest, AnAdLoadedFourHoursAgoIsNotShown) {
    for (const double hours : {3.99, 4.0}) {
        AdmobAppOpenService& service = StartService();
        // 3.99 h is 14364 s, 36 s short of the limit, so the few seconds spent loading and
        // returning do not carry the first case over it.
        clock.AdvanceSeconds(hours * 3600.0);
        LeaveAndReturn();
        EXPECT_EQ(AppOpen().ShowCount(), hours < 4.0 ? 1 : 0) << hours << " h";
        EXPECT_EQ(AppOpen().LoadRequests().size(), 1u) << "an expired ad is not replaced: " << hours << " h";
        static_cast<void>(service);
    }
}

TEST_F(AdmobAppOpenServiceTest, AnEmptyUnitListLoadsNothing) {
    settings.ads.appOpenUnitIds.clear();
    StartService();
    LeaveAndReturn();
    EXPECT_TRUE(AppOpen().LoadRequests().empty());
    EXPECT_EQ(AppOpen().ShowCount(), 0);
}

} // namespace
