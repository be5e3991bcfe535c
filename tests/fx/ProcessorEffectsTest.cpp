/*
 * These tests run a standalone processor block by block and check that the effects rack and the
 * station take part in its output, are sized by prepareToPlay, and do no heap work while audio
 * runs. Input is always silent, so whatever sound appears was made inside the processor. Settings
 * go in as parameters or straight into the station's atomics before a block is run.
 */
#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
class ProcessorEffects : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeStandaloneProcessor();
        setParameter (*processor, ids::voice, 0.0f); // only the instrument mix reaches the output
        processor->prepareToPlay (48000.0, 512);
    }

    // Returns the member buffer itself, so the next call overwrites what an earlier reference
    // showed. Clearing comes first because processBlock writes its output in place, and that would
    // otherwise be the next block's input.
    const juce::AudioBuffer<float>& runSilentBlock()
    {
        buffer.clear();
        midi.clear();
        processor->processBlock (buffer, midi);
        return buffer;
    }

    std::unique_ptr<Processor> processor;
    juce::AudioBuffer<float> buffer { 2, 512 };
    juce::MidiBuffer midi = reservedMidiBuffer();
};
} // namespace

TEST_F (ProcessorEffects, RackRunsOnTheMix)
{
    EXPECT_EQ (runSilentBlock().getMagnitude (0, 512), 0.0f);

    // The tape module's hiss is the one effect that sounds on silence.
    setParameter (*processor, ids::fxOn (9), 1.0f);
    setParameter (*processor, ids::tapeNoise, 100.0f);
    runSilentBlock();
    EXPECT_GT (runSilentBlock().getMagnitude (0, 512), 0.0f);
}

TEST_F (ProcessorEffects, StationSoundReachesTheOutputAndTheDecks)
{
    auto& station = processor->station;
    station.sound.clear();
    // Unequal values on the two sides would show swapped or summed channels.
    station.sound.setSample (0, 10, 0.5f);
    station.sound.setSample (1, 10, 0.25f);
    station.soundLength.store (100);
    station.soundPosition.store (0);
    station.soundState.store ((int32_t) SoundState::playing);
    station.decks[0].command.store ((int32_t) DeckCommand::record);

    const auto& out = runSilentBlock();
    EXPECT_EQ (out.getSample (0, 10), 0.5f);
    EXPECT_EQ (out.getSample (1, 10), 0.25f);
    // The deck records the whole 512-sample block, though the sound is only 100 samples long.
    EXPECT_EQ (station.decks[0].length.load(), 512);
    EXPECT_EQ (station.decks[0].tape.getSample (0, 10), 0.5f);
}

TEST_F (ProcessorEffects, PrepareSizesRackAndStationToTheDevice)
{
    // Differs from the 48000 Hz and 512 samples of SetUp, so sizes left from there would show:
    // 882000 is 20 s at 44100 Hz, where 48000 Hz would give 960000.
    processor->prepareToPlay (44100.0, 32);
    EXPECT_EQ (processor->rack.dryCopy.getNumSamples(), 64);
    EXPECT_EQ (processor->rack.tape.size, 2048);
    EXPECT_EQ (processor->station.decks[2].tape.getNumSamples(), 882000);
}

TEST_F (ProcessorEffects, WholeRackAndStationAllocateNothing)
{
    for (int i = 0; i < 10; ++i)
        setParameter (*processor, ("fxOn" + juce::String (i)).toRawUTF8(), 1.0f);
    processor->station.plateActive.store (1.0f);
    processor->station.decks[1].command.store ((int32_t) DeckCommand::record);
    runSilentBlock(); // the parameter snapshot and first use outside the guard

    AllocationGuard guard;
    // 48000 / 512 rounds down to 93 blocks, just under a second of audio.
    for (int block = 0; block < 48000 / 512; ++block)
        runSilentBlock();
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_EQ (guard.frees(), 0u);
}
