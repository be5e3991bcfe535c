/*
 * Runs the whole processor on synthetic voice and drum signals and checks the MIDI it emits and
 * the values its noteEngine publishes. The fixture prepares a new processor for each test, and
 * play cuts a signal into device blocks and gathers the events. The bypass test continues from the
 * state play leaves behind, while the allocation test has its own loop so that collecting events
 * is not counted.
 */
#include "VoiceHarness.h"
#include "params/ParameterIds.h"

#include "common/AllocationGuard.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace murmel;
using namespace murmel::test;

constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// The decay is a time constant: after that many seconds the tone is down to 1/e, about 37%.
std::vector<float> burst (double seconds, double decay, const std::function<double (double)>& tone)
{
    return makeSignal (rate, seconds, [=] (double t) { return tone (t) * std::exp (-t / decay); });
}

/** Kick, snare and hat, each followed by silence. */
std::vector<float> drumPattern()
{
    // The fixed seed makes each run identical. The snare phases and the hat noise draw from this
    // one generator in turn, so changing the number of phases also changes the hat.
    std::mt19937 rng (3);
    std::vector<double> phases;
    for (int i = 0; i <= 200; ++i)
        phases.push_back (std::uniform_real_distribution<double> (0.0, 2.0 * M_PI) (rng));

    auto signal = silence (rate, 0.1);
    append (signal, burst (0.08, 0.03, [] (double t) { return 0.5 * std::sin (2.0 * M_PI * 100.0 * t); }));
    append (signal, silence (rate, 0.2));
    append (signal, burst (0.06, 0.02, [phases] (double t)
    {
        double sum = 0.0;
        // 201 partials, 10 Hz apart, fill the band from 1000 to 3000 Hz; random phases keep them
        // from peaking together.
        for (size_t i = 0; i < phases.size(); ++i)
            sum += std::sin (2.0 * M_PI * (1000.0 + 10.0 * (double) i) * t + phases[i]);
        // N sines of random phase have an RMS near sqrt (N / 2), about 10 here, so dividing by it
        // brings the level to about 0.3 RMS before the decay.
        return 0.3 * sum / std::sqrt ((double) phases.size() / 2.0);
    }));
    append (signal, silence (rate, 0.2));
    append (signal, burst (0.06, 0.02, [&rng] (double) { return std::uniform_real_distribution<double> (-0.3, 0.3) (rng); }));
    append (signal, silence (rate, 0.2));
    return signal;
}

class VoicePipeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeStandaloneProcessor();
        processor->prepareToPlay (rate, blockSize);
    }

    /** Plays the signal on both inputs in device blocks and collects the MIDI output. */
    std::vector<EmittedEvent> play (const std::vector<float>& signal)
    {
        std::vector<EmittedEvent> events;
        juce::AudioBuffer<float> buffer (2, blockSize);
        // Only full blocks are played. The drum pattern has 43200 samples, so 84 blocks run and
        // the last 192 samples, all silence, are left out.
        for (size_t start = 0; start + blockSize <= signal.size(); start += blockSize)
        {
            for (int ch = 0; ch < 2; ++ch)
                buffer.copyFrom (ch, 0, signal.data() + start, blockSize);
            midi.clear();
            processor->processBlock (buffer, midi);
            for (const auto& e : eventsOf (midi, (int64_t) start))
                events.push_back (e);
        }
        return events;
    }

    std::unique_ptr<Processor> processor;
    // Made before a test body starts and reused for each block, so its creation falls outside the
    // allocation count.
    juce::MidiBuffer midi = reservedMidiBuffer();
};

TEST_F (VoicePipeline, beatboxHitsLeaveAsDrumNotesOnChannelTen)
{
    setParameter (*processor, ids::mode, 1.0f);
    setParameter (*processor, ids::ccEnv, 0.0f); // only the drum notes are under test
    const auto events = play (drumPattern());

    std::vector<int> notes;
    for (const auto& e : events)
    {
        // The low four bits hold the channel counted from zero, so 9 is channel ten and 0x99 a
        // note-on there.
        EXPECT_EQ (e.status & 0x0f, 9);
        if (e.status == 0x99)
            notes.push_back (e.data1);
    }
    EXPECT_EQ (notes, (std::vector<int> { 36, 38, 42 }));
    EXPECT_EQ (events.size(), 6u); // every hit also ends
    EXPECT_EQ (processor->noteEngine.drumHits.load(), 3);
}

TEST_F (VoicePipeline, aSungToneIsPublished)
{
    play (sine (rate, 0.5, 220.0, 0.1));
    EXPECT_TRUE (processor->noteEngine.voiced.load());
    EXPECT_NEAR (processor->noteEngine.pitchHz.load(), 220.0f, 0.5f);
    // The slow envelope of a 0.1 sine sits between its rectified mean and its peak.
    EXPECT_GT (processor->noteEngine.levelDb.load(), -24.0f);
    // For a peak of 0.1 the rectified mean is 0.1 * 2 / pi = 0.064, or -23.9 dB, and the peak is
    // -20 dB.
    EXPECT_LT (processor->noteEngine.levelDb.load(), -20.0f);
}

TEST_F (VoicePipeline, bypassEndsASoundingHit)
{
    setParameter (*processor, ids::mode, 1.0f);
    setParameter (*processor, ids::ccEnv, 0.0f); // only the drum notes are under test
    auto signal = silence (rate, 0.1);
    // The signal is kept short so that play stops about 39 ms into the hit, before its note-off. A
    // longer tail would let the hit end by itself and leave bypass nothing to release.
    append (signal, burst (0.04, 0.03, [] (double t) { return 0.5 * std::sin (2.0 * M_PI * 100.0 * t); }));
    const auto events = play (signal);
    ASSERT_EQ (events.size(), 1u);
    ASSERT_EQ (events[0].status, 0x99);

    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    midi.clear();
    processor->processBlockBypassed (buffer, midi);
    const auto released = eventsOf (midi);
    ASSERT_EQ (released.size(), 1u);
    // The note-off must come at the first sample of the bypassed block, on the channel of the
    // note-on.
    EXPECT_EQ (released[0], (EmittedEvent { 0, 0x89, 36, 0 }));
    EXPECT_FALSE (processor->noteEngine.isNoteBitSet (36));
}

struct AllocationCase
{
    float mode;
    float response;
};

std::ostream& operator<< (std::ostream& os, const AllocationCase& c)
{
    return os << (c.mode > 0.5f ? "Beatbox" : "Melody") << (c.response > 0.5f ? " Snappy" : " Steady");
}

// VoicePipeline already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class VoicePipelineAllocation : public VoicePipeline, public ::testing::WithParamInterface<AllocationCase> {};

TEST_P (VoicePipelineAllocation, processingVoiceAndHitsAllocatesNothing)
{
    setParameter (*processor, ids::mode, GetParam().mode);
    setParameter (*processor, ids::response, GetParam().response);

    auto signal = sine (rate, 0.5, 220.0, 0.1);
    append (signal, drumPattern());
    juce::AudioBuffer<float> buffer (2, blockSize);

    // The guard starts after the signal and the buffer exist, since both allocate. Only the
    // copying, clearing and processing below are counted.
    AllocationGuard guard;
    for (size_t start = 0; start + blockSize <= signal.size(); start += blockSize)
    {
        for (int ch = 0; ch < 2; ++ch)
            buffer.copyFrom (ch, 0, signal.data() + start, blockSize);
        midi.clear();
        processor->processBlock (buffer, midi);
    }
    EXPECT_EQ (guard.allocations(), 0u);
}

INSTANTIATE_TEST_SUITE_P (Modes, VoicePipelineAllocation,
                          ::testing::Values (AllocationCase { 0.0f, 0.0f }, AllocationCase { 0.0f, 1.0f },
                                             AllocationCase { 1.0f, 0.0f }));

} // namespace
