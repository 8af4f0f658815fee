/*
 * Drives the audio controller through AudioFixture and reads the results off the audio sources,
 * with no device. Most tests first save an effect volume and run one frame, because the
 * controller's Start reads it; settings that Start must see are therefore made before that call.
 * Effects are checked as one-shot voices on the first effect source, the engine loop by its volume
 * and pitch as frames advance. Car counting and the engine calls are separate steps, and the tests
 * make them in the order the game needs.
 */
#include "game/audio/MusicsManager.h"

#include "tests/game/audio/AudioFixture.h"

#include <functional>
#include <string>

namespace {

using MusicsManagerTest = AudioFixture;

// --- Volume per kind ------------------------------------------------------

struct EffectCase {
    // Label for the failure trace; it need not match the clip's name.
    const char* name;
    // Holds a pointer to a member function, called with the controller as its object.
    std::function<void(MusicsManager&)> play;
    // Name the fixture gave the clip, such as "slot" for the slot machine.
    const char* clip;
    float factor; // of the effect volume
};

// The parameter is the saved effect volume, so each TEST_P below runs once per value.
class EffectVolumeTest : public AudioFixture, public ::testing::WithParamInterface<float> {};

TEST_P(EffectVolumeTest, EffectsPlayOnTheFirstSoundSourceScaledByTheSavedVolume) {
    const float saved = GetParam();
    StartWithSavedSound(saved);
    EXPECT_FLOAT_EQ(manager->soundOn, saved);
    const EffectCase cases[] = {
        {"coin", &MusicsManager::PlayCoin, "coin", 1.0f},
        {"drift", &MusicsManager::PlayCarDrift, "drift", 1.0f},
        {"horn", &MusicsManager::PlayHorn, "horn", 1.0f},
        {"lose", &MusicsManager::PlayLose, "lose", 1.0f},
        {"win", &MusicsManager::PlayWin, "win", 0.5f},
        {"confetti", &MusicsManager::PlayConfenti, "confetti", 1.0f},
        {"slot machine", &MusicsManager::PlaySlotMachine, "slot", 1.0f},
        {"prize", &MusicsManager::PlayPrize, "prize", 1.0f},
    };
    for (const EffectCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's one-shot, so exactly one voice is expected after each play.
        effects->Stop();
        c.play(*manager);
        const std::vector<rr::AudioVoice> shots = OneShots();
        ASSERT_EQ(shots.size(), 1u);
        EXPECT_EQ(shots[0].clip->Name(), c.clip);
        // The win clip has a factor of its own: at a saved volume of 0.5 its scale is 0.5 * 0.5 =
        // 0.25.
        EXPECT_FLOAT_EQ(shots[0].volumeScale, saved * c.factor);
    }
}

TEST_P(EffectVolumeTest, ClicksIgnoreTheEffectVolume) {
    StartWithSavedSound(GetParam());
    const rr::AudioClipPtr click = TestClip("click");
    manager->PlayOneShot(click, SourceAudio::Sound, 0.0f); // 0: the source's full volume
    manager->PlayOneShot(click, SourceAudio::Sound, 0.3f);
    const std::vector<rr::AudioVoice> shots = OneShots();
    ASSERT_EQ(shots.size(), 2u);
    EXPECT_FLOAT_EQ(shots[0].volumeScale, 1.0f);
    // The given scale is used as it is: with 0.5 saved this stays 0.3 and does not become 0.15.
    EXPECT_FLOAT_EQ(shots[1].volumeScale, 0.3f);
}

TEST_P(EffectVolumeTest, TheEngineLoopStartsAtEightTenthsOfTheEffectVolume) {
    const float saved = GetParam();
    StartWithSavedSound(saved);
    EXPECT_FLOAT_EQ(engine->volume, saved) << "SetSound gives the engine the effect volume";
    manager->PlayCarMove();
    EXPECT_TRUE(engine->IsPlaying());
    // PlayCarMove replaces the volume set at start: 0.5 saved becomes 0.4.
    EXPECT_FLOAT_EQ(engine->volume, saved * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(SavedSound, EffectVolumeTest, ::testing::Values(1.0f, 0.5f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names can't contain a dot, so the value is turned into a word.
                             // A further value would also be named Half and clash, so extend this
                             // when adding one.
                             return info.param == 1.0f ? std::string("Full") : std::string("Half");
                         });

// Follows the volumes through to the final gain. The effect source itself stays at full volume, so
// the saved 0.5 is applied once, through each shot's scale: coin 0.5, win 0.25, click 1. The
// engine carries it in its own volume instead, 0.5 * 0.8 = 0.4.
TEST_F(MusicsManagerTest, HalfVolumeGivesTheDesignedGains) {
    StartWithSavedSound(0.5f);
    manager->PlayCoin();
    manager->PlayWin();
    manager->PlayOneShot(TestClip("click"), SourceAudio::Sound, 0.0f);
    const std::vector<rr::AudioVoice> shots = OneShots();
    ASSERT_EQ(shots.size(), 3u);
    EXPECT_FLOAT_EQ(effects->Gain(shots[0].volumeScale), 0.5f);
    EXPECT_FLOAT_EQ(effects->Gain(shots[1].volumeScale), 0.25f);
    EXPECT_FLOAT_EQ(effects->Gain(shots[2].volumeScale), 1.0f);
    manager->PlayCarMove();
    EXPECT_FLOAT_EQ(engine->Gain(), 0.4f);
}

TEST_F(MusicsManagerTest, WithoutASavedVolumeEffectsPlayAtFull) {
    // Runs the frame directly, since StartWithSavedSound would write the key this test needs
    // absent.
    loop.RunFrames(1);
    EXPECT_FLOAT_EQ(manager->soundOn, 1.0f);
    manager->PlayCoin();
    EXPECT_FLOAT_EQ(OneShots().at(0).volumeScale, 1.0f);
}

// --- Saved volume 0 and SetSound ------------------------------------------

TEST_F(MusicsManagerTest, SavedZeroMutesEveryEffectButNotTheMusic) {
    // The handlers and the second source must be in place before the first frame, as Start already
    // mutes the sources and raises the events.
    int turnedOn = 0;
    int turnedOff = 0;
    manager->TurnOnSound = [&] {
        ++turnedOn;
    };
    manager->TurnOffSound = [&] {
        ++turnedOff;
    };
    rr::AudioSource& second = loop.GetScene().CreateGameObject("Sound2").AddComponent<rr::AudioSource>();
    manager->Sounds.push_back(&second);
    StartWithSavedSound(0.0f);

    EXPECT_TRUE(effects->mute);
    EXPECT_TRUE(second.mute);
    EXPECT_EQ(turnedOff, 2) << "raised once per effect source";
    EXPECT_EQ(turnedOn, 0);

    manager->PlayCoin();
    manager->PlayOneShot(TestClip("click"), SourceAudio::Sound, 0.0f);
    // Looks at gain and not at the number of shots, so it doesn't matter whether a muted source
    // keeps its voices.
    for (const rr::AudioVoice& shot : OneShots()) {
        EXPECT_FLOAT_EQ(effects->Gain(shot.volumeScale), 0.0f) << shot.clip->Name();
    }

    manager->PlayLoop(TestClip("theme"), SourceAudio::Music, 0.0f);
    // Six times the theme's half second, so the music is still sounding only because it loops.
    loop.RunSeconds(3.0);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(music->mute);
    EXPECT_FLOAT_EQ(music->Gain(), 1.0f);

    // The volume control brings effects back.
    prefs.SetFloat("Sound", 0.7f);
    // Saving the preference is not enough: SetSound reads it again and passes it on to the sources
    // and the engine.
    manager->SetSound();
    EXPECT_FALSE(effects->mute);
    EXPECT_FALSE(second.mute);
    EXPECT_EQ(turnedOn, 2);
    EXPECT_FLOAT_EQ(manager->soundOn, 0.7f);
    EXPECT_FLOAT_EQ(engine->volume, 0.7f);
}

// The saved 0.6 differs from both values set by hand, so a write by Start or by the explicit call
// would show.
TEST_F(MusicsManagerTest, SetSoundWithNoEffectSourcesChangesNothing) {
    manager->Sounds.clear();
    manager->soundOn = 0.3f;
    engine->volume = 0.9f;
    StartWithSavedSound(0.6f);
    manager->SetSound();
    EXPECT_FLOAT_EQ(manager->soundOn, 0.3f);
    EXPECT_FLOAT_EQ(engine->volume, 0.9f);
}

// --- What plays nothing ---------------------------------------------------

TEST_F(MusicsManagerTest, EffectKindMusicKindAndMissingClipsPlayNothing) {
    // Covers the kinds and clips that are ignored: one-shots of kind Effect or Music, null clips,
    // and a loop asked for on the Sound kind.
    StartWithSavedSound(1.0f);
    const rr::AudioClipPtr clip = TestClip("any");
    manager->PlayOneShot(clip, SourceAudio::Effect, 1.0f);
    manager->PlayOneShot(clip, SourceAudio::Music, 1.0f);
    manager->PlayOneShot(nullptr, SourceAudio::Coin, 1.0f);
    manager->PlayOneShot(nullptr, SourceAudio::Sound, 0.0f);
    manager->coin = nullptr;
    manager->PlayCoin();
    manager->PlayLoop(clip, SourceAudio::Sound, 0.0f);
    manager->PlayLoop(nullptr, SourceAudio::Music, 0.0f);
    EXPECT_FALSE(effects->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    // Still null, so neither ignored PlayLoop call touched the music source.
    EXPECT_EQ(music->clip, nullptr);
}

TEST_F(MusicsManagerTest, MissingSourcesPlayNothingAndDoNotFail) {
    // Start runs with the sources present; they are taken away afterwards, so the calls below meet
    // empty lists and an empty engine reference. The fixture's own pointers remain valid for the
    // checks.
    StartWithSavedSound(1.0f);
    manager->Sounds.clear();
    manager->Musics.clear();
    manager->carMove.Reset();
    manager->PlayCoin();
    manager->PlayLoop(TestClip("theme"), SourceAudio::Music, 0.0f);
    manager->PlaySounds(true);
    manager->PlayMusics(true);
    manager->PlayCarMove();
    manager->StopCarMove();
    manager->InitSound();
    EXPECT_FALSE(effects->IsPlaying());
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_FALSE(engine->IsPlaying());
}

TEST_F(MusicsManagerTest, PlayLoopGivesTheFirstMusicSourceTheClip) {
    StartWithSavedSound(1.0f);
    const rr::AudioClipPtr theme = TestClip("theme", 0.25);
    manager->PlayLoop(theme, SourceAudio::Music, 0.0f);
    EXPECT_EQ(music->clip, theme);
    // Eight times the clip's length. PlayLoop relies on the loop flag the fixture set on this
    // source.
    loop.RunSeconds(2.0);
    EXPECT_TRUE(music->IsPlaying()) << "looping is the source's own setting";
}

// The effect source must keep its state while the music is switched, and the other way round,
// which shows that each call touches its own list only. No frame runs in between, so the switches
// act at once.
TEST_F(MusicsManagerTest, PlaySoundsAndPlayMusicsStartAndStopEverySourceOfTheirList) {
    StartWithSavedSound(1.0f);
    music->clip = TestClip("theme");
    effects->clip = TestClip("ambience");
    effects->loop = true;
    manager->PlayMusics(true);
    EXPECT_TRUE(music->IsPlaying());
    EXPECT_FALSE(effects->IsPlaying());
    manager->PlaySounds(true);
    EXPECT_TRUE(effects->IsPlaying());
    manager->PlayMusics(false);
    EXPECT_FALSE(music->IsPlaying());
    EXPECT_TRUE(effects->IsPlaying());
    manager->PlaySounds(false);
    EXPECT_FALSE(effects->IsPlaying());
}

// --- The engine loop ------------------------------------------------------

TEST_F(MusicsManagerTest, EngineLoopRunsUntilTheLastCarLeavesThenWindsDownByPitch) {
    StartWithSavedSound(1.0f);
    // Starts the pitch at 0 so that the rise can be seen.
    engine->pitch = 0.0f;

    // Car A reaches the road: counted, then its road trigger starts the loop.
    manager->SetCarCount(true);
    manager->PlayCarMove();
    EXPECT_TRUE(engine->IsPlaying());
    loop.RunSeconds(0.5);
    // The rise slows towards its end: halfway through, 1 - 0.5 * 0.5 = 0.75, where a straight line
    // would give 0.5.
    EXPECT_NEAR(engine->pitch, 0.75f, 1e-4f) << "rising to 1 over a second";

    // Car B joins: nothing changes.
    manager->SetCarCount(true);
    // A second call while the loop sounds must not restart the rise. Started over from 0.75, the
    // pitch would be short of 1 after this half second.
    manager->PlayCarMove();
    loop.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(engine->pitch, 1.0f);
    EXPECT_EQ(manager->GetCarCount(), 2);

    // A passes the exit barrier: B is still driving.
    manager->SetCarCount(false);
    // The count has to drop before this call, because StopCarMove does nothing while cars remain.
    // With the two calls swapped, the last car would leave the loop running.
    manager->StopCarMove();
    loop.RunSeconds(3.0);
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_FLOAT_EQ(engine->pitch, 1.0f);

    // B passes: pitch falls to 0 over two seconds, then the loop stops.
    manager->SetCarCount(false);
    manager->StopCarMove();
    EXPECT_EQ(manager->GetCarCount(), 0);
    loop.RunSeconds(1.0);
    EXPECT_TRUE(engine->IsPlaying());
    // The fall is eased like the rise: halfway through its two seconds, 1 - 0.75 = 0.25.
    EXPECT_NEAR(engine->pitch, 0.25f, 1e-4f);
    // At 60 frames a second the fall takes 120 frames. This reaches frame 119 with the loop still
    // on, and the next frame stops it.
    loop.RunFrames(59);
    EXPECT_TRUE(engine->IsPlaying());
    loop.RunFrames(1);
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_FLOAT_EQ(engine->pitch, 0.0f);
}

TEST_F(MusicsManagerTest, ACarEnteringDuringTheWindDownDoesNotInterruptIt) {
    StartWithSavedSound(0.5f);
    manager->SetCarCount(true);
    manager->PlayCarMove();
    loop.RunSeconds(1.0);
    manager->SetCarCount(false);
    manager->StopCarMove();
    loop.RunSeconds(1.0);
    // Fatal, since the rest of the test makes sense only in the middle of a wind-down.
    ASSERT_NEAR(engine->pitch, 0.25f, 1e-4f);

    // A new car reaches the road while the loop is still sounding.
    manager->SetCarCount(true);
    // The source is still playing, so this call neither raises the pitch nor cancels the pending
    // stop.
    manager->PlayCarMove();
    loop.RunSeconds(0.5);
    EXPECT_LT(engine->pitch, 0.25f) << "still falling";
    loop.RunSeconds(0.5);
    // The wind-down stops the loop when it ends, even though a car has been counted since.
    EXPECT_FALSE(engine->IsPlaying());
    EXPECT_EQ(manager->GetCarCount(), 1);

    // Its next road-trigger entry starts the loop again, rising from 0.
    manager->PlayCarMove();
    // The loop is silent by now, so the same call starts it afresh, again at 0.5 * 0.8 = 0.4, and
    // from the pitch of 0 that the fall left.
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_FLOAT_EQ(engine->volume, 0.4f);
    loop.RunSeconds(0.5);
    EXPECT_NEAR(engine->pitch, 0.75f, 1e-4f);
}

TEST_F(MusicsManagerTest, StopCarMoveWithCarsLeftOrNothingPlayingDoesNothing) {
    StartWithSavedSound(1.0f);
    manager->StopCarMove(); // not playing: no tween to stop it later
    manager->SetCarCount(true);
    manager->PlayCarMove();
    loop.RunSeconds(1.0);
    manager->StopCarMove(); // one car is still on the road
    // Longer than the two-second wind-down, so a stop set going by either StopCarMove call would
    // have taken effect by now.
    loop.RunSeconds(3.0);
    EXPECT_TRUE(engine->IsPlaying());
    EXPECT_FLOAT_EQ(engine->pitch, 1.0f);
}

TEST_F(MusicsManagerTest, IncreaseSoundCancelsTheWindDown) {
    StartWithSavedSound(1.0f);
    // Starts the loop without counting a car; the count matters to StopCarMove, while this test
    // calls DecreaseSound and IncreaseSound directly.
    manager->PlayCarMove();
    loop.RunSeconds(1.0);
    manager->DecreaseSound();
    loop.RunSeconds(1.0);
    manager->IncreaseSound();
    // Outlasts both the second left of the old fall and the new rise, so a surviving stop would be
    // caught.
    loop.RunSeconds(3.0);
    EXPECT_TRUE(engine->IsPlaying()) << "the cancelled wind-down never stops it";
    EXPECT_FLOAT_EQ(engine->pitch, 1.0f);
}

TEST_F(MusicsManagerTest, InitSoundForgetsTheCarsAndCutsTheLoopAtOnce) {
    StartWithSavedSound(1.0f);
    manager->SetCarCount(true);
    manager->SetCarCount(true);
    manager->PlayCarMove();
    loop.RunSeconds(0.5);
    // Cuts in halfway through the rise. No frame runs before the checks, so the loop must end here
    // and not through a wind-down.
    manager->InitSound();
    EXPECT_EQ(manager->GetCarCount(), 0);
    EXPECT_FALSE(engine->IsPlaying());
}

// --- Life cycle -----------------------------------------------------------

TEST_F(MusicsManagerTest, InstanceIsTheLiveControllerUntilItIsDestroyed) {
    // No frame has run yet, so the instance is set when the component is added and does not wait
    // for Start.
    EXPECT_EQ(MusicsManager::instance, manager);
    EXPECT_EQ(manager->GetCarCount(), 0);
    loop.GetScene().Destroy(*manager);
    // Lets the removal finish before the static is read. The fixture's manager pointer must not be
    // used from here on.
    loop.RunFrames(1);
    EXPECT_EQ(MusicsManager::instance, nullptr);
}

} // namespace
