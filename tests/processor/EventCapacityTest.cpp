#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

// A device block of four seconds is one chunk; a wobbly sung voice with bend, chords,
// resonance and vowel controllers makes more events than one chunk's list holds.
// Every outlet must then carry the same first 1024 and nothing else.
TEST (EventCapacity, theSameFirst1024EventsLeaveOnEveryOutlet)
{
    constexpr int blockSize = 4 * 48000;
    TestVoiceStyle style;
    style.vibratoCents = 80.0;
    style.vibratoHz = 7.0;
    const auto take = renderTestVoice ({ { 220.0, 2.0, 0.0 }, { 330.0, 2.0, 0.0 } }, style);
    ASSERT_GE ((int) take.samples.size(), blockSize);

    auto processor = makeStandaloneProcessor();
    for (auto [id, value] : { std::pair { ids::bend, 0.0f }, { ids::vowelOn, 1.0f }, { ids::chordOn, 1.0f },
                              { ids::resOn, 1.0f }, { ids::glide, 1.0f } })
        setParameter (*processor, id, value);
    processor->prepareToPlay (48000.0, blockSize);
    processor->portOpen = true;
    processor->takeRecording = true;

    juce::AudioBuffer<float> block (2, blockSize);
    for (int ch = 0; ch < 2; ++ch)
        block.copyFrom (ch, 0, take.samples.data(), blockSize);
    auto midi = reservedMidiBuffer();
    processor->processBlock (block, midi);

    EXPECT_EQ (midi.getNumEvents(), EventList::capacity);
    ASSERT_EQ (processor->portFifo.getNumReady(), EventList::capacity);
    std::vector<RecEvent> recorded;
    processor->drainRecording (recorded);
    ASSERT_EQ ((int) recorded.size(), EventList::capacity);

    // Same events, same order, on the port and in the take.
    std::vector<int32_t> port;
    processor->portFifo.drain ([&] (int32_t word) { port.push_back (word); });
    ASSERT_EQ (port.size(), recorded.size());
    for (size_t i = 0; i < recorded.size(); ++i)
    {
        auto word = port[i];
        ASSERT_EQ (packedStatus (word), recorded[i].status) << i;
        ASSERT_EQ (packedData1 (word), recorded[i].data1) << i;
        ASSERT_EQ (packedData2 (word), recorded[i].data2) << i;
    }
}
