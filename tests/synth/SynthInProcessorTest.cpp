// The synthesiser inside the processor: incoming MIDI plays the selected
// preset, and the block snapshot hands it the tuning and bend range.

#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"
#include "SoundAnalysis.h"

#include <gtest/gtest.h>

namespace murmel::test
{
namespace
{
class SynthInProcessor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Each test gets a new processor, so parameters and sounding notes do not leak between
        // tests. Blocks of up to 512 samples match the size announced here.
        processor = makeStandaloneProcessor();
        processor->prepareToPlay (48000.0, 512);
        setParameter (*processor, ids::voice, 0.0f);
    }

    /** Runs blocks of silent input, the given MIDI in the first; returns output channel 0. */
    std::vector<float> play (std::vector<std::array<uint8_t, 3>> firstBlockMidi, int blocks, int blockSize = 512)
    {
        std::vector<float> out;
        for (int b = 0; b < blocks; ++b)
        {
            juce::AudioBuffer<float> buffer (2, blockSize);
            buffer.clear();
            // The buffer is reused from block to block, so it is cleared each time; otherwise the
            // first block's notes could be sent again.
            midi.clear();
            if (b == 0)
                for (const auto& m : firstBlockMidi)
                    midi.addEvent (m.data(), 3, 0);
            processor->processBlock (buffer, midi);
            for (int i = 0; i < blockSize; ++i)
            {
                out.push_back (buffer.getSample (0, i));
                // The input is silent and the synth is mono, so both channels must match sample
                // for sample.
                EXPECT_EQ (buffer.getSample (1, i), buffer.getSample (0, i));
            }
        }
        return out;
    }

    std::unique_ptr<Processor> processor;
    juce::MidiBuffer midi = reservedMidiBuffer();
};
} // namespace

TEST_F (SynthInProcessor, IncomingNoteOnPlaysCandyLead)
{
    setParameter (*processor, ids::synth, 1.0f);
    // Running without MIDI first shows that the level measured after the note comes from the
    // synth.
    const auto silent = play ({}, 10);
    EXPECT_EQ (rms (silent, 0, silent.size()), 0.0);

    const auto x = play ({ { 0x90, 60, 100 } }, 20);
    EXPECT_EQ (processor->candySynth.presetIndex, 1);
    EXPECT_GT (rms (x, 0, x.size()), 0.01);
    EXPECT_EQ (processor->candySynth.voices[0].note, 60);
}

TEST_F (SynthInProcessor, OffPlaysOnlyTheDrums)
{
    setParameter (*processor, ids::synth, 0.0f);
    // Ten blocks of 512 samples give the 5120 that are measured. The processor keeps running
    // between the two calls, so the drum is tested after an ignored note-on.
    EXPECT_EQ (rms (play ({ { 0x90, 60, 100 } }, 10), 0, 5120), 0.0);
    EXPECT_GT (rms (play ({ { 0x99, 36, 127 } }, 10), 0, 5120), 0.01);
}

TEST_F (SynthInProcessor, SnapshotCopiesTheEngineTuningAndBendRange)
{
    setParameter (*processor, ids::a4, 440.0f);
    // The value 5 arrives in the synth as a bend range of 12, so this parameter's value is not
    // itself a number of semitones.
    setParameter (*processor, ids::range, 5.0f);
    setParameter (*processor, ids::synth, 40.0f);
    ASSERT_STREQ (presets()[40].name, "Sub Bass");
    const auto x = play ({ { 0x90, 57, 100 } }, 60);
    EXPECT_EQ (processor->candySynth.a4, 440.0f);
    EXPECT_EQ (processor->candySynth.bendRange, 12.0f);
    EXPECT_EQ (processor->candySynth.presetIndex, 40);
    // Note 57 is an octave below A4 at 440 Hz, so 220 Hz and about 218.2 samples. The 60 blocks
    // give 30720 samples, enough for a window that ends at 24000.
    EXPECT_NEAR (meanPeriod (x, 12000, 12000), 48000.0 / 220.0, 0.05);
}

TEST_F (SynthInProcessor, LongBlocksRenderInChunksWithoutAllocating)
{
    setParameter (*processor, ids::synth, 33.0f); // the heaviest preset
    juce::AudioBuffer<float> buffer (2, 2048);
    // Two blocks run before the guard exists, so one-off work in the first blocks is not counted.
    for (int warmUp = 0; warmUp < 2; ++warmUp)
    {
        buffer.clear();
        midi.clear();
        processor->processBlock (buffer, midi);
    }

    buffer.clear();
    midi.clear();
    for (uint8_t n = 0; n < 12; ++n)
    {
        const uint8_t on[] { 0x90, (uint8_t) (48 + n), 100 };
        // The twelve note-ons fall 100 samples apart, from 0 to 1100, so they land in different
        // chunks. They are added before the guard, since filling the buffer may itself allocate.
        midi.addEvent (on, 3, 100 * n);
    }
    AllocationGuard guard;
    processor->processBlock (buffer, midi);
    EXPECT_EQ (guard.allocations(), 0u);
    // Looks at the second half of the block, so a render that stopped early in a long block would
    // fail here.
    EXPECT_GT (buffer.getMagnitude (0, 1024, 1024), 0.0f);
}

} // namespace murmel::test
