/*
 * Drives AudioSource through a FrameLoop and checks its playback clock, voices, gain, pausing,
 * tweens and cloning. The parameterised fixture repeats its tests with no device, a headless one
 * and OpenAL, because the clock has to give the same answers in all three. Time advances only when
 * a test runs frames, so expected lengths are exact frame counts at 60 per second. Two further
 * groups of tests cover a device that closes while its source plays and a burst of 400 overlapping
 * sounds.
 */
#include "engine/audio/AudioSource.h"

#include "engine/app/FrameLoop.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioTweens.h"
#include "engine/base/Log.h"
#include "engine/timing/Time.h"
#include "engine/tween/Tweens.h"

#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace rr {
namespace {

// A silent clip of the given length; its samples never matter to the clock.
AudioClipPtr Clip(double seconds, std::string name = "clip") {
    // A low rate keeps the clips small: 0.5 s is 500 samples.
    constexpr int kRate = 1000;
    return std::make_shared<const AudioClip>(
        std::move(name), std::vector<std::int16_t>(static_cast<std::size_t>(seconds * kRate)), kRate);
}

// Which device is open while the source plays: none at all, one opened
// headless, or OpenAL for real (its null device on a machine without sound).
enum class DeviceKind { None, Headless, OpenAl };

// Gives the test instances readable suffixes. GoogleTest requires these to be unique and made of
// letters, digits or underscores.
std::string KindName(const ::testing::TestParamInfo<DeviceKind>& info) {
    switch (info.param) {
    case DeviceKind::None:
        return "NoDevice";
    case DeviceKind::Headless:
        return "Headless";
    case DeviceKind::OpenAl:
        return "OpenAl";
    }
    return "Unknown";
}

// A frame loop with one source on an object, stepped in headless frames of
// 1/60 s. The clock must behave the same whatever the device.
class AudioSourceTest : public ::testing::TestWithParam<DeviceKind> {
protected:
    // The device opens before the source exists. For DeviceKind::None the optional stays empty, so
    // the source runs with no device at all.
    void SetUp() override {
        if (GetParam() == DeviceKind::Headless) {
            device.emplace(AudioDevice::Mode::Headless);
        } else if (GetParam() == DeviceKind::OpenAl) {
            device.emplace(AudioDevice::Mode::Auto);
        }
        object = &loop.GetScene().CreateGameObject("Speaker");
        source = &object->AddComponent<AudioSource>();
    }
    // The time scale is global and one test sets it to 0; without this reset it would carry over
    // into later tests.
    void TearDown() override { Time::SetTimeScale(1.0f); }

    // Frames until the source stops playing (limit if it never does).
    int FramesUntilSilent(int limit = 1000) {
        for (int frame = 1; frame <= limit; ++frame) {
            // One frame at a time, so the returned number is the frame in which the sound ended. A
            // sound that never ends returns limit, which the exact comparisons then report.
            loop.RunFrames(1);
            if (!source->IsPlaying()) {
                return frame;
            }
        }
        return limit;
    }

    // Declared before the loop: the scene's sources close before the device.
    std::optional<AudioDevice> device;
    // Members are destroyed in reverse order, so the loop with its scene goes before the device.
    // Moving this line above the device would turn that round.
    FrameLoop loop;
    // This and source below are borrowed: the objects live in the loop's scene.
    GameObject* object = nullptr;
    AudioSource* source = nullptr;
};

INSTANTIATE_TEST_SUITE_P(Devices, AudioSourceTest,
                         ::testing::Values(DeviceKind::None, DeviceKind::Headless, DeviceKind::OpenAl),
                         KindName);

TEST_P(AudioSourceTest, OneShotPlaysForItsLengthOverPitch) {
    struct Case {
        double length;
        float pitch;
        int frames; // 60 per second
    };
    // Frames = length / pitch * 60. For example 1.0 / 1.5 * 60 = 40, and half pitch doubles 30
    // frames to 60.
    const Case cases[] = {{0.5, 1.0f, 30}, {0.5, 2.0f, 15}, {0.5, 0.5f, 60}, {1.0, 1.5f, 40}};
    for (const Case& c : cases) {
        SCOPED_TRACE("length " + std::to_string(c.length) + " pitch " + std::to_string(c.pitch));
        source->pitch = c.pitch;
        source->PlayOneShot(Clip(c.length));
        EXPECT_TRUE(source->IsPlaying());
        EXPECT_EQ(FramesUntilSilent(), c.frames);
        // A finished one-shot leaves the voice list, so each case starts with an empty source.
        EXPECT_TRUE(source->Voices().empty());
    }
}

TEST_P(AudioSourceTest, OneShotsOverlapAndDoNotReplaceTheClip) {
    const AudioClipPtr own = Clip(2.0, "own");
    source->clip = own;
    source->Play();
    // Six frames are 0.1 s, the position expected of the own clip below; the one-shots start only
    // after that.
    loop.RunFrames(6);
    source->PlayOneShot(Clip(0.2, "short"), 0.5f);
    source->PlayOneShot(Clip(0.5, "long"), 0.25f);

    std::vector<AudioVoice> voices = source->Voices();
    // The source's own clip comes first, followed by the one-shots in the order they were started.
    ASSERT_EQ(voices.size(), 3u);
    EXPECT_EQ(voices[0].clip, own);
    EXPECT_FALSE(voices[0].oneShot);
    EXPECT_NEAR(voices[0].position, 0.1, 1e-9);
    EXPECT_EQ(voices[1].clip->Name(), "short");
    EXPECT_FLOAT_EQ(voices[1].volumeScale, 0.5f);
    EXPECT_EQ(voices[2].clip->Name(), "long");
    EXPECT_EQ(source->clip, own);

    loop.RunFrames(12); // 0.2 s: the short one is done
    // Voices() was stored as a copy, so it has to be fetched again. With the short sound gone, the
    // long one moves from index 2 to 1.
    voices = source->Voices();
    ASSERT_EQ(voices.size(), 2u);
    EXPECT_EQ(voices[1].clip->Name(), "long");

    // Stop ends the remaining one-shot along with the source's own clip.
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->Voices().empty());
}

TEST_P(AudioSourceTest, LoopingClipRunsUntilStoppedAndWraps) {
    source->clip = Clip(0.5);
    source->loop = true;
    source->Play();
    loop.RunSeconds(10.2);
    EXPECT_TRUE(source->IsPlaying());
    // 10.2 s is twenty passes of 0.5 s plus 0.2 s. PlaybackTime gives the position inside the
    // current pass, not the total.
    EXPECT_NEAR(source->PlaybackTime(), 0.2, 1e-6);

    // Turning the loop off lets the pass in progress finish: 0.3 s to go.
    source->loop = false;
    // 0.5 - 0.2 = 0.3 s, which is 18 frames. The flag is read while playing, so no new Play is
    // needed.
    EXPECT_EQ(FramesUntilSilent(), 18);
    source->loop = true;

    source->Play();
    loop.RunSeconds(1.0);
    source->Stop();
    EXPECT_FALSE(source->IsPlaying());
    // Stop rewinds: the position is exactly 0, not the place where the sound was cut.
    EXPECT_EQ(source->PlaybackTime(), 0.0);
}

TEST_P(AudioSourceTest, PlayRestartsTheClipAndPlayWithoutClipDoesNothing) {
    // No clip is set yet, so Play must leave the source silent rather than fail.
    source->Play();
    EXPECT_FALSE(source->IsPlaying());

    source->clip = Clip(1.0);
    source->Play();
    loop.RunSeconds(0.5);
    source->Play();
    EXPECT_EQ(source->PlaybackTime(), 0.0);
    // A full second again. Had the second Play merely continued, 30 frames would be left.
    EXPECT_EQ(FramesUntilSilent(), 60);
}

TEST_P(AudioSourceTest, PitchTweenMovesPitchAndTheClockIntegratesIt) {
    source->clip = Clip(10.0);
    source->Play();
    AudioTweens::Pitch(*source, 0.0f, 1.0f).SetEase(Ease::Linear);
    loop.RunSeconds(0.5);
    // Halfway through a linear fall from 1 to 0.
    EXPECT_NEAR(source->pitch, 0.5f, 1e-5f);
    loop.RunSeconds(0.5);
    EXPECT_FLOAT_EQ(source->pitch, 0.0f);
    // The area under a pitch falling from 1 to 0 over one second, within a
    // frame's worth (each frame plays at the pitch its previous frame set).
    const double travelled = source->PlaybackTime();
    EXPECT_NEAR(travelled, 0.5, 1.0 / 60.0);

    // Pitch 0 holds the sound still: still playing, going nowhere.
    loop.RunSeconds(3.0);
    EXPECT_TRUE(source->IsPlaying());
    // Exact equality: at pitch 0 nothing at all may be added to the position, however many frames
    // pass.
    EXPECT_DOUBLE_EQ(source->PlaybackTime(), travelled);
}

TEST_P(AudioSourceTest, KillingTheSourcesTweensStopsThePitchWhereItIs) {
    source->clip = Clip(10.0);
    source->Play();
    bool completed = false;
    // A linear rise from the default pitch of 1 to 3 passes 2 at half time, which is where the
    // kill below catches it.
    AudioTweens::Pitch(*source, 3.0f, 1.0f).SetEase(Ease::Linear).OnComplete([&] { completed = true; });
    loop.RunSeconds(0.5);
    // The source itself is the tween's target, so it can be killed without keeping a handle. The
    // result is the number of tweens killed.
    EXPECT_EQ(Tweens::Kill(TweenTarget(*source)), 1);
    const float held = source->pitch;
    EXPECT_NEAR(held, 2.0f, 1e-4f);
    loop.RunSeconds(1.0);
    EXPECT_FLOAT_EQ(source->pitch, held);
    // Killing a tween is not finishing it: the callback stays uncalled and the pitch does not jump
    // to its end value.
    EXPECT_FALSE(completed);
}

TEST_P(AudioSourceTest, PitchTweenStartsFromThePitchAtItsFirstUpdate) {
    source->pitch = 0.25f;
    AudioTweens::Pitch(*source, 1.0f, 1.0f).SetEase(Ease::Linear);
    loop.RunSeconds(0.5);
    // Half of the way from 0.25 to 1.0: 0.25 + 0.375 = 0.625. A tween that assumed a start of 1
    // would not move at all.
    EXPECT_NEAR(source->pitch, 0.625f, 1e-4f);
}

TEST_P(AudioSourceTest, MuteSilencesTheGainButNotTheClock) {
    source->volume = 0.8f;
    // Gain is the source's volume times the sound's own scale: 0.8 * 0.5 = 0.4.
    EXPECT_FLOAT_EQ(source->Gain(0.5f), 0.4f);
    source->mute = true;
    EXPECT_FLOAT_EQ(source->Gain(0.5f), 0.0f);
    source->PlayOneShot(Clip(0.5), 0.5f);
    EXPECT_TRUE(source->IsPlaying());
    // A muted sound still takes its full 30 frames, so unmuting midway would come in at the right
    // place.
    EXPECT_EQ(FramesUntilSilent(), 30);
    source->mute = false;
    EXPECT_FLOAT_EQ(source->Gain(0.5f), 0.4f);
}

TEST_P(AudioSourceTest, VolumeIsClampedToOneInTheGain) {
    source->volume = 3.0f;
    // The volume is clamped before the scale is applied: 3.0 counts as 1.0, giving 0.5. Clamping
    // the product 1.5 instead would give 1.0.
    EXPECT_FLOAT_EQ(source->Gain(0.5f), 0.5f);
    source->volume = -1.0f;
    EXPECT_FLOAT_EQ(source->Gain(1.0f), 0.0f);
}

TEST_P(AudioSourceTest, PausedTimeDoesNotCount) {
    source->clip = Clip(1.0);
    source->Play();
    source->PlayOneShot(Clip(0.5));
    loop.RunSeconds(0.25);
    source->Pause();
    // A paused source reports itself as not playing, so code that waits for a sound to end must
    // look at IsPaused too.
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(source->IsPaused());
    loop.RunSeconds(5.0);
    source->UnPause();
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_NEAR(source->PlaybackTime(), 0.25, 1e-6);
    // The one-shot has 0.25 s left and the clip 0.75 s. The source plays until the last voice
    // ends, so the answer is 45 frames, not 15.
    EXPECT_EQ(FramesUntilSilent(), 45);
}

TEST_P(AudioSourceTest, SoundIgnoresTheGameTimeScale) {
    // A scale of 0 freezes game time; the sound must still end after its 30 real frames.
    Time::SetTimeScale(0.0f);
    source->PlayOneShot(Clip(0.5));
    EXPECT_EQ(FramesUntilSilent(), 30);
}

TEST_P(AudioSourceTest, InactiveSourceRefusesToPlayAndDeactivationStops) {
    source->clip = Clip(1.0);
    source->Play();
    // Deactivating the object stops the sound as Stop does.
    object->SetActive(false);
    EXPECT_FALSE(source->IsPlaying());

    // Capturing starts after the deactivation, so the two lines counted below are the two refused
    // calls, one warning each.
    LogCapture log;
    source->Play();
    source->PlayOneShot(Clip(1.0));
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(log.Contains("Speaker")) << "the warning names the object";
    EXPECT_EQ(log.Lines().size(), 2u);
}

TEST_P(AudioSourceTest, PlayOnAwakePlaysEachTimeTheSourceIsEnabled) {
    GameObject& other = loop.GetScene().CreateGameObject("Music");
    // Inactive before the component is added, which leaves time to set clip and playOnAwake before
    // the source is first enabled.
    other.SetActive(false);
    AudioSource& music = other.AddComponent<AudioSource>();
    music.clip = Clip(1.0);
    music.playOnAwake = true;
    EXPECT_FALSE(music.IsPlaying());
    other.SetActive(true);
    EXPECT_TRUE(music.IsPlaying());
    // Switching the component off and on, with its object still active, stops and restarts the
    // sound just as the object's own activation does.
    music.SetEnabled(false);
    EXPECT_FALSE(music.IsPlaying());
    music.SetEnabled(true);
    EXPECT_TRUE(music.IsPlaying());
}

TEST_P(AudioSourceTest, OneShotWithoutClipWarnsAndPlaysNothing) {
    LogCapture log;
    // A null clip is tolerated: one warning and no voice. Play without a clip is covered
    // separately.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_EQ(log.Lines().size(), 1u);
}

TEST_P(AudioSourceTest, CloneCopiesSetUpButNotPlayback) {
    source->clip = Clip(1.0);
    source->volume = 0.3f;
    source->pitch = 1.2f;
    source->loop = true;
    source->mute = true;
    source->playOnAwake = true;
    source->Play();

    const std::unique_ptr<Component> copy = source->Clone();
    // Clone hands back the base type. The cast is sound because the object cloned is an
    // AudioSource.
    const auto& clone = static_cast<const AudioSource&>(*copy);
    EXPECT_EQ(clone.clip, source->clip);
    EXPECT_FLOAT_EQ(clone.volume, 0.3f);
    EXPECT_FLOAT_EQ(clone.pitch, 1.2f);
    EXPECT_TRUE(clone.loop);
    EXPECT_TRUE(clone.mute);
    EXPECT_TRUE(clone.playOnAwake);
    // The original is playing and playOnAwake is copied, yet the copy stays silent.
    EXPECT_FALSE(clone.IsPlaying());
}

TEST(AudioSourceDeviceTest, SourcesOutliveTheirDeviceWithTheirStateIntact) {
    // Held in an optional so that the device can be closed and another opened while loop and
    // source live on.
    std::optional<AudioDevice> device(std::in_place, AudioDevice::Mode::Auto);
    FrameLoop loop;
    AudioSource& source = loop.GetScene().CreateGameObject("Speaker").AddComponent<AudioSource>();
    source.clip = Clip(1.0);
    source.loop = true;
    source.Play();
    source.PlayOneShot(Clip(0.5));
    loop.RunSeconds(0.25);
    // Both sounds are playing at this moment. From here the source must neither touch the closed
    // device nor lose its place.
    device.reset();
    loop.RunSeconds(0.5);
    EXPECT_TRUE(source.IsPlaying());
    // After 0.75 s in all, the 0.5 s one-shot has ended on the bare clock and the looping clip
    // remains.
    EXPECT_EQ(source.Voices().size(), 1u);
    // A device opened later serves new sounds; the old names are not reused.
    device.emplace(AudioDevice::Mode::Auto);
    source.PlayOneShot(Clip(0.5));
    loop.RunSeconds(0.2);
    // Stops a mix of sounds: the loop begun under the first device and the one-shot begun under
    // the second.
    source.Stop();
    EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourcePoolTest, MoreOverlappingOneShotsThanOpenAlHasSourcesStillKeepTime) {
    // Declared before the loop, so the sources close first.
    AudioDevice device(AudioDevice::Mode::Auto);
    FrameLoop loop;
    AudioSource& source = loop.GetScene().CreateGameObject("Crowd").AddComponent<AudioSource>();
    const AudioClipPtr clip = Clip(0.5);
    LogCapture log;
    // Meant to exceed the sources OpenAL can lend. Sounds that get none still become voices and
    // keep time, hence the 400 expected below.
    for (int i = 0; i < 400; ++i) {
        source.PlayOneShot(clip);
    }
    EXPECT_EQ(source.Voices().size(), 400u);
    if (device.Output() != AudioOutput::Headless) {
        EXPECT_LE(log.Lines().size(), 1u) << "running out of OpenAL sources is said once";
    }
    // All 400 started together and last 0.5 s, so 30 frames end them all.
    loop.RunSeconds(0.5);
    EXPECT_FALSE(source.IsPlaying());
    // The pool is whole again: the next burst plays on OpenAL without a word.
    LogCapture again;
    for (int i = 0; i < 100; ++i) {
        source.PlayOneShot(clip);
    }
    EXPECT_TRUE(again.Lines().empty());
}

} // namespace
} // namespace rr
