/*
 * Has the sox program write half a second of stereo 1 kHz sine into a temporary folder, then reads
 * it back through the framework's format manager and checks rate, channels, length and loudness.
 * The one test body runs once per file extension, and sox picks the encoder from that extension.
 * sox must be on the path, or the test fails.
 */
#include "common/TempFolder.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

// Debian's framework is built without its bundled codecs; these prove the system
// FLAC and Ogg Vorbis libraries are linked and really decode what sox encodes.
namespace
{
struct Codec
{
    const char* extension;
};

class SystemCodecs : public ::testing::TestWithParam<Codec>
{
protected:
    murmel::test::TempFolder folder;
    const juce::File& dir = folder.dir;
};
} // namespace

TEST_P (SystemCodecs, decodeAFileEncodedBySox)
{
    auto file = dir.getChildFile (juce::String ("tone.") + GetParam().extension);
    juce::ChildProcess sox;
    ASSERT_TRUE (sox.start (juce::StringArray { "sox", "-n", "-r", "44100", "-c", "2", file.getFullPathName(),
                                                "synth", "0.5", "sine", "1000", "vol", "0.5" }));
    sox.waitForProcessToFinish (30000);
    ASSERT_EQ (sox.getExitCode(), 0u) << sox.readAllProcessOutput();

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 44100.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_NEAR ((double) reader->lengthInSamples, 22050.0, 2048.0);

    juce::AudioBuffer<float> audio (2, (int) reader->lengthInSamples);
    ASSERT_TRUE (reader->read (&audio, 0, audio.getNumSamples(), 0, true, true));
    // A sine of amplitude 0.5 has an RMS of 0.5 / sqrt (2), about 0.354. Samples 2000 to 11999 are
    // measured, clear of both ends of the tone.
    EXPECT_NEAR (audio.getRMSLevel (0, 2000, 10000), 0.5f / std::sqrt (2.0f), 0.03f);
}

INSTANTIATE_TEST_SUITE_P (FlacAndOgg, SystemCodecs, ::testing::Values (Codec { "flac" }, Codec { "ogg" }),
                          [] (const auto& info) { return std::string (info.param.extension); });
