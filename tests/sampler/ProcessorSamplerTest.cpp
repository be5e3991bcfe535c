/*
 * Plays the sampler inside a whole processor: a WAV at a constant 0.5 is loaded through setZones,
 * MIDI goes in through processBlock and output samples are read back. The tests run the message
 * loop and process blocks in turn on one thread, because finishing loads and freeing old zone maps
 * both wait for that loop. The last test makes its own processors, to destroy them with loads
 * still queued.
 */
#include "TestFiles.h"
#include "params/ParameterIds.h"

#include "common/AllocationGuard.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
constexpr int blockSize = 512;

class ProcessorSampler : public ::testing::Test
{
protected:
    // A constant 0.5 sample makes the expected output a single number: at centre pan it is 0.5 x
    // 1.41 x cos(pi/4) = 0.49851. Full sustain with a short attack and release lets a note reach
    // that level within one block and be silent by the end of the block after its note-off.
    void SetUp() override
    {
        juce::AudioBuffer<float> level (1, 48000);
        juce::FloatVectorOperations::fill (level.getWritePointer (0), 0.5f, 48000);
        writeAudioFile (file, level, 48000.0);

        processor = makeStandaloneProcessor();
        processor->prepareToPlay (48000.0, blockSize);
        setParameter (*processor, ids::source, 1.0f); // Sampler
        setParameter (*processor, ids::synth, 0.0f); // the built-in synthesiser stays silent when the source changes
        setParameter (*processor, ids::smpVol, 0.0f);
        setParameter (*processor, ids::smpAtk, 0.5f);
        setParameter (*processor, ids::smpSus, 100.0f);
        setParameter (*processor, ids::smpRel, 1.0f);
    }

    // Waits up to 3000 x 10 ms = 30 s, running the message loop between looks at the counter. A
    // failed ASSERT leaves only this function, so the calling test carries on.
    void load (std::vector<SampleZone> zones)
    {
        processor->setZones (std::move (zones));
        for (int i = 0; i < 3000 && processor->pendingLoads.load() > 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        ASSERT_EQ (processor->pendingLoads.load(), 0);
    }

    SampleZone loopZone() const
    {
        SampleZone z;
        z.file = file.getFullPathName();
        z.mode = PlayMode::loop;
        return z;
    }

    /** One block of silence in, with the given MIDI; returns the left output. */
    float run (std::initializer_list<juce::MidiMessage> messages = {})
    {
        midi.clear();
        for (const auto& m : messages)
            midi.addEvent (m, 0);
        buffer.clear();
        processor->processBlock (buffer, midi);
        return buffer.getSample (0, blockSize - 1);
    }

    TempFolder folder;
    // Built from folder, so it must stay declared after it: members are initialised in declaration
    // order.
    juce::File file = folder / "level.wav";
    std::unique_ptr<Processor> processor;
    juce::AudioBuffer<float> buffer { 2, blockSize };
    juce::MidiBuffer midi = reservedMidiBuffer();
};
} // namespace

TEST_F (ProcessorSampler, incomingNotesPlayTheLoadedZones)
{
    load ({ loopZone() });
    EXPECT_EQ (run(), 0.0f);
    EXPECT_NEAR (run ({ juce::MidiMessage::noteOn (1, 60, 1.0f) }), 0.49851, 1e-4);
    EXPECT_NEAR (buffer.getSample (1, blockSize - 1), 0.49851, 1e-4);
    run ({ juce::MidiMessage::noteOff (1, 60) });
    EXPECT_EQ (run(), 0.0f);
}

TEST_F (ProcessorSampler, aNoteLetGoWhileTheSamplerIsOffDoesNotComeBack)
{
    load ({ loopZone() });
    run ({ juce::MidiMessage::noteOn (1, 60, 1.0f) });

    struct Case { const char* name; std::function<void (Processor&, bool)> mute; };
    const Case cases[] {
        { ids::source, [] (Processor& p, bool m) { setParameter (p, ids::source, m ? 0.0f : 1.0f); } },
        { "level", [] (Processor& p, bool m) { setParameter (p, ids::smpVol, m ? -60.0f : 0.0f); } },
        { "calibration", [] (Processor& p, bool m) { p.noteEngine.calibStep.store (m ? 0 : -1); } },
    };

    for (const auto& c : cases)
    {
        run ({ juce::MidiMessage::noteOn (1, 64, 1.0f) });
        EXPECT_GT (run(), 0.0f) << c.name;
        c.mute (*processor, true);
        // In the first case note 60 is still held from before the loop and only the all-notes-off
        // ends it; 64 also gets its own note-off. Both messages arrive in a muted block, and
        // losing them would leave the looping zone sounding once unmuted.
        run ({ juce::MidiMessage::noteOff (1, 64), juce::MidiMessage::allNotesOff (1) });
        c.mute (*processor, false);
        run();
        EXPECT_EQ (run(), 0.0f) << c.name;
    }
}

TEST_F (ProcessorSampler, theTimerFreesRetiredMaps)
{
    load ({ loopZone() });
    run();
    load ({ loopZone(), loopZone() });
    run();
    run(); // the first loaded map has nothing playing and retires
    ASSERT_NE (processor->sampler.retiredMap.load(), nullptr);

    for (int i = 0; i < 100 && processor->sampler.retiredMap.load() != nullptr; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (processor->sampler.retiredMap.load(), nullptr);
    EXPECT_EQ (processor->sampler.ownedMaps.size(), 2u) << "current and draining";
}

TEST_F (ProcessorSampler, playingAndTakingNewMapsAllocatesNothing)
{
    load ({ loopZone() });
    size_t allocations = 0;
    for (int round = 0; round < 3; ++round)
    {
        load ({ loopZone(), loopZone() }); // installs: the message thread's part
        for (int i = 0; i < 8; ++i)
        {
            midi.clear();
            // Each block starts one note and lets the previous one go: i = 3 plays 51 at sample 30
            // and releases 50 at sample 35. Note 55 gets no note-off, so the next round's map
            // arrives while it is held.
            midi.addEvent (juce::MidiMessage::noteOn (1, 48 + i, 0.7f), 10 * i);
            midi.addEvent (juce::MidiMessage::noteOff (1, 47 + i), 10 * i + 5);
            buffer.clear();
            // Made after the MIDI is filled, so only processBlock is counted.
            AllocationGuard guard;
            processor->processBlock (buffer, midi);
            allocations += guard.allocations() + guard.frees();
        }
        juce::MessageManager::getInstance()->runDispatchLoopUntil (120); // the timer frees
    }
    EXPECT_EQ (allocations, 0u);
}

TEST (ProcessorLoading, destroyingTheProcessorWithLoadsQueuedRunsNoCompletion)
{
    TempFolder folder;
    const auto big = toneFile (folder / "big.wav", 2, 30 * 48000, 48000.0);
    for (int round = 0; round < 3; ++round)
    {
        auto processor = makeStandaloneProcessor();
        for (int i = 0; i < 4; ++i)
        {
            SampleZone z;
            z.file = big.getFullPathName();
            z.root = 40 + i;
            processor->setZones ({ z, z });
        }
        // Waits 0, 10 and 20 ms, so that destruction meets the loading at different points.
        juce::Thread::sleep (round * 10);
        processor.reset();
        // Delivers whatever is still posted to the message thread; a completion running now would
        // find its processor gone.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (100);
    }
    SUCCEED();
}
