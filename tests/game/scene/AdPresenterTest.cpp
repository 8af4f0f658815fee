/*
 * Checks how the state of the ads client appears on screen as an ad card and a banner strip. The
 * client is started first and the presenter is then created in the same scene. After that the
 * tests act on the client, let time run and read the presenter's objects. An ad's result reaches
 * the test through a callback once the card's close button is pressed.
 */
#include "game/scene/AdPresenter.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "tests/game/services/AdsFixture.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

class AdPresenterTest : public ::testing::Test, public AdsFixture {
protected:
    MaxAdsClient& StartWithPresenter() {
        MaxAdsClient& client = StartClient();
        presenter = &AdPresenter::Create(loop->GetScene());
        return client;
    }

    void PressClose() {
        // The button is looked up by its path in the scene, so renaming an object on that path
        // breaks this helper.
        rr::GameObject* close = loop->GetScene().Find("AdPresenter/AdCard/Panel/btnClose");
        ASSERT_NE(close, nullptr);
        close->GetComponent<rr::Button>()->onClick.Invoke();
    }

    AdPresenter* presenter = nullptr;
};

TEST_F(AdPresenterTest, TheCardWaitsForItsCloseWhichPaysOnlyAfterTheCountdown) {
    struct Case {
        double watched;
        ShowResult expected;
    };
    for (const Case c : {Case{2.0, ShowResult::Skipped}, Case{5.5, ShowResult::Finished}}) {
        MaxAdsClient& client = StartWithPresenter();
        std::optional<ShowResult> result;
        client.ShowRewardedVideo("BuyCar", [&result](ShowResult outcome) { result = outcome; });
        RunFor(c.watched);
        ASSERT_TRUE(presenter->card->ActiveSelf()) << c.watched;
        EXPECT_EQ(presenter->title->text, "REWARDED");
        // Both sides are truth values: at 2.0 s the text must still start with the countdown
        // words, and at 5.5 s it must not.
        EXPECT_EQ(presenter->countdown->text.starts_with("Reward in "), c.watched < 5.0)
            << presenter->countdown->text;
        EXPECT_FALSE(result) << "past the stand-in's 5 s, still open: no timer closes a card";
        PressClose();
        RunFor(0.1);
        EXPECT_EQ(result, c.expected) << c.watched;
        EXPECT_FALSE(presenter->card->ActiveSelf());
    }
}

TEST_F(AdPresenterTest, TheBannerStripFollowsTheBanner) {
    MaxAdsClient& client = StartWithPresenter();
    RunFor(0.1);
    EXPECT_FALSE(presenter->banner->ActiveSelf()) << "created hidden";
    client.ToggleBanner(true);
    RunFor(0.1);
    EXPECT_TRUE(presenter->banner->ActiveSelf());
    client.ToggleBanner(false);
    RunFor(0.1);
    EXPECT_FALSE(presenter->banner->ActiveSelf());
}

} // namespace
