/*
 * Keeps a list of voices whose positions advance by a clock, with OpenAL sources borrowed from
 * AudioDevice only to make them heard. Refresh is the hub: it adds the time since mStamp at the
 * pitch last applied, retires finished voices, then sends changed fields to OpenAL. Play, Stop,
 * Pause, UnPause and PlayOneShot call it before changing voices or the paused flag, so past time
 * is counted under the old state. The const queries project positions forward instead. A voice
 * with alSource 0 runs on the clock alone.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"
#include "engine/base/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/timing/Time.h"

#include <AL/al.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace rr {
namespace {

// Positions add up in double over many frames; a voice counts as finished
// within a microsecond of its end, so a clip of 0.5 s ends on frame 30 of 1/60 s.
constexpr double kEndTolerance = 1e-6;
// OpenAL may still be mixing a voice our clock has finished (it started a
// little after the frame's time stamp); it gets this long to drain.
constexpr double kDrainLimit = 0.5;

bool IsOwnClip(const AudioVoice& voice) {
    return !voice.oneShot;
}

} // namespace

// The voice and drain lists start empty: two components holding the same OpenAL name would both
// release it.
AudioSource::AudioSource(const AudioSource& other)
    : ComponentOf(other), clip(other.clip), volume(other.volume), pitch(other.pitch), loop(other.loop),
      mute(other.mute), playOnAwake(other.playOnAwake) {}

AudioSource::~AudioSource() {
    for (Voice& voice : mVoices) {
        EndVoice(voice, false);
    }
    // Device() drops drains lent by a closed device before the loop can release them.
    if (AudioDevice* device = Device()) {
        for (const Drain& drain : mDrains) {
            device->ReleaseSource(drain.alSource);
        }
    }
}

void AudioSource::OnEnable() {
    if (playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    Stop();
}

bool AudioSource::CanPlay(const char* what) const {
    if (IsActiveAndEnabled()) {
        return true;
    }
    Log::Warning(std::string("AudioSource on '") + GetGameObject().Path() + "': " + what +
                 " refused, the source is disabled or its object inactive");
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) {
        return;
    }
    // StartVoice reads the applied gain, pitch and loop, so the public fields must be taken over
    // first.
    Refresh();
    // With no clip this returns before anything is ended or resumed, so current voices and a pause
    // stay as they are.
    if (clip == nullptr) {
        return;
    }
    if (!mVoices.empty() && IsOwnClip(mVoices.front().state)) {
        EndVoice(mVoices.front(), false);
        mVoices.erase(mVoices.begin());
    }
    // Resumes the held one-shots. Clearing the flag before StartVoice also lets the new voice
    // start sounding.
    if (mPaused) {
        mPaused = false;
        for (const Voice& voice : mVoices) {
            if (voice.alSource != 0) {
                alSourcePlay(voice.alSource);
            }
        }
    }
    // The own clip goes to the front; Play and PlaybackTime look for it only there.
    mVoices.insert(mVoices.begin(), Voice{AudioVoice{clip, 1.0f, 0.0, false}, 0});
    StartVoice(mVoices.front(), mAppliedLoop);
}

void AudioSource::Stop() {
    Refresh();
    for (Voice& voice : mVoices) {
        EndVoice(voice, false);
    }
    mVoices.clear();
    if (AudioDevice* device = Device()) {
        // Refresh may just have moved finished voices here, so their tails are cut as well.
        for (const Drain& drain : mDrains) {
            device->ReleaseSource(drain.alSource);
        }
    }
    mDrains.clear();
    mPaused = false;
}

void AudioSource::Pause() {
    // Counts the time up to now; once mPaused is set, Refresh advances nothing.
    Refresh();
    mPaused = true;
    for (const Voice& voice : mVoices) {
        if (voice.alSource != 0) {
            alSourcePause(voice.alSource);
        }
    }
}

void AudioSource::UnPause() {
    // Runs while still paused, which moves mStamp to now without advancing. Otherwise a 10 s pause
    // would be added to the positions at the next update.
    Refresh();
    // alSourcePlay restarts a source that is already playing, so this must do nothing unless
    // paused.
    if (!mPaused) {
        return;
    }
    mPaused = false;
    for (const Voice& voice : mVoices) {
        if (voice.alSource != 0) {
            alSourcePlay(voice.alSource);
        }
    }
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShot, float volumeScale) {
    if (oneShot == nullptr) {
        Log::Warning("AudioSource on '" + GetGameObject().Path() + "': PlayOneShot with no clip");
        return;
    }
    if (!CanPlay("PlayOneShot")) {
        return;
    }
    Refresh();
    mVoices.push_back(Voice{AudioVoice{oneShot, volumeScale, 0.0, true}, 0});
    StartVoice(mVoices.back(), false);
}

// Time not yet folded into the positions, for const queries that cannot call Refresh. It is 0 if
// the clock reads earlier than mStamp.
double AudioSource::ProjectedDelta() const {
    return mPaused ? 0.0 : std::max(0.0, Time::UnscaledNow() - mStamp);
}

bool AudioSource::Finished(const Voice& voice, double position) const {
    const double length = voice.state.clip->Length();
    // Tested before looping: an empty looping clip would otherwise never finish, and its zero
    // length would reach fmod.
    if (length <= 0.0) {
        return true;
    }
    if (IsOwnClip(voice.state) && mAppliedLoop) {
        return false;
    }
    return position >= length - kEndTolerance;
}

bool AudioSource::IsPlaying() const {
    if (mPaused) {
        return false;
    }
    const double advance = ProjectedDelta() * mAppliedPitch;
    return std::any_of(mVoices.begin(), mVoices.end(),
                       [&](const Voice& voice) { return !Finished(voice, voice.state.position + advance); });
}

std::vector<AudioVoice> AudioSource::Voices() const {
    std::vector<AudioVoice> voices;
    const double advance = ProjectedDelta() * mAppliedPitch;
    for (const Voice& voice : mVoices) {
        AudioVoice state = voice.state;
        state.position += advance;
        if (Finished(voice, state.position)) {
            continue;
        }
        // 2.5 s into a looping 1 s clip is reported as 0.5 s.
        if (IsOwnClip(state) && mAppliedLoop) {
            state.position = std::fmod(state.position, state.clip->Length());
        }
        voices.push_back(std::move(state));
    }
    return voices;
}

double AudioSource::PlaybackTime() const {
    const std::vector<AudioVoice> voices = Voices();
    return !voices.empty() && IsOwnClip(voices.front()) ? voices.front().position : 0.0;
}

float AudioSource::Gain(float volumeScale) const {
    return mute ? 0.0f : std::clamp(volume, 0.0f, 1.0f) * volumeScale;
}

void AudioSource::Refresh() {
    Device();
    const double now = Time::UnscaledNow();
    // Uses the applied pitch, not the field: 0.1 s at an applied pitch of 2 moves 0.2 s, even if
    // pitch has since been set to 1.
    const double advance = (mPaused ? 0.0 : std::max(0.0, now - mStamp)) * mAppliedPitch;
    mStamp = now;
    for (std::size_t i = 0; i < mVoices.size();) {
        Voice& voice = mVoices[i];
        voice.state.position += advance;
        if (Finished(voice, voice.state.position)) {
            EndVoice(voice, true);
            mVoices.erase(mVoices.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        if (IsOwnClip(voice.state) && mAppliedLoop) {
            voice.state.position = std::fmod(voice.state.position, voice.state.clip->Length());
        }
        ++i;
    }
    // Comes after the advance, so clearing loop takes effect from the wrapped position and the
    // current pass plays to its end.
    ApplyAll();
    ReapDrained();
}

// Epoch 0 stands for no device, as real epochs start at 1. A new device may reuse the same
// numbers, so old names must be dropped before use. The voices keep their positions but are not
// started again on the new device.
AudioDevice* AudioSource::Device() {
    AudioDevice* device = AudioDevice::Current();
    const std::uint32_t epoch = device != nullptr ? device->Epoch() : 0;
    if (epoch != mEpoch) {
        // The device that lent our names has closed and deleted them.
        for (Voice& voice : mVoices) {
            voice.alSource = 0;
        }
        mDrains.clear();
        mEpoch = epoch;
    }
    return device;
}

void AudioSource::StartVoice(Voice& voice, bool looping) {
    AudioDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    const std::uint32_t source = device->AcquireSource();
    if (source == 0) {
        return;
    }
    const std::uint32_t buffer = device->BufferFor(voice.state.clip);
    if (buffer == 0) {
        // Gives the source back, or the pool would lose it; the voice carries on without one.
        device->ReleaseSource(source);
        return;
    }
    alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
    alSourcef(source, AL_GAIN, mAppliedGain * voice.state.volumeScale);
    alSourcef(source, AL_PITCH, mAppliedPitch);
    alSourcei(source, AL_LOOPING, looping ? AL_TRUE : AL_FALSE);
    // While paused the source is set up but not started; UnPause or Play starts it.
    if (!mPaused) {
        alSourcePlay(source);
    }
    voice.alSource = source;
}

void AudioSource::EndVoice(Voice& voice, bool drain) {
    if (voice.alSource == 0) {
        return;
    }
    AudioDevice* device = Device();
    // Device() may have just zeroed this voice's name, which works because voice refers to an
    // element of mVoices.
    if (device == nullptr || voice.alSource == 0) {
        return; // the names died with their device
    }
    // Stays AL_STOPPED unless a drain is wanted on speakers, so in other cases the source is
    // released at once.
    ALint state = AL_STOPPED;
    if (drain && device->Output() == AudioOutput::Speakers) {
        alGetSourcei(voice.alSource, AL_SOURCE_STATE, &state);
    }
    if (state == AL_PLAYING) {
        // A source left looping would play on until the drain deadline.
        alSourcei(voice.alSource, AL_LOOPING, AL_FALSE);
        mDrains.push_back(Drain{voice.alSource, voice.state.clip, mStamp + kDrainLimit});
    } else {
        device->ReleaseSource(voice.alSource);
    }
    voice.alSource = 0;
}

void AudioSource::ApplyAll() {
    const float newPitch = std::max(pitch, 0.0f);
    const float newGain = Gain(1.0f);
    const bool pitchChanged = newPitch != mAppliedPitch;
    const bool gainChanged = newGain != mAppliedGain;
    const bool loopChanged = loop != mAppliedLoop;
    // Stored even when no voice exists, because StartVoice reads these values later.
    mAppliedPitch = newPitch;
    mAppliedGain = newGain;
    mAppliedLoop = loop;
    if (!pitchChanged && !gainChanged && !loopChanged) {
        return;
    }
    for (const Voice& voice : mVoices) {
        if (voice.alSource == 0) {
            continue;
        }
        if (pitchChanged) {
            alSourcef(voice.alSource, AL_PITCH, mAppliedPitch);
        }
        if (gainChanged) {
            // The applied gain leaves out the voice's own scale: volume 0.5 with scale 0.4 sends
            // 0.2.
            alSourcef(voice.alSource, AL_GAIN, mAppliedGain * voice.state.volumeScale);
        }
        if (loopChanged && IsOwnClip(voice.state)) {
            alSourcei(voice.alSource, AL_LOOPING, mAppliedLoop ? AL_TRUE : AL_FALSE);
        }
    }
}

void AudioSource::ReapDrained() {
    if (mDrains.empty()) {
        return;
    }
    AudioDevice* device = Device();
    if (device == nullptr) {
        return;
    }
    // A drain begun at 10.0 s is released once OpenAL stops playing it, or at the first Refresh
    // from 10.5 s on.
    std::erase_if(mDrains, [&](const Drain& drain) {
        ALint state = AL_STOPPED;
        alGetSourcei(drain.alSource, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING && mStamp < drain.deadline) {
            return false;
        }
        device->ReleaseSource(drain.alSource);
        return true;
    });
}

} // namespace rr
