// Impulse responses from files someone made: NaN, infinities, absurd levels and
// denormals among honest samples, and headers that make no sense. The convolution
// must stay finite and bounded whatever its mix, an unreadable file must change
// nothing, and an honest file must sound exactly as the framework's own file loading
// made it sound.
#include "sound/fx/FxRack.h"
#include "sound/fx/ImpulseResponseFile.h"

#include "DefaultFxParams.h"
#include "common/AllocationGuard.h"
#include "common/HostileHeaders.h"
#include "common/TempFolder.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr float inf = std::numeric_limits<float>::infinity();

/** 0.2 s of decaying noise after 100 silent samples and before 300 more, one noise
    per channel; sample 2000 of every channel holds value. */
juce::AudioBuffer<float> responseWith (int channels, double at, float value)
{
    juce::Random random (77);
    const int frames = (int) (0.2 * at);
    juce::AudioBuffer<float> ir (channels, frames + 400);
    ir.clear();
    for (int c = 0; c < channels; ++c)
    {
        for (int i = 0; i < frames; ++i)
            ir.setSample (c, 100 + i, (2.0f * random.nextFloat() - 1.0f) * std::exp (-6.0f * (float) i / (float) frames));
        ir.setSample (c, 2000, value);
    }
    return ir;
}

juce::File writeResponse (const juce::File& file, const juce::AudioBuffer<float>& ir, double at, int bits)
{
    file.deleteFile();
    juce::WavAudioFormat wav;
    std::unique_ptr<juce::AudioFormatWriter> writer (
        wav.createWriterFor (new juce::FileOutputStream (file), at, (unsigned int) ir.getNumChannels(), bits, {}, 0));
    EXPECT_NE (writer, nullptr);
    if (writer != nullptr)
        writer->writeFromAudioSampleBuffer (ir, 0, ir.getNumSamples());
    return file;
}

class HostileImpulseResponse : public ::testing::Test
{
protected:
    void SetUp() override
    {
        on[(size_t) FxModule::convolution] = true;
        prepare (rack);
    }

    void prepare (FxRack& r)
    {
        r.prepare (rate, blockSize);
        waitForSize (r, [this] (int size) { return size == generatedSize; });
    }

    /** Runs silent blocks, pumping the message loop between them (the hand-over from
        the rack's loader), until the convolution holds a response whose size passes,
        then long enough for the crossfade to it to end. */
    int waitForSize (FxRack& r, const std::function<bool (int)>& accept)
    {
        for (int i = 0; i < 5000 && ! accept (r.convolution.getCurrentIRSize()); ++i)
        {
            runSilence (r, 1);
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
        runSilence (r, 20); // the crossfade takes 50 ms
        return r.convolution.getCurrentIRSize();
    }

    void runSilence (FxRack& r, int blocks)
    {
        for (int b = 0; b < blocks; ++b)
        {
            std::fill (left.begin(), left.end(), 0.0f);
            std::fill (right.begin(), right.end(), 0.0f);
            float* channels[] { left.data(), right.data() };
            r.process (channels, 2, blockSize, on.data(), params.data());
        }
    }

    /** A second of two tones through the rack, left then right, block by block. */
    std::vector<float> playMusic (FxRack& r, size_t& allocations)
    {
        std::vector<float> out;
        for (int start = 0; start < (int) rate; start += blockSize)
        {
            for (int i = 0; i < blockSize; ++i)
            {
                left[(size_t) i] = 0.5f * std::sin (0.031f * (float) (start + i));
                right[(size_t) i] = 0.4f * std::sin (0.017f * (float) (start + i));
            }
            float* channels[] { left.data(), right.data() };
            {
                AllocationGuard guard;
                r.process (channels, 2, blockSize, on.data(), params.data());
                allocations += guard.allocations() + guard.frees();
            }
            out.insert (out.end(), left.begin(), left.end());
            out.insert (out.end(), right.begin(), right.end());
        }
        return out;
    }

    const int generatedSize = (int) (1.8 * rate);
    TempFolder folder;
    FxRack rack;
    std::array<bool, numFxModules> on {};
    std::array<float, numFxParams> params = defaultFxParams();
    std::array<float, blockSize> left {}, right {};
};

::testing::AssertionResult finiteAndBounded (const std::vector<float>& out)
{
    for (size_t i = 0; i < out.size(); ++i)
        if (! std::isfinite (out[i]) || std::abs (out[i]) > 4.0f)
            return ::testing::AssertionFailure() << "sample " << i << " is " << out[i];
    return ::testing::AssertionSuccess();
}
} // namespace

// One damaged sample in a float response used to make every output sample NaN while
// the convolution was on, even with none of its wet signal mixed in, and again each
// time it was switched on.
TEST_F (HostileImpulseResponse, aDamagedResponseLeavesTheOutputFiniteAtAnyMix)
{
    struct Case { const char* name; float value; };
    const Case cases[] { { "NaN", std::numeric_limits<float>::quiet_NaN() }, { "+Inf", inf }, { "-Inf", -inf },
                         { "1e30", 1.0e30f }, { "denormal", 1.0e-40f } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        prepare (rack); // back to the generated response
        const auto file = writeResponse (folder / "damaged.wav", responseWith (2, rate, c.value), rate, 32);
        rack.loadImpulseResponse (file);
        ASSERT_NE (waitForSize (rack, [this] (int s) { return s != generatedSize; }), generatedSize);

        size_t allocations = 0;
        for (const float mix : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (mix);
            params[fxParam::convMix] = mix;
            EXPECT_TRUE (finiteAndBounded (playMusic (rack, allocations)));

            on[(size_t) FxModule::convolution] = false; // off and on again
            runSilence (rack, 4);
            on[(size_t) FxModule::convolution] = true;
            EXPECT_TRUE (finiteAndBounded (playMusic (rack, allocations)));
        }
        EXPECT_EQ (allocations, 0u);
    }
}

// An honest response, read by the rack and handed over as a buffer, sounds sample for
// sample as the framework's own file loading made it sound: trimmed, a mono file on
// both channels, another rate resampled, normalised.
TEST_F (HostileImpulseResponse, anHonestResponseSoundsExactlyAsTheFrameworkLoadedIt)
{
    struct Case { const char* name; int channels; double at; int bits; };
    const Case cases[] { { "stereo float", 2, 48000.0, 32 }, { "mono 24-bit at 44.1 kHz", 1, 44100.0, 24 },
                         { "stereo 16-bit at 96 kHz", 2, 96000.0, 16 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = writeResponse (folder / "honest.wav", responseWith (c.channels, c.at, 0.3f), c.at, c.bits);

        FxRack framework;
        prepare (framework);
        framework.convolution.loadImpulseResponse (file, juce::dsp::Convolution::Stereo::yes,
                                                   juce::dsp::Convolution::Trim::yes, 0,
                                                   juce::dsp::Convolution::Normalise::yes);
        prepare (rack);
        rack.loadImpulseResponse (file);

        const auto expectedSize = waitForSize (framework, [this] (int s) { return s != generatedSize; });
        ASSERT_NE (expectedSize, generatedSize);
        ASSERT_EQ (waitForSize (rack, [this] (int s) { return s != generatedSize; }), expectedSize);

        size_t allocations = 0;
        params[fxParam::convMix] = 0.7f;
        const auto expected = playMusic (framework, allocations);
        EXPECT_EQ (playMusic (rack, allocations), expected);
    }
}

// The rack reads a response with the same header rule as every other reader of audio
// files: a header that makes no sense is an unreadable file, which leaves the
// convolution's response as it is; three channels give their first two.
TEST_F (HostileImpulseResponse, aHostileHeaderIsAnUnreadableResponse)
{
    for (const auto& c : hostileHeaders)
    {
        SCOPED_TRACE (c.name);
        const auto response = ImpulseResponseFile::read (writeHostile (folder.dir, c));
        EXPECT_EQ (response.readable(), ! c.refused);
        if (response.readable())
        {
            EXPECT_EQ (response.buffer.getNumChannels(), 2);
            EXPECT_EQ (response.buffer.getNumSamples(), c.wav.frames);
            EXPECT_EQ (response.sampleRate, 48000.0);
        }
    }
}

// A rack destroyed while its loader still reads a long response: the read stops and
// nothing is handed to the convolution that is gone.
TEST_F (HostileImpulseResponse, aRackDestroyedWhileReadingHandsNothingOver)
{
    juce::AudioBuffer<float> minute (2, (int) (60 * rate));
    minute.clear();
    minute.setSample (0, 10, 0.5f);
    const auto file = writeResponse (folder / "minute.wav", minute, rate, 32);
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        auto doomed = std::make_unique<FxRack>();
        doomed->prepare (rate, blockSize);
        doomed->loadImpulseResponse (file);
        if (attempt > 0)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (20 * attempt); // later in the read
        doomed.reset();
        juce::MessageManager::getInstance()->runDispatchLoopUntil (50); // any hand-over still posted
    }
    SUCCEED(); // the sanitizer builds see any use of the rack after it is gone
}
