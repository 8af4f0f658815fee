#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/scene/Component.h"

#include <cstdint>
#include <vector>

namespace rr {

class AudioDevice;

// One sound a source is playing, as AudioSource::Voices() reports it.
struct AudioVoice {
    AudioClipPtr clip;
    float volumeScale = 1.0f; // the one-shot's scale; 1 for the source's own clip
    double position = 0.0;    // seconds into the clip, at pitch 1
    bool oneShot = false;
};

// Plays clips on an object: its own clip (Play, optionally looping) and any
// number of overlapping one-shots (PlayOneShot). Works the same with or
// without an open AudioDevice.
//
// Design note. Playback is tracked by the source's own clock, never by asking
// OpenAL: each voice's position advances by real (unscaled) seconds × pitch,
// so a sound does not slow down with the game's time scale, a pitch of 0
// holds it still, and a one-shot of length L at pitch p stops "playing" after
// L / p seconds, headless or not. The clock is brought up to date on every
// call and in Update, using the pitch in force since the last update; a field
// written directly takes effect at the next Update, or at once after
// Refresh(). Finished voices give their OpenAL source back to the device once
// OpenAL has drained it, so the clock never cuts off a tail.
// Main thread only; callable in any phase of the frame.
class AudioSource : public ComponentOf<AudioSource> {
public:
    AudioClipPtr clip;        // played by Play()
    float volume = 1.0f;      // 0 to 1
    float pitch = 1.0f;       // playback rate, 0 or more; 0 holds the sound still
    bool loop = false;        // the own clip repeats until Stop
    bool mute = false;        // gain 0, while the sound keeps running
    bool playOnAwake = false; // Play() each time the source becomes enabled and active

    AudioSource() = default;
    // Copies the set-up fields; what is playing is never copied.
    AudioSource(const AudioSource& other);
    AudioSource& operator=(const AudioSource&) = delete;
    ~AudioSource() override;

    // Starts clip from its beginning (restarts it if playing) and resumes a
    // paused source. Nothing with no clip. Refused, with a warning, while the
    // source is not active and enabled.
    void Play();
    // Stops the clip and every one-shot at once.
    void Stop();
    // Holds every voice where it is; UnPause resumes them.
    void Pause();
    void UnPause();
    // Plays oneShot once over whatever is playing, at gain volume × volumeScale,
    // without changing clip. A warning and nothing when oneShot is missing or
    // the source is not active and enabled; held until UnPause when paused.
    void PlayOneShot(const AudioClipPtr& oneShot, float volumeScale = 1.0f);

    // Some voice is sounding: not paused, and the looping clip or a voice that
    // has not reached its end.
    bool IsPlaying() const;
    bool IsPaused() const { return mPaused; }
    // Seconds into the own clip (0 when it is not playing).
    double PlaybackTime() const;
    // The voices not yet finished, own clip first, then one-shots oldest first.
    std::vector<AudioVoice> Voices() const;
    // The OpenAL gain of a voice with this scale: volume × volumeScale, 0 when muted.
    float Gain(float volumeScale = 1.0f) const;

    // Brings the clock up to now and applies the fields to OpenAL.
    void Refresh();

    void Update() override { Refresh(); }
    void OnEnable() override;
    void OnDisable() override;

private:
    struct Voice {
        AudioVoice state;
        std::uint32_t alSource = 0;
    };
    struct Drain {
        std::uint32_t alSource;
        AudioClipPtr clip; // keeps the buffer alive until OpenAL is done with it
        double deadline;   // released by then even if OpenAL still reports playing
    };

    bool CanPlay(const char* what) const;
    double ProjectedDelta() const;
    bool Finished(const Voice& voice, double position) const;
    // The device whose OpenAL names this source holds, or nullptr; forgets the
    // names when their device has closed.
    AudioDevice* Device();
    void StartVoice(Voice& voice, bool looping);
    void EndVoice(Voice& voice, bool drain);
    void ApplyAll();
    void ReapDrained();

    std::vector<Voice> mVoices; // own clip (if playing) first
    std::vector<Drain> mDrains;
    double mStamp = 0.0; // unscaled time the positions are correct at
    float mAppliedPitch = 1.0f;
    float mAppliedGain = 1.0f; // volume with mute, as last sent
    bool mAppliedLoop = false;
    bool mPaused = false;
    std::uint32_t mEpoch = 0; // of the device that lent the OpenAL names
};

} // namespace rr
