#pragma once

#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// Where the game's sound goes.
enum class AudioOutput {
    Speakers, // an OpenAL playback device
    Silent,   // OpenAL on its null (or loopback) device: every call works, nothing is heard
    Headless, // no OpenAL at all: sources keep their state only
};

// The process's OpenAL device and context.
//
// Design note. Opening never fails: with no audio hardware the device falls
// back to OpenAL Soft's null backend (chosen before the library first starts,
// through ALSOFT_DRIVERS, since it reads that only once), then to its
// "No Output" device, then to a loopback device that is never rendered, and
// finally to no OpenAL at all; one log line says which. Sources never ask
// OpenAL whether they are playing: AudioSource keeps its own clock, so every
// output behaves the same. The device lends OpenAL sources from a pool and
// uploads each clip once, keyed by the clip and freed once no one holds the
// clip. Closing deletes everything it lent; a source notices through Epoch()
// that its OpenAL names are gone and carries on with its state only.
class AudioDevice {
public:
    enum class Mode {
        Auto,     // the default device, or a silent fallback when there is none
        Heard,    // the default device when anything could play sound, else nothing (the game's window)
        Headless, // open nothing: for tests and the headless game
    };

    // Opens the device and becomes Current(). Only one at a time.
    explicit AudioDevice(Mode mode = Mode::Auto);
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;
    // Stops and deletes every source and buffer it lent, closes OpenAL and
    // uninstalls itself.
    ~AudioDevice();

    // The open device, or nullptr (sources then keep their state only).
    static AudioDevice* Current() { return sCurrent; }

    AudioOutput Output() const { return mOutput; }
    // The OpenAL device name ("" when headless).
    const std::string& Name() const { return mName; }

    // Gain over every source (0 to 1), e.g. for a game sent to the background.
    void SetMasterVolume(float volume);
    float MasterVolume() const { return mMasterVolume; }

    // --- For AudioSource only -------------------------------------------
    // Changes every time a device opens, so names lent by a closed device are
    // recognised as gone.
    std::uint32_t Epoch() const { return mEpoch; }
    // An OpenAL source set up for 2D playback (no distance attenuation), or 0
    // when headless or out of sources (logged once per device).
    std::uint32_t AcquireSource();
    // Stops the source, detaches its buffer and returns it to the pool.
    void ReleaseSource(std::uint32_t source);
    // The OpenAL buffer holding clip, uploaded on first use; 0 when headless
    // or the upload failed (logged).
    std::uint32_t BufferFor(const AudioClipPtr& clip);

private:
    struct Buffer {
        const AudioClip* key;
        std::weak_ptr<const AudioClip> clip;
        std::uint32_t name;
    };

    bool OpenOpenAl();
    void FreeUnusedBuffers();

    inline static AudioDevice* sCurrent = nullptr;
    inline static std::uint32_t sNextEpoch = 1;

    AudioOutput mOutput = AudioOutput::Headless;
    std::string mName;
    std::uint32_t mEpoch;
    float mMasterVolume = 1.0f;
    void* mDevice = nullptr;             // ALCdevice
    void* mContext = nullptr;            // ALCcontext
    std::vector<std::uint32_t> mSources; // every source made, lent or free
    std::vector<std::uint32_t> mFreeSources;
    std::vector<Buffer> mBuffers;
    bool mOutOfSourcesLogged = false;
};

} // namespace rr
