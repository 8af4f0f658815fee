/*
 * Presses buttons and toggles that carry a PlaySoundOnClick component and checks which sounds
 * follow. A test builds the widget, sets the component's flags, and then runs the loop so that
 * Start sees them. After that it presses the widget and looks at the fixture's effects and music
 * sources. The loop, the sources and the manager come from the fixture and are shared by all steps
 * of a test.
 */
#include "game/audio/PlaySoundOnClick.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "tests/game/audio/AudioFixture.h"

namespace {

class PlaySoundOnClickTest : public AudioFixture {
protected:
    // A widget object with the component; wired on the next frame's Start.
    template <class Widget>
    Widget& MakeWidget(const char* name, PlaySoundOnClick** outClick) {
        rr::GameObject& object = loop.GetScene().CreateGameObject(name);
        Widget& widget = object.AddComponent<Widget>();
        PlaySoundOnClick& click = object.AddComponent<PlaySoundOnClick>();
        click.sound = clickClip;
        *outClick = &click;
        return widget;
    }

    // Calls the widget's handlers directly, so the result can be checked at once, without running
    // another frame.
    static void Press(rr::Selectable& widget) {
        widget.OnUiPress({0.0f, 0.0f});
        widget.OnUiRelease({0.0f, 0.0f}, true);
    }

    int ClicksHeard() const {
        int count = 0;
        // Matching on the clip keeps one-shots of other sounds out of the count.
        for (const rr::AudioVoice& shot : OneShots()) {
            count += shot.clip == clickClip ? 1 : 0;
        }
        return count;
    }

    rr::AudioClipPtr clickClip = TestClip("click");
};

TEST_F(PlaySoundOnClickTest, AButtonPressPlaysTheClickAtFullScaleWhateverTheEffectVolume) {
    PlaySoundOnClick* click = nullptr;
    rr::Button& button = MakeWidget<rr::Button>("btnPlay", &click);
    StartWithSavedSound(0.5f);
    Press(button);
    Press(button);
    // Asserted, because the next line indexes the first shot and needs one to exist.
    ASSERT_EQ(ClicksHeard(), 2);
    EXPECT_FLOAT_EQ(OneShots()[0].volumeScale, 1.0f);
}

TEST_F(PlaySoundOnClickTest, AToggleClicksWhenTurnedOnOnly) {
    struct Case {
        const char* name;
        bool isEnableSoundToggle;
        int heardOnOff; // after switching off
        int heardOnOn;  // after switching back on
    };
    const Case cases[] = {{"toggle sound enabled", true, 0, 1}, {"toggle sound disabled", false, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Cuts off the click left by the previous row, so both expected counts start from zero.
        effects->Stop();
        PlaySoundOnClick* click = nullptr;
        rr::Toggle& toggle = MakeWidget<rr::Toggle>(c.name, &click);
        click->isEnableSoundToggle = c.isEnableSoundToggle;
        loop.RunFrames(1);
        // The table assumes a toggle that starts on: the first press turns it off, the second on
        // again. The second count includes the first.
        ASSERT_TRUE(toggle.IsOn());
        Press(toggle);
        EXPECT_FALSE(toggle.IsOn());
        EXPECT_EQ(ClicksHeard(), c.heardOnOff);
        Press(toggle);
        EXPECT_TRUE(toggle.IsOn());
        EXPECT_EQ(ClicksHeard(), c.heardOnOn);
    }
}

TEST_F(PlaySoundOnClickTest, PlayLoopStartsTheSoundAsMusic) {
    PlaySoundOnClick* click = nullptr;
    rr::Button& button = MakeWidget<rr::Button>("btnMusic", &click);
    click->isPlayPloop = true;
    StartWithSavedSound(0.0f);
    Press(button);
    EXPECT_EQ(music->clip, clickClip);
    EXPECT_TRUE(music->IsPlaying());
    // The clip goes to the music source instead of the effects, not to both.
    EXPECT_EQ(ClicksHeard(), 0);
}

TEST_F(PlaySoundOnClickTest, PlayStartPlaysOnceWhenWired) {
    PlaySoundOnClick* click = nullptr;
    MakeWidget<rr::Button>("btnStart", &click);
    click->isPlayStart = true;
    StartWithSavedSound(1.0f);
    EXPECT_EQ(ClicksHeard(), 1);
    loop.RunFrames(5);
    EXPECT_EQ(ClicksHeard(), 1);
}

TEST_F(PlaySoundOnClickTest, WithoutAControllerNothingPlays) {
    PlaySoundOnClick* click = nullptr;
    rr::Button& button = MakeWidget<rr::Button>("btnLonely", &click);
    StartWithSavedSound(1.0f);
    // The manager goes after the component was wired, so the press and the direct call both meet a
    // null instance.
    loop.GetScene().Destroy(*manager);
    loop.RunFrames(1);
    ASSERT_EQ(MusicsManager::instance, nullptr);
    Press(button);
    click->PlaySound();
    EXPECT_FALSE(effects->IsPlaying());
}

TEST_F(PlaySoundOnClickTest, ADestroyedComponentLeavesItsButtonSilent) {
    PlaySoundOnClick* click = nullptr;
    rr::Button& button = MakeWidget<rr::Button>("btnGone", &click);
    StartWithSavedSound(1.0f);
    // The button itself stays alive; click must not be used after the next frame.
    loop.GetScene().Destroy(*click);
    loop.RunFrames(1);
    Press(button);
    EXPECT_EQ(ClicksHeard(), 0);
}

} // namespace
