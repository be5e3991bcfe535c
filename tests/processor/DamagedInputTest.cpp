#include "common/AllocationGuard.h"
#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr int blockSize = 256;
constexpr float inf = std::numeric_limits<float>::infinity();

std::vector<float> sungPhrase()
{
    std::vector<SungNote> melody;
    for (auto note : { 57, 60, 64 })
        melody.push_back ({ hzOfNote (note, 432.0), 0.4, 0.2 });
    return renderTestVoice (melody).samples;
}

/** What one run of the phrase gave: every event, whether the outputs and the
    scope's ring stayed finite, their peak, and what the blocks allocated. */
struct Heard
{
    std::vector<EmittedEvent> events;
    bool finite = true;
    float peak = 0.0f;
    size_t allocations = 0;
};

/** Plays left and right through a processor with the voice on its outputs. */
Heard play (const std::vector<float>& left, const std::vector<float>& right)
{
    auto processor = makeStandaloneProcessor();
    processor->prepareToPlay (48000.0, blockSize);
    setParameter (*processor, ids::voice, 100.0f);
    setParameter (*processor, ids::synthVol, -60.0f); // the outputs carry the voice alone

    juce::AudioBuffer<float> block (2, blockSize);
    auto midi = reservedMidiBuffer();
    Heard heard;
    heard.events.reserve (1024);
    auto look = [&heard] (float x)
    {
        heard.finite = heard.finite && std::isfinite (x);
        heard.peak = std::max (heard.peak, std::abs (x));
    };

    AllocationGuard guard;
    for (size_t start = 0; start + blockSize <= left.size(); start += blockSize)
    {
        block.copyFrom (0, 0, left.data() + start, blockSize);
        block.copyFrom (1, 0, right.data() + start, blockSize);
        midi.clear();
        processor->processBlock (block, midi);

        for (const auto m : midi)
            heard.events.push_back ({ (int64_t) start + m.samplePosition, m.data[0], m.data[1], m.data[2] });
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < blockSize; ++i)
                look (block.getSample (ch, i));
        for (const auto& x : processor->inputRing)
            look (x.load());
    }
    heard.allocations = guard.allocations();
    return heard;
}

std::vector<int> notesOf (const std::vector<EmittedEvent>& events)
{
    std::vector<int> notes;
    for (const auto& e : events)
        if ((e.status & 0xf0) == 0x90 && e.data2 > 0)
            notes.push_back (e.data1);
    return notes;
}
} // namespace

// One damaged sample from the device (a float file played through JACK, or the
// renderer) is heard as the value it stands for, and nothing after it changes: a
// NaN or an infinity is silence, an absurd level is the highest one kept.
TEST (DamagedInput, aDamagedSampleIsHeardAsSilenceOrTheHighestLevel)
{
    const auto phrase = sungPhrase();
    const auto clean = play (phrase, phrase);
    ASSERT_EQ (notesOf (clean.events), (std::vector<int> { 57, 60, 64 }));

    struct Case { const char* name; float value, heardAs; size_t at; };
    const Case cases[] {
        { "NaN in the first note", std::numeric_limits<float>::quiet_NaN(), 0.0f, 14400 },
        { "+Inf in the first note", inf, 0.0f, 14400 },
        { "-Inf in the first note", -inf, 0.0f, 14400 },
        { "NaN before the first note", std::numeric_limits<float>::quiet_NaN(), 0.0f, 4800 },
        { "+Inf at a block's last sample", inf, 0.0f, 20 * blockSize - 1 },
        { "1e30 in the first note", 1.0e30f, 4.0f, 14400 },
        { "-1e30 before the first note", -1.0e30f, -4.0f, 4800 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto damaged = phrase, standIn = phrase;
        damaged[c.at] = c.value;
        standIn[c.at] = c.heardAs;

        const auto heard = play (damaged, damaged);
        EXPECT_TRUE (heard.events == play (standIn, standIn).events);
        if (c.heardAs == 0.0f)
        {
            EXPECT_EQ (notesOf (heard.events), notesOf (clean.events));
        }
        EXPECT_TRUE (heard.finite);
        EXPECT_LE (heard.peak, 4.0f);
        EXPECT_EQ (heard.allocations, 0u);
    }
}

// With two inputs the louder one is chosen for each chunk; a damaged sample on the
// quiet one is silence there too, so it neither takes the choice nor hides the voice.
TEST (DamagedInput, aDamagedSampleOnTheQuietInputLeavesTheVoiceChosen)
{
    const auto phrase = sungPhrase();
    const std::vector<float> quiet (phrase.size(), 0.0f);
    const auto clean = play (phrase, quiet);
    ASSERT_EQ (notesOf (clean.events), (std::vector<int> { 57, 60, 64 }));

    for (float value : { std::numeric_limits<float>::quiet_NaN(), inf, -inf })
    {
        SCOPED_TRACE (value);
        auto damaged = quiet;
        damaged[14400] = value;
        const auto heard = play (phrase, damaged);
        EXPECT_TRUE (heard.events == clean.events);
        EXPECT_TRUE (heard.finite);
    }
}
