/*
 * Writes a clip of 441 samples to disk as a WAV file, reads it back as raw bytes and checks the
 * header fields and the first sample by their byte offsets.
 */
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace rr {
namespace {

TEST(AudioClipTest, SavesA16BitMonoWave) {
    std::vector<std::int16_t> samples(441);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // A sawtooth from -15000 (i = 0) to 14700 (i = 99), inside the 16-bit range. Starting
        // below zero makes the first sample test the sign as well.
        samples[i] = static_cast<std::int16_t>(300 * static_cast<int>(i % 100) - 15000);
    }
    const auto click = std::make_shared<const AudioClip>("click", std::move(samples), 44100);
    const std::filesystem::path file =
        std::filesystem::temp_directory_path() / ("rr-click-" + std::to_string(::getpid()) + ".wav");
    ASSERT_TRUE(click->SaveWav(file));
    std::ifstream in(file, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::filesystem::remove(file);
    // A 44-byte header plus two bytes per sample: 44 + 882 = 926. The assert also guards the fixed
    // offsets read below.
    ASSERT_EQ(bytes.size(), 44 + click->Samples().size() * 2);
    // Reads little-endian whatever the host's byte order.
    const auto u32 = [&](std::size_t at) {
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u32(24), 44100u);
    EXPECT_EQ(bytes[22], 1);  // mono
    EXPECT_EQ(bytes[34], 16); // bits
    EXPECT_EQ(u32(40), click->Samples().size() * 2);
    const auto first = static_cast<std::int16_t>(bytes[44] | bytes[45] << 8);
    EXPECT_EQ(first, click->Samples()[0]);
}

} // namespace
} // namespace rr
