#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace rr {

// A sound as 16-bit mono PCM samples at a sample rate. Immutable once made and
// shared between the sources that play it (AudioClipPtr); the device uploads
// it on first play and frees the upload once the last holder lets go.
class AudioClip {
public:
    // samples are signed 16-bit mono; sampleRate must be positive.
    AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate);

    const std::string& Name() const { return mName; }
    const std::vector<std::int16_t>& Samples() const { return mSamples; }
    int SampleRate() const { return mSampleRate; }
    // Seconds at pitch 1.
    double Length() const { return static_cast<double>(mSamples.size()) / mSampleRate; }

    // Writes a 16-bit mono WAV file (for listening to synthesised clips).
    // Returns false, with one log line naming the file, when it cannot be written.
    bool SaveWav(const std::filesystem::path& file) const;

private:
    std::string mName;
    std::vector<std::int16_t> mSamples;
    int mSampleRate;
};

// Clips are shared: a source's field, a controller's field and a playing
// voice may all hold the same one.
using AudioClipPtr = std::shared_ptr<const AudioClip>;

} // namespace rr
