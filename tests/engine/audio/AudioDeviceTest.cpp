/*
 * Opens audio devices in their three modes and checks what each reports, lends and logs. A
 * LogCapture is declared before the device it watches, so it also sees what opening and closing
 * say. Inner scopes close a device part way through a test, so the state left behind, such as
 * Current() or the next epoch, can be checked.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/base/Log.h"

#include <cstdlib>
#include <gtest/gtest.h>
#include <string>

namespace rr {
namespace {

TEST(AudioDeviceTest, OpensSomeOpenAlDeviceAndSaysWhichInOneLine) {
    LogCapture log;
    {
        AudioDevice device;
        EXPECT_EQ(AudioDevice::Current(), &device);
        // With or without a sound card OpenAL opens: a real device, or its
        // null device on a machine like a CI runner.
        EXPECT_NE(device.Output(), AudioOutput::Headless);
        EXPECT_FALSE(device.Name().empty());
        // Source and buffer names are non-zero when OpenAL is behind them; 0 stands for nothing
        // lent, as the headless test expects.
        EXPECT_NE(device.AcquireSource(), 0u);
    }
    // Closing the device must clear the pointer, or later callers would reach a destroyed object.
    EXPECT_EQ(AudioDevice::Current(), nullptr);
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("Audio: "));
}

TEST(AudioDeviceTest, HeadlessOpensNothingAndLendsNothing) {
    LogCapture log;
    AudioDevice device(AudioDevice::Mode::Headless);
    EXPECT_EQ(device.Output(), AudioOutput::Headless);
    EXPECT_EQ(device.AcquireSource(), 0u);
    const AudioClipPtr clip = std::make_shared<const AudioClip>("c", std::vector<std::int16_t>(10), 1000);
    // Even a valid clip gets no buffer when headless, so callers have to accept 0.
    EXPECT_EQ(device.BufferFor(clip), 0u);
    EXPECT_TRUE(log.Lines().empty());
}

// OpenAL reads its driver list once per process, so Auto here may open
// whatever the variable said before; Heard must look at it on every opening.
TEST(AudioDeviceTest, HeardOpensNothingWhereOnlyTheNullDriverWouldPlay) {
    const char* before = std::getenv("ALSOFT_DRIVERS");
    // Copied before setenv, which may invalidate the text getenv pointed to. Afterwards `before`
    // serves only as a null check.
    const std::string saved = before != nullptr ? before : "";
    setenv("ALSOFT_DRIVERS", "null", 1);
    LogCapture log;
    {
        AudioDevice device(AudioDevice::Mode::Heard);
        EXPECT_EQ(device.Output(), AudioOutput::Headless);
        EXPECT_EQ(device.AcquireSource(), 0u);
    }
    if (before != nullptr) {
        setenv("ALSOFT_DRIVERS", saved.c_str(), 1);
    } else {
        // An unset variable is unset again, since an empty value is not the same as none.
        unsetenv("ALSOFT_DRIVERS");
    }
    // Falling back to headless is reported once here, while headless on request stays silent.
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(log.Contains("without sound"));
}

TEST(AudioDeviceTest, EachOpeningHasItsOwnEpoch) {
    std::uint32_t first = 0;
    {
        AudioDevice device(AudioDevice::Mode::Headless);
        first = device.Epoch();
    }
    // The first device is already closed, so a difference shows that epochs are not reused after
    // closing.
    AudioDevice device(AudioDevice::Mode::Headless);
    EXPECT_NE(device.Epoch(), first);
}

TEST(AudioDeviceTest, ClipsUploadOnceAndReleasedSourcesAreLentAgain) {
    AudioDevice device;
    const AudioClipPtr clip = std::make_shared<const AudioClip>("c", std::vector<std::int16_t>(100), 1000);
    const std::uint32_t buffer = device.BufferFor(clip);
    EXPECT_NE(buffer, 0u);
    // A second request for the same clip returns the same buffer name.
    EXPECT_EQ(device.BufferFor(clip), buffer);

    const std::uint32_t source = device.AcquireSource();
    device.ReleaseSource(source);
    EXPECT_EQ(device.AcquireSource(), source);
}

TEST(AudioDeviceTest, MasterVolumeIsClamped) {
    AudioDevice device(AudioDevice::Mode::Headless);
    // The range is 0 to 1: 2.0 reads back as 1.0 and -1.0 as 0.0.
    device.SetMasterVolume(2.0f);
    EXPECT_FLOAT_EQ(device.MasterVolume(), 1.0f);
    device.SetMasterVolume(-1.0f);
    EXPECT_FLOAT_EQ(device.MasterVolume(), 0.0f);
}

} // namespace
} // namespace rr
