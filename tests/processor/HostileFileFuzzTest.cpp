// The file side of the processBlock fuzz: WAV headers of random numbers (channel
// counts, bit depths, block sizes, rates and data lengths as damaged or forged files
// hold them) as sampler zones, as impulse responses and as the renderer's input,
// and honest responses sprinkled with NaN, infinities, absurd levels and denormals.
// Blocks play on while the files load: every output sample stays finite, the audio
// thread allocates nothing, and the renderer either renders or says it cannot read
// the file. One fixed seed; nothing depends on the clock.
#include "LoopingToneZone.h"

#include "common/AllocationGuard.h"
#include "common/HostileHeaders.h"
#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"
#include "common/ZoneLoads.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>

#include <sys/wait.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int rounds = 24;
constexpr int blocksPerRound = 40;

class HostileFileFuzz : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor->prepareToPlay (rate, blockSize);
        ASSERT_TRUE (loadLoopingTone (*processor, folder / "tone.wav", 48000));
        tone = processor->sampler.sharedMap->zones.front().zone;
        setParameter (*processor, ids::source, 1.0f);
        setParameter (*processor, ids::fxOn ((int) FxModule::convolution), 1.0f);
    }

    template <typename T, size_t n>
    T pick (const T (&choices)[n]) { return choices[random.nextInt ((int) n)]; }

    /** Mostly the numbers that break readers, sometimes any 16 bits at all. */
    WavHeader randomHeader()
    {
        const juce::uint16 channels[] { 0, 1, 2, 3, 8, 64, 65, 1024, 2048, 32767, 32768, 65535 };
        const juce::uint16 bits[] { 0, 1, 7, 8, 12, 16, 24, 32, 33, 48, 64, 65535 };
        const juce::uint32 rates[] { 0, 1, 7999, 44100, 48000, 384000, 768001, 0x7fffffff, 0xffffffff };
        auto any16 = [this] { return (juce::uint16) random.nextInt (65536); };

        WavHeader h;
        h.format = random.nextInt (6) == 0 ? any16() : (random.nextBool() ? 1 : 3);
        h.channels = random.nextInt (6) == 0 ? any16() : pick (channels);
        h.bits = random.nextInt (6) == 0 ? any16() : pick (bits);
        h.rate = random.nextInt (4) == 0 ? pick (rates) : 48000;
        if (random.nextInt (3) == 0)
            h.blockAlign = any16();
        const auto align = (int) blockAlignOf (h);
        h.frames = random.nextInt (1 + 65536 / juce::jmax (1, align)); // at most 64 KB of data
        if (random.nextInt (3) == 0)
            h.declaredDataBytes = (juce::uint32) random.nextInt();
        return h;
    }

    /** An honest decaying response with a few damaged samples among its own. */
    juce::File damagedResponse (const juce::File& file)
    {
        const float damage[] { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                               -std::numeric_limits<float>::infinity(), 1.0e30f, -1.0e30f, 1.0e-40f };
        juce::AudioBuffer<float> ir (1 + random.nextInt (2), 200 + random.nextInt (4000));
        for (int c = 0; c < ir.getNumChannels(); ++c)
            for (int i = 0; i < ir.getNumSamples(); ++i)
                ir.setSample (c, i, (2.0f * random.nextFloat() - 1.0f) * std::exp (-5.0f * (float) i / (float) ir.getNumSamples()));
        for (int n = 1 + random.nextInt (8); n > 0; --n)
            ir.setSample (random.nextInt (ir.getNumChannels()), random.nextInt (ir.getNumSamples()), pick (damage));
        EXPECT_TRUE (writeAudioFile (file, ir, rate, 32));
        return file;
    }

    /** Blocks of a held note and the rack's convolution, the message loop pumped
        between them so the loads complete while they play. */
    void playWhileLoading (int& nonFiniteBlocks, int& allocatingBlocks)
    {
        juce::AudioBuffer<float> buffer (2, blockSize);
        auto midi = reservedMidiBuffer();
        for (int b = 0; b < blocksPerRound; ++b)
        {
            midi.clear();
            if (b % 10 == 0)
                midi.addEvent (juce::MidiMessage::noteOn (1, 30 + random.nextInt (70), 1.0f), 0);
            setParameter (*processor, ids::convMix, 100.0f * random.nextFloat());
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    buffer.setSample (c, i, 0.3f * std::sin (0.02f * (float) i));
            {
                AllocationGuard guard;
                processor->processBlock (buffer, midi);
                allocatingBlocks += guard.allocations() > 0 ? 1 : 0;
            }
            bool finite = true;
            for (int c = 0; c < 2; ++c)
                for (int i = 0; i < blockSize; ++i)
                    finite = finite && std::isfinite (buffer.getSample (c, i));
            nonFiniteBlocks += finite ? 0 : 1;
            juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
        }
    }

    TempFolder folder;
    std::unique_ptr<Processor> processor = makeStandaloneProcessor();
    SampleZone tone;
    juce::Random random { 3141 };
};

/** The renderer's exit status on file: 0 rendered, 1 refused; anything else (a
    signal, a sanitizer's report) is a crash. */
int renderStatus (const juce::File& file)
{
    const juce::String renderer = juce::String (MURMEL_BINARY_DIR) + "/tools/murmel-render";
    const auto command = renderer.quoted() + " " + file.getFullPathName().quoted() + " > /dev/null 2>&1";
    const auto status = std::system (command.toRawUTF8());
    return WIFEXITED (status) ? WEXITSTATUS (status) : 128 + WTERMSIG (status);
}
} // namespace

TEST_F (HostileFileFuzz, RandomHeadersAndDamagedResponsesWhileBlocksPlay)
{
    int nonFiniteBlocks = 0, allocatingBlocks = 0;
    for (int round = 0; round < rounds; ++round)
    {
        SCOPED_TRACE (round);
        const auto header = randomHeader();
        const auto hostile = writeWav (folder / ("hostile-" + juce::String (round) + ".wav").toRawUTF8(), header);

        auto zone = tone;
        zone.file = hostile.getFullPathName();
        zone.lowKey = 0;
        zone.highKey = 127;
        processor->setZones ({ zone, tone });
        processor->rack.loadImpulseResponse (random.nextBool() ? hostile : damagedResponse (folder / "damaged.wav"));
        playWhileLoading (nonFiniteBlocks, allocatingBlocks);

        const auto status = renderStatus (hostile);
        EXPECT_TRUE (status == 0 || status == 1) << "murmel-render ended with " << status << " on channels "
                                                 << header.channels << ", bits " << header.bits << ", block align "
                                                 << blockAlignOf (header) << ", format " << header.format;
    }
    ASSERT_TRUE (settle (*processor));
    EXPECT_EQ (nonFiniteBlocks, 0);
    EXPECT_EQ (allocatingBlocks, 0);
}
