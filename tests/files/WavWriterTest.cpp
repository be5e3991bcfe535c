#include "sound/files/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using murmel::writeWav;

namespace
{
// Asks Debian's sox tools about a file, so the check does not rely on the
// framework reading back what the framework wrote.
juce::String run (const juce::StringArray& command)
{
    juce::ChildProcess process;
    if (! process.start (command))
        return "could not start " + command[0];
    auto output = process.readAllProcessOutput().trim();
    process.waitForProcessToFinish (10000);
    return output;
}

juce::String soxi (const char* option, const juce::File& file)
{
    return run ({ "soxi", option, file.getFullPathName() });
}

// Sample values of the first channel, as sox prints them in its text format.
std::vector<double> soxSamples (const juce::File& file)
{
    const auto text = run ({ "sox", file.getFullPathName(), "-t", "dat", "-" });
    std::vector<double> values;
    for (auto line : juce::StringArray::fromLines (text))
    {
        line = line.trim();
        if (line.isEmpty() || line.startsWithChar (';'))
            continue;
        auto fields = juce::StringArray::fromTokens (line, " \t", "");
        fields.removeEmptyStrings();
        if (fields.size() >= 2)
            values.push_back (fields[1].getDoubleValue());
    }
    return values;
}

class WavFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // HOME is a fresh folder for each test process, so parallel runs never meet.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory)
                     .getNonexistentChildFile ("murmel-wav", "");
        folder.createDirectory();
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::File folder;
};

juce::AudioBuffer<float> tone (int channels, int frames)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, 0.5f * std::sin (0.01f * (float) (i + 100 * c)));
    return buffer;
}
} // namespace

TEST_F (WavFiles, SoxReadsTwentyFourBitsWithRateChannelsAndLength)
{
    struct Case { int channels; int frames; double rate; };
    const Case cases[] { { 2, 48000, 48000.0 }, { 1, 1234, 44100.0 }, { 2, 200000, 96000.0 }, { 4, 10, 22050.0 } };
    for (auto c : cases)
    {
        const auto file = folder.getChildFile ("take.wav");
        ASSERT_TRUE (writeWav (file, tone (c.channels, c.frames), c.rate).wasOk());
        EXPECT_EQ (soxi ("-b", file), "24");
        EXPECT_EQ (soxi ("-r", file), juce::String ((int) c.rate));
        EXPECT_EQ (soxi ("-c", file), juce::String (c.channels));
        EXPECT_EQ (soxi ("-s", file), juce::String (c.frames));
        EXPECT_EQ (soxi ("-e", file), "Signed Integer PCM");
    }
}

TEST_F (WavFiles, SamplesSurviveAndClipAtFullScale)
{
    juce::AudioBuffer<float> buffer (1, 5);
    const float in[] { 0.0f, 0.25f, -0.5f, 2.0f, -3.0f };
    for (int i = 0; i < 5; ++i)
        buffer.setSample (0, i, in[i]);
    const auto file = folder.getChildFile ("clip.wav");
    ASSERT_TRUE (writeWav (file, buffer, 48000.0).wasOk());
    const auto values = soxSamples (file);
    ASSERT_EQ (values.size(), 5u);
    const double expected[] { 0.0, 0.25, -0.5, 1.0, -1.0 };
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR (values[(size_t) i], expected[i], 1e-6) << i;
}

TEST_F (WavFiles, ReplacesOldFileAndCreatesMissingFolders)
{
    const auto file = folder.getChildFile ("a/b/c/sound.wav");
    ASSERT_TRUE (writeWav (file, tone (2, 5000), 48000.0).wasOk());
    ASSERT_TRUE (writeWav (file, tone (1, 300), 48000.0).wasOk());
    EXPECT_EQ (soxi ("-c", file), "1");
    EXPECT_EQ (soxi ("-s", file), "300");
    // Nothing but the file itself is left in the folder.
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories
                                                                | juce::File::ignoreHiddenFiles, "*"), 1);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1);
}

TEST_F (WavFiles, EmptyBufferWritesFileWithoutAudio)
{
    const auto file = folder.getChildFile ("empty.wav");
    ASSERT_TRUE (writeWav (file, juce::AudioBuffer<float> (2, 0), 44100.0).wasOk());
    EXPECT_EQ (soxi ("-s", file), "0");
    EXPECT_EQ (soxi ("-c", file), "2");
}

// A write that cannot happen must not cost the old file.
TEST_F (WavFiles, FailedWriteKeepsTheOldFile)
{
    const auto blocker = folder.getChildFile ("blocker");
    blocker.replaceWithText ("not a folder");
    const auto impossible = blocker.getChildFile ("x.wav");
    const auto result = writeWav (impossible, tone (1, 10), 48000.0);
    EXPECT_EQ (result.getErrorMessage(), "Couldn't write x.wav");

    // A folder standing where the file should go cannot be replaced by a file.
    const auto occupied = folder.getChildFile ("keep.wav");
    occupied.createDirectory();
    occupied.getChildFile ("inside.txt").replaceWithText ("precious");
    EXPECT_EQ (writeWav (occupied, tone (1, 10), 48000.0).getErrorMessage(), "Couldn't write keep.wav");
    EXPECT_EQ (occupied.getChildFile ("inside.txt").loadFileAsString(), "precious");

    // A buffer without channels cannot become a WAV file; the old take stays.
    const auto old = folder.getChildFile ("old.wav");
    ASSERT_TRUE (writeWav (old, tone (2, 777), 48000.0).wasOk());
    EXPECT_FALSE (writeWav (old, juce::AudioBuffer<float> (0, 100), 48000.0).wasOk());
    EXPECT_EQ (soxi ("-s", old), "777");
}
