/*
 * Opens an OpenAL output and lends out its sources and buffers. The constructor decides whether to
 * open OpenAL at all, and OpenOpenAl tries the default device, then a silent one, then a loopback
 * one. Without a context the other methods still work: the volume is remembered, and sources and
 * buffers come back as 0, which stands for none. Sources are pooled and reused, while buffers are
 * cached per clip and deleted once the clip has died.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/base/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#endif
#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace rr {
namespace {

ALCdevice* AsDevice(void* device) {
    return static_cast<ALCdevice*>(device);
}
ALCcontext* AsContext(void* context) {
    return static_cast<ALCcontext*>(context);
}

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value != nullptr && *value != '\0';
}

// Whether anything could play sound here: a sound card, or a sound server's
// socket. Without one, OpenAL Soft would try ALSA, fail loudly on stderr and
// open nothing, and it reads its driver list only once, so the null backend
// has to be chosen before the first OpenAL call.
bool MayHaveAudioHardware() {
#if defined(__linux__)
    // Passing an error code makes a path that cannot be examined count as absent instead of
    // throwing.
    std::error_code error;
    if (std::filesystem::exists("/dev/snd", error) || EnvironmentSet("PULSE_SERVER")) {
        return true;
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr && *runtime != '\0') {
        const std::filesystem::path dir(runtime);
        return std::filesystem::exists(dir / "pulse" / "native", error) ||
               std::filesystem::exists(dir / "pipewire-0", error);
    }
    return false;
#else
    return true;
#endif
}

bool NullDriverChosen() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Only the exact text matches; a list such as "pulse,null" does not count, since another
    // driver may be picked from it.
    return drivers != nullptr && std::string_view(drivers) == "null";
}

// Whether OpenAL's default device could reach anyone's ears.
bool MayBeHeard() {
    // An explicit driver choice overrides the hardware probe: "null" means unheard and another
    // value means possibly heard.
    return EnvironmentSet("ALSOFT_DRIVERS") ? !NullDriverChosen() : MayHaveAudioHardware();
}

// The browser's OpenAL (over Web Audio) has no extension header and no
// loopback: its default device always opens.
#ifdef ALC_SOFT_loopback
constexpr int kLoopbackRate = 44100;

ALCdevice* OpenLoopback() {
    if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) {
        return nullptr;
    }
    // The loopback functions belong to an extension, so the entry point is looked up at run time
    // and may be missing.
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    return open != nullptr ? open(nullptr) : nullptr;
}

ALCcontext* CreateLoopbackContext(ALCdevice* device) {
    // Pairs of attribute and value, ended by a single 0.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                                 ALC_STEREO_SOFT,
                                 ALC_FORMAT_TYPE_SOFT,
                                 ALC_SHORT_SOFT,
                                 ALC_FREQUENCY,
                                 kLoopbackRate,
                                 0};
    return alcCreateContext(device, attributes);
}
#else
ALCdevice* OpenLoopback() {
    return nullptr;
}

ALCcontext* CreateLoopbackContext(ALCdevice*) {
    return nullptr;
}
#endif

} // namespace

// Each device takes a fresh epoch number, so a holder of a source can tell whether the device that
// lent it is still the one open.
AudioDevice::AudioDevice(Mode mode) : mEpoch(sNextEpoch++) {
    assert(sCurrent == nullptr &&
           "Only one AudioDevice may be open at a time; destroy the previous one first");
    sCurrent = this;
    if (mode == Mode::Headless) {
        return;
    }
    // Only Heard mode gives up early when nobody could hear; a mode other than these two goes on
    // to OpenAL even if the result is silent.
    if (mode == Mode::Heard && !MayBeHeard()) {
        // A silent OpenAL context costs megabytes and plays to no one.
        Log::Info("Audio: no audio hardware; the game runs without sound");
        return;
    }
    if (!OpenOpenAl()) {
        mOutput = AudioOutput::Headless;
        Log::Warning("Audio: OpenAL could not open any device, not even a silent one; the game runs without "
                     "sound");
    }
}

// Leaves mDevice and mContext untouched unless both the device and its context are ready, so the
// null check on mContext used elsewhere is enough to tell whether OpenAL runs.
bool AudioDevice::OpenOpenAl() {
    bool chooseNull = false;
    if (!EnvironmentSet("ALSOFT_DRIVERS") && !MayHaveAudioHardware()) {
        // Has to happen before alcOpenDevice below, because OpenAL Soft reads the variable when it
        // starts.
        setenv("ALSOFT_DRIVERS", "null", 1);
        chooseNull = true;
    }
    // Read after the variable may have been set above, so it covers both the user's choice and
    // this one.
    const bool nullDriver = NullDriverChosen();

    bool loopback = false;
    ALCdevice* device = alcOpenDevice(nullptr);
    bool silent = nullDriver;
    if (device == nullptr) {
        // "No Output" is the name of OpenAL Soft's null device, which plays in silence.
        device = alcOpenDevice("No Output");
        silent = true;
    }
    if (device == nullptr) {
        device = OpenLoopback();
        loopback = device != nullptr;
    }
    if (device == nullptr) {
        return false;
    }

    ALCcontext* context = nullptr;
    if (loopback) {
        context = CreateLoopbackContext(device);
    } else {
        context = alcCreateContext(device, nullptr);
    }
    // Either step may fail; the context, if there is one, must be destroyed before its device can
    // be closed.
    if (context == nullptr || alcMakeContextCurrent(context) != ALC_TRUE) {
        if (context != nullptr) {
            alcDestroyContext(context);
        }
        alcCloseDevice(device);
        return false;
    }
    mDevice = device;
    mContext = context;
    const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
    mName = name != nullptr ? name : "";
    mOutput = silent || loopback ? AudioOutput::Silent : AudioOutput::Speakers;
    if (mOutput == AudioOutput::Speakers) {
        Log::Info("Audio: OpenAL on '" + mName + "'");
    } else {
        Log::Info(std::string("Audio: no audio hardware; sounds play silently on OpenAL's ") +
                  (loopback ? "loopback device" : "null device") +
                  (chooseNull ? " (ALSOFT_DRIVERS=null)" : ""));
    }
    return true;
}

AudioDevice::~AudioDevice() {
    if (mContext != nullptr) {
        // Sources go before buffers, because OpenAL refuses to delete a buffer that is still
        // attached to a source. mSources also lists the ones now lying in the free list, so each
        // is deleted once.
        for (const std::uint32_t source : mSources) {
            alSourceStop(source);
            alSourcei(source, AL_BUFFER, 0);
        }
        if (!mSources.empty()) {
            alDeleteSources(static_cast<ALsizei>(mSources.size()), mSources.data());
        }
        for (const Buffer& buffer : mBuffers) {
            alDeleteBuffers(1, &buffer.name);
        }
        // A context must not be current when it is destroyed.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(AsContext(mContext));
        alcCloseDevice(AsDevice(mDevice));
    }
    sCurrent = nullptr;
}

void AudioDevice::SetMasterVolume(float volume) {
    // Out-of-range values are pulled in, so 1.5 becomes 1. The result is kept even when there is
    // no context to apply it to.
    mMasterVolume = std::clamp(volume, 0.0f, 1.0f);
    if (mContext != nullptr) {
        alListenerf(AL_GAIN, mMasterVolume);
    }
}

// Hands out a released source if there is one and makes a new one otherwise. A caller has to
// accept 0, which means no sound can be played.
std::uint32_t AudioDevice::AcquireSource() {
    if (mContext == nullptr) {
        return 0;
    }
    if (!mFreeSources.empty()) {
        const std::uint32_t source = mFreeSources.back();
        mFreeSources.pop_back();
        return source;
    }
    // Clears an older error, so the check below reports only on alGenSources.
    alGetError();
    ALuint source = 0;
    alGenSources(1, &source);
    if (alGetError() != AL_NO_ERROR) {
        // The flag limits the warning to one per device, since a busy scene could run out again
        // and again.
        if (!mOutOfSourcesLogged) {
            mOutOfSourcesLogged = true;
            Log::Warning("Audio: OpenAL ran out of sources at " + std::to_string(mSources.size()) +
                         "; further sounds keep their state but are not heard");
        }
        return 0;
    }
    // Every game sound is 2D: heard at full level wherever the listener is.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
    alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
    // mSources keeps a source for the device's whole life; mFreeSources holds just those not lent
    // out.
    mSources.push_back(source);
    return source;
}

void AudioDevice::ReleaseSource(std::uint32_t source) {
    if (mContext == nullptr || source == 0) {
        return;
    }
    assert(std::find(mSources.begin(), mSources.end(), source) != mSources.end() &&
           "ReleaseSource: the source was not lent by this device (check Epoch() before releasing)");
    alSourceStop(source);
    // Detaching lets the clip's buffer be deleted later, and the next borrower starts without an
    // old sound attached.
    alSourcei(source, AL_BUFFER, 0);
    mFreeSources.push_back(source);
}

void AudioDevice::FreeUnusedBuffers() {
    // A clip dies only after every source that played it let it go, and a
    // source detaches its buffer before letting go, so these are unattached.
    std::erase_if(mBuffers, [](const Buffer& buffer) {
        // The cache holds clips weakly, so a cached buffer does not keep its clip alive.
        if (!buffer.clip.expired()) {
            return false;
        }
        alDeleteBuffers(1, &buffer.name);
        return true;
    });
}

std::uint32_t AudioDevice::BufferFor(const AudioClipPtr& clip) {
    if (mContext == nullptr || clip == nullptr) {
        return 0;
    }
    // Must run before the search. Entries are matched by address, and a new clip may be allocated
    // where a dead one lay; with expired entries gone, a match belongs to the living clip.
    FreeUnusedBuffers();
    for (const Buffer& buffer : mBuffers) {
        if (buffer.key == clip.get()) {
            return buffer.name;
        }
    }
    alGetError();
    ALuint name = 0;
    alGenBuffers(1, &name);
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: no OpenAL buffer for clip '" + clip->Name() + "'");
        return 0;
    }
    const auto& samples = clip->Samples();
    // The size is in bytes: 44100 samples give 88200.
    alBufferData(name, AL_FORMAT_MONO16, samples.data(),
                 static_cast<ALsizei>(samples.size() * sizeof(std::int16_t)), clip->SampleRate());
    if (alGetError() != AL_NO_ERROR) {
        // The name was already generated, so it is given back; nothing is cached and a later call
        // tries again.
        alDeleteBuffers(1, &name);
        Log::Error("Audio: OpenAL refused the samples of clip '" + clip->Name() + "'");
        return 0;
    }
    mBuffers.push_back({clip.get(), clip, name});
    return name;
}

} // namespace rr
