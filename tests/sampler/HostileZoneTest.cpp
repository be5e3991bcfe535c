#include "TestFiles.h"
#include "params/ParameterIds.h"

#include "common/AllocationGuard.h"
#include "common/HostileHeaders.h"
#include "common/ProcessorFixture.h"
#include "common/ZoneLoads.h"
#include "sound/sampler/ZoneAudio.h"

#include <gtest/gtest.h>

#include <limits>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float denormal = 1.0e-40f;

/** A quarter second of a 0.5 sine whose samples 2000 to 3999 all hold value. */
juce::AudioBuffer<float> toneWithBurst (int channels, float value)
{
    auto audio = toneChannels (channels, (int) rate / 4, rate);
    for (int c = 0; c < channels; ++c)
        juce::FloatVectorOperations::fill (audio.getWritePointer (c, 2000), value, 2000);
    return audio;
}

SampleZone zoneOn (const juce::File& file, int lowKey, int highKey)
{
    SampleZone z;
    z.file = file.getFullPathName();
    z.lowKey = lowKey;
    z.highKey = highKey;
    z.root = lowKey;
    return z;
}

/** A processor playing only the sampler, at 0 dB, with the given zones set; the
    caller waits for their loads with settle. */
std::unique_ptr<Processor> samplerWith (const std::vector<SampleZone>& zones)
{
    auto processor = makeStandaloneProcessor();
    processor->prepareToPlay (rate, blockSize);
    setParameter (*processor, ids::source, 1.0f);
    setParameter (*processor, ids::smpVol, 0.0f);
    processor->setZones (zones);
    return processor;
}

/** The outputs of numBlocks blocks of silent input, a note played at the start of
    each block listed in notes. */
struct Played
{
    std::vector<float> left, right;
    size_t allocations = 0;
};

Played play (Processor& processor, int numBlocks, const std::vector<std::pair<int, int>>& notes)
{
    Played played;
    played.left.reserve ((size_t) (numBlocks * blockSize));
    played.right.reserve ((size_t) (numBlocks * blockSize));
    juce::AudioBuffer<float> buffer (2, blockSize);
    auto midi = reservedMidiBuffer();

    AllocationGuard guard;
    for (int block = 0; block < numBlocks; ++block)
    {
        midi.clear();
        for (const auto& [at, note] : notes)
        {
            if (at == block)
                midi.addEvent (juce::MidiMessage::noteOn (1, note, 1.0f), 0);
            if (at + 20 == block) // held a little longer than the file lasts
                midi.addEvent (juce::MidiMessage::noteOff (1, note), 0);
        }
        buffer.clear();
        processor.processBlock (buffer, midi);
        played.left.insert (played.left.end(), buffer.getReadPointer (0), buffer.getReadPointer (0) + blockSize);
        played.right.insert (played.right.end(), buffer.getReadPointer (1), buffer.getReadPointer (1) + blockSize);
    }
    played.allocations = guard.allocations() + guard.frees();
    return played;
}
} // namespace

// What a damaged or absurd float file holds becomes what the sampler can play: no
// NaN, infinity or denormal, nothing beyond +12 dBFS; an honest over stays as it is.
TEST (HostileZone, decodingKeepsHonestSamplesAndMakesTheRestSane)
{
    TempFolder folder;
    struct Case { float stored, decoded; };
    const Case cases[] {
        { notANumber, 0.0f }, { -notANumber, 0.0f }, { inf, 0.0f }, { -inf, 0.0f },
        { 1.0e30f, 4.0f }, { -1.0e30f, -4.0f }, { std::numeric_limits<float>::max(), 4.0f },
        { 4.5f, 4.0f }, { denormal, 0.0f }, { -denormal, 0.0f },
        { 1.5f, 1.5f }, { -3.99f, -3.99f }, { 4.0f, 4.0f }, { 0.25f, 0.25f }, { 0.0f, 0.0f },
        { std::numeric_limits<float>::min(), std::numeric_limits<float>::min() },
    };

    juce::AudioBuffer<float> stored (2, (int) std::size (cases));
    for (int i = 0; i < stored.getNumSamples(); ++i)
    {
        stored.setSample (0, i, cases[i].stored);
        stored.setSample (1, i, -cases[i].stored);
    }
    const auto file = folder / "hostile.wav";
    ASSERT_TRUE (writeAudioFile (file, stored, rate, 32));

    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto audio = ZoneAudio::decode (formats, file.getFullPathName());
    ASSERT_NE (audio.buffer, nullptr);
    ASSERT_EQ (audio.buffer->getNumSamples(), stored.getNumSamples());
    for (int i = 0; i < stored.getNumSamples(); ++i)
    {
        EXPECT_EQ (audio.buffer->getSample (0, i), cases[i].decoded) << "stored " << cases[i].stored;
        EXPECT_EQ (audio.buffer->getSample (1, i), -cases[i].decoded) << "stored " << -cases[i].stored;
    }
}

// A zone whose file holds NaN, infinities, absurd levels or denormals plays finite
// and bounded, and a good zone played after it sounds exactly as it does alone.
TEST (HostileZone, aHostileZonePlaysSaneAndLeavesTheNextNoteUnchanged)
{
    TempFolder folder;
    const auto good = toneFile (folder / "good.wav", 2, (int) rate / 4, rate, 32);
    constexpr int hostileAt = 2, goodAt = 30, numBlocks = 60;

    struct Case { const char* name; float value; int channels; };
    const Case cases[] {
        { "NaN", notANumber, 2 }, { "+Inf", inf, 1 }, { "-Inf", -inf, 2 },
        { "1e30", 1.0e30f, 2 }, { "-1e30", -1.0e30f, 1 }, { "denormals", denormal, 2 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto hostile = folder / (juce::String ("hostile-") + c.name + ".wav").toRawUTF8();
        ASSERT_TRUE (writeAudioFile (hostile, toneWithBurst (c.channels, c.value), rate, 32));
        const std::vector<SampleZone> zones { zoneOn (hostile, 0, 59), zoneOn (good, 60, 127) };

        auto processor = samplerWith (zones);
        ASSERT_TRUE (settle (*processor));
        const auto both = play (*processor, numBlocks, { { hostileAt, 40 }, { goodAt, 60 } });
        auto alone = samplerWith (zones);
        ASSERT_TRUE (settle (*alone));
        const auto reference = play (*alone, numBlocks, { { goodAt, 60 } });

        float peak = 0.0f;
        bool finite = true;
        for (size_t i = 0; i < both.left.size(); ++i)
            for (auto x : { both.left[i], both.right[i] })
            {
                finite = finite && std::isfinite (x);
                peak = std::max (peak, std::abs (x));
            }
        EXPECT_TRUE (finite);
        // At most +12 dBFS from the file, times the centred pan law's 1.41 x cos(pi/4).
        EXPECT_LT (peak, 4.1f);
        EXPECT_EQ (both.allocations, 0u);

        const auto from = (size_t) (goodAt * blockSize);
        EXPECT_TRUE (std::equal (both.left.begin() + (long) from, both.left.end(), reference.left.begin() + (long) from))
            << "the good zone's left channel differs from playing it alone";
        EXPECT_TRUE (std::equal (both.right.begin() + (long) from, both.right.end(), reference.right.begin() + (long) from))
            << "the good zone's right channel differs from playing it alone";
        EXPECT_GT (*std::max_element (reference.left.begin() + (long) from, reference.left.end()), 0.3f)
            << "the good zone sounds";
    }
}

// A header whose channel count, bit depth or block size makes no sense gives a zone
// that never sounds, wherever the file comes from (a state, a pack, a drop: all load
// through here), and a good zone beside it loads as it does alone. Three channels
// is a real layout: its first two play.
TEST (HostileZone, aHostileHeaderIsAnUnreadableFileAndTheGoodZoneBesideItLoadsUnchanged)
{
    TempFolder folder;
    const auto good = toneFile (folder / "good.wav", 2, 4800, rate);
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    const auto alone = ZoneAudio::decode (formats, good.getFullPathName());
    ASSERT_NE (alone.buffer, nullptr);

    for (const auto& c : hostileHeaders)
    {
        SCOPED_TRACE (c.name);
        const auto hostile = writeHostile (folder.dir, c);
        LoaderRig rig;
        rig.loader.setZones ({ zoneOn (hostile, 0, 59), zoneOn (good, 60, 127) });
        ASSERT_TRUE (rig.waitForLoads());

        const auto& zones = rig.sampler.sharedMap->zones;
        ASSERT_EQ (zones.size(), 2u);
        if (c.refused)
        {
            EXPECT_EQ (zones[0].buffer, nullptr);
        }
        else
        {
            ASSERT_NE (zones[0].buffer, nullptr);
            const auto& audio = *zones[0].buffer;
            ASSERT_EQ (audio.getNumChannels(), 2);
            ASSERT_EQ (audio.getNumSamples(), c.wav.frames);
            // Frame i, channel k is 16-bit word 3i + k of the file's sine.
            for (int i = 0; i < audio.getNumSamples(); i += 97)
                for (int k = 0; k < 2; ++k)
                    EXPECT_EQ (audio.getSample (k, i), (float) std::lround (3000.0 * std::sin (0.05 * (3 * i + k))) / 32768.0f)
                        << "frame " << i << " channel " << k;
        }

        ASSERT_NE (zones[1].buffer, nullptr);
        EXPECT_EQ (zones[1].sourceSampleRate, alone.sampleRate);
        const auto& loaded = *zones[1].buffer;
        ASSERT_EQ (loaded.getNumChannels(), alone.buffer->getNumChannels());
        ASSERT_EQ (loaded.getNumSamples(), alone.buffer->getNumSamples());
        for (int k = 0; k < loaded.getNumChannels(); ++k)
            EXPECT_TRUE (std::equal (loaded.getReadPointer (k), loaded.getReadPointer (k) + loaded.getNumSamples(),
                                     alone.buffer->getReadPointer (k)))
                << "channel " << k;
    }
}
