/*
 * Holds a named block of 16-bit mono samples and can write it out as a WAV file. SaveWav writes
 * the header field by field and then the samples, using two helpers that fix the byte order
 * whatever the machine's own order is.
 */
#include "engine/audio/AudioClip.h"

#include "engine/base/Log.h"

#include <cassert>
#include <fstream>
#include <utility>

namespace rr {
namespace {

// Writes the low byte first, as WAV requires: 44100 is 0xAC44 and comes out as 44 AC 00 00.
void PutU32(std::ofstream& out, std::uint32_t value) {
    const char bytes[4] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF),
                           static_cast<char>((value >> 16) & 0xFF), static_cast<char>((value >> 24) & 0xFF)};
    out.write(bytes, 4);
}

void PutU16(std::ofstream& out, std::uint16_t value) {
    const char bytes[2] = {static_cast<char>(value & 0xFF), static_cast<char>((value >> 8) & 0xFF)};
    out.write(bytes, 2);
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<std::int16_t> samples, int sampleRate)
    : mName(std::move(name)), mSamples(std::move(samples)), mSampleRate(sampleRate) {
    assert(sampleRate > 0 && "AudioClip needs a positive sample rate (44100 is usual)");
}

bool AudioClip::SaveWav(const std::filesystem::path& file) const {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out) {
        Log::Error("AudioClip '" + mName + "': cannot write " + file.string());
        return false;
    }
    const auto dataBytes = static_cast<std::uint32_t>(mSamples.size() * sizeof(std::int16_t));
    out.write("RIFF", 4);
    // The RIFF size counts everything after this field: 4 bytes for WAVE, 24 for the fmt chunk
    // with its header and 8 for the data header, plus the samples. One second at 44100 Hz has
    // 88200 data bytes, so 88236 is written.
    PutU32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    PutU32(out, 16);                                          // fmt chunk size
    PutU16(out, 1);                                           // PCM
    PutU16(out, 1);                                           // mono
    PutU32(out, static_cast<std::uint32_t>(mSampleRate));     // frames per second
    PutU32(out, static_cast<std::uint32_t>(mSampleRate) * 2); // bytes per second
    PutU16(out, 2);                                           // bytes per frame
    PutU16(out, 16);                                          // bits per sample
    out.write("data", 4);
    PutU32(out, dataBytes);
    for (const std::int16_t sample : mSamples) {
        // The cast keeps the bit pattern of negative samples: -1 becomes 0xFFFF.
        PutU16(out, static_cast<std::uint16_t>(sample));
    }
    if (!out) {
        Log::Error("AudioClip '" + mName + "': writing " + file.string() + " failed");
        return false;
    }
    return true;
}

} // namespace rr
