/*
 * Checks what a processor promises before any audio runs: how a new instance describes itself,
 * which bus layouts it takes, how large prepareToPlay makes its buffers, and what its calibration
 * and recording ring hold before use. Each test builds its own processor, so none depends on what
 * another left behind.
 */
#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace murmel;
using murmel::test::makeStandaloneProcessor;

TEST (Processor, freshProcessorDescribesItself)
{
    auto p = makeStandaloneProcessor();
    EXPECT_EQ (p->getName(), "Murmel MIDI");
    EXPECT_DOUBLE_EQ (p->getTailLengthSeconds(), 0.5);
    EXPECT_TRUE (p->acceptsMidi());
    EXPECT_TRUE (p->producesMidi());
    EXPECT_FALSE (p->isMidiEffect());
    EXPECT_TRUE (p->hasEditor());
    EXPECT_EQ (p->getNumPrograms(), 7);
    EXPECT_EQ (p->getCurrentProgram(), 0);
    EXPECT_EQ (p->apvts.getRawParameterValue (ids::port)->load(), 1.0f);
    EXPECT_EQ (p->apvts.state.getType().toString(), "MURMEL");
    EXPECT_EQ (p->getTotalNumInputChannels(), 2);
    EXPECT_EQ (p->getTotalNumOutputChannels(), 2);
    EXPECT_EQ (p->getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (p->getBus (false, 0)->getName(), "Output");
}

TEST (Processor, outsideTheStandaloneWrapperThePortStaysOff)
{
    // Built directly, not through makeStandaloneProcessor, whose processor reads 1 for the same
    // parameter.
    Processor p;
    EXPECT_EQ (p.apvts.getRawParameterValue (ids::port)->load(), 0.0f);
}

TEST (Processor, acceptsMonoOrStereoOnBothBusesOnly)
{
    auto p = makeStandaloneProcessor();
    using Set = juce::AudioChannelSet;
    // hasIn and hasOut decide whether the layout gets that bus at all. The last two rows leave one
    // out, which is not the same as the disabled row, where the bus is there but has no channels.
    struct Case { Set in, out; bool hasIn, hasOut, accepted; };
    const Case cases[] {
        { Set::mono(), Set::mono(), true, true, true },
        { Set::mono(), Set::stereo(), true, true, true },
        { Set::stereo(), Set::mono(), true, true, true },
        { Set::stereo(), Set::stereo(), true, true, true },
        { Set::create5point1(), Set::stereo(), true, true, false },
        { Set::stereo(), Set::quadraphonic(), true, true, false },
        { Set::disabled(), Set::stereo(), true, true, false },
        { Set::stereo(), Set::stereo(), false, true, false },
        { Set::stereo(), Set::stereo(), true, false, false },
    };
    for (auto& c : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        if (c.hasIn) layout.inputBuses.add (c.in);
        if (c.hasOut) layout.outputBuses.add (c.out);
        EXPECT_EQ (p->checkBusesLayoutSupported (layout), c.accepted)
            << c.in.getDescription() << " -> " << c.out.getDescription();
    }
}

TEST (Processor, prepareSizesChunkBuffersWithA64SampleFloor)
{
    auto p = makeStandaloneProcessor();
    // A block of 32 must still give 64 samples, while 512 lies above the floor and is taken as it
    // is. Going from small to large also shows that a second prepare resizes the buffers.
    p->prepareToPlay (44100.0, 32);
    EXPECT_EQ (p->monoIn.size(), 64u);
    EXPECT_EQ (p->mixBuffer.getNumSamples(), 64);
    p->prepareToPlay (48000.0, 512);
    EXPECT_EQ (p->monoIn.size(), 512u);
    EXPECT_EQ (p->synthBuffer.size(), 512u);
    EXPECT_EQ (p->mixBuffer.getNumChannels(), 2);
    EXPECT_EQ (p->mixBuffer.getNumSamples(), 512);
    EXPECT_DOUBLE_EQ (p->sampleRate, 48000.0);
}

TEST (Processor, calibrationStartsAtTheBuiltInProfile)
{
    auto p = makeStandaloneProcessor();
    // Sixteen values in a fixed order: five f1, five f2, three low, three high.
    const float expected[] { 750, 480, 300, 480, 330, 1250, 2000, 2300, 900, 800,
                             0.55f, 0.12f, 0.03f, 0.03f, 0.18f, 0.55f };
    for (size_t i = 0; i < std::size (expected); ++i)
        EXPECT_FLOAT_EQ (p->calibration[i].load(), expected[i]) << i;
}

TEST (Processor, drainRecordingOnAnEmptyRingLeavesTheVectorAlone)
{
    auto p = makeStandaloneProcessor();
    // Starts with three events, so a call that cleared the vector would show as a size of 0.
    std::vector<RecEvent> events (3);
    p->drainRecording (events);
    EXPECT_EQ (events.size(), 3u);
}
