/*
 * Drives whole blocks of audio and MIDI through a standalone processor and checks what comes out:
 * the voice in the audio buffer, the events in the MIDI buffer, the port and take rings, the take
 * clock and the tempo. The fixture prepares the processor at 48 kHz with 512 samples; tests that
 * need several chunks prepare it again with 64 and pass a longer block. Audio and MIDI are
 * processed in place, so tests copy the input first where they compare against it, and clear the
 * MIDI between blocks where old events would come back in.
 */
#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace murmel;
using namespace murmel::test;

namespace
{
// GoogleTest builds a new fixture for each test, so clocks, rings and parameters start fresh and
// no test depends on another.
class Pipeline : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = makeStandaloneProcessor();
        processor->prepareToPlay (48000.0, 512);
    }

    // The MIDI member is both input and output: what a test adds goes in, and what the processor
    // emits is left there afterwards. Unless it is cleared, that output is the next block's input.
    void run (juce::AudioBuffer<float>& buffer) { processor->processBlock (buffer, midi); }

    void runSilence (int numSamples)
    {
        juce::AudioBuffer<float> buffer (2, numSamples);
        buffer.clear();
        run (buffer);
    }

    std::unique_ptr<Processor> processor;
    juce::MidiBuffer midi = reservedMidiBuffer();
};

// A play head that reports one tempo. With no tempo it still returns a position, only without a
// bpm, which is a different case from having no play head at all.
struct FixedTempo final : juce::AudioPlayHead
{
    explicit FixedTempo (std::optional<double> b) : bpm (b) {}

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        if (bpm)
            info.setBpm (*bpm);
        return info;
    }

    std::optional<double> bpm;
};

// Fills each channel with a sine whose level is the channel number, counted from one, times scale.
// Channel two is thus twice channel one (at sample 100, 1.683 against 0.841), so a test can tell
// which of them was read.
juce::AudioBuffer<float> rampBuffer (int channels, int numSamples, float scale = 1.0f)
{
    juce::AudioBuffer<float> buffer (channels, numSamples);
    for (int ch = 0; ch < channels; ++ch)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (ch, i, scale * (float) (ch + 1) * std::sin (0.01f * (float) i));
    return buffer;
}
} // namespace

TEST_F (Pipeline, autoInputTakesChannelTwoOnlyWhenClearlyLouder)
{
    setParameter (*processor, ids::voice, 100.0f);
    struct Case { float peak1; int expectedChannel; };
    // Against a first-channel peak of 0.5, a second peak of 0.7 (1.4 times) must not switch, while
    // 0.71 (1.42 times) must. The switching point is pinned between the two.
    for (auto c : { Case { 0.7f, 0 }, Case { 0.7000001f * 1.0f + 0.01f, 1 } })
    {
        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        // The peaks sit at different samples, 10 and 20, so the position of the one that survives
        // tells which channel was taken.
        buffer.setSample (0, 10, 0.5f);
        buffer.setSample (1, 20, c.peak1);
        run (buffer);
        auto fromChannel0 = buffer.getSample (0, 10) == 0.5f && buffer.getSample (0, 20) == 0.0f;
        EXPECT_EQ (fromChannel0 ? 0 : 1, c.expectedChannel) << c.peak1;
    }
}

TEST_F (Pipeline, inputTwoOnAMonoDeviceReadsChannelOne)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    // The fixture prepared the processor for its former layout, so it has to be prepared again
    // after the change.
    processor->prepareToPlay (48000.0, 512);
    setParameter (*processor, ids::voice, 50.0f);
    setParameter (*processor, ids::input, 2.0f);

    // The buffer has two channels because the output is stereo. The second holds the doubled sine,
    // so reading it as input two would give twice the expected level.
    auto buffer = rampBuffer (2, 128);
    auto input = buffer;
    run (buffer);
    for (int i = 0; i < 128; ++i)
    {
        EXPECT_FLOAT_EQ (buffer.getSample (0, i), 0.5f * input.getSample (0, i));
        EXPECT_FLOAT_EQ (buffer.getSample (1, i), 0.5f * input.getSample (0, i));
    }
}

TEST_F (Pipeline, voiceThroughCrossesChunkBoundariesUnchanged)
{
    // With 64 samples prepared, a block of 1000 takes 15 full chunks and one of 40. A lost or
    // repeated sample at a chunk edge would shift all that follows.
    processor->prepareToPlay (48000.0, 64);
    setParameter (*processor, ids::voice, 100.0f);
    setParameter (*processor, ids::input, 1.0f);
    auto buffer = rampBuffer (2, 1000);
    auto input = buffer;
    run (buffer);
    for (int i = 0; i < 1000; ++i)
    {
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << i;
        ASSERT_FLOAT_EQ (buffer.getSample (1, i), input.getSample (0, i)) << i;
    }
    // This is the first block since the processor was made, so the write position equals the
    // samples written and the last one sits in slot 999.
    EXPECT_EQ (processor->inputRingWrite.load(), 1000);
    EXPECT_FLOAT_EQ (processor->inputRing[999], input.getSample (0, 999));
}

TEST_F (Pipeline, monoOutputCarriesTheVoice)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    ASSERT_TRUE (processor->setBusesLayout (layout));
    processor->prepareToPlay (48000.0, 512);
    setParameter (*processor, ids::voice, 100.0f);
    processor->mixBuffer.clear();

    // One channel only, as a mono device would supply. The voice is expected at full level, unlike
    // the mix, which a mono output halves.
    auto buffer = rampBuffer (1, 300);
    auto input = buffer;
    run (buffer);
    for (int i = 0; i < 300; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), input.getSample (0, i));
}

TEST_F (Pipeline, tempoComesFromThePlayHeadWithinLimits)
{
    struct Case { std::optional<double> bpm; double expected; };
    // The order matters. Too low and NaN both give 120, too high is held at 999, and 20 is still
    // accepted. NaN follows 20 to show a reset rather than a kept value, and the missing tempo
    // comes last to show that 87.5 is kept.
    const Case cases[] { { 10.0, 120.0 }, { 1500.0, 999.0 }, { 20.0, 20.0 },
                         { std::nan (""), 120.0 }, { 87.5, 87.5 }, { std::nullopt, 87.5 } };
    for (auto& c : cases)
    {
        FixedTempo head (c.bpm);
        processor->setPlayHead (&head);
        runSilence (64);
        EXPECT_DOUBLE_EQ (processor->hostBpm.load(), c.expected);
    }
    // The last head has gone out of scope, so it must be detached before another block asks for
    // the tempo.
    processor->setPlayHead (nullptr);
    runSilence (64);
    EXPECT_DOUBLE_EQ (processor->hostBpm.load(), 87.5);
}

TEST_F (Pipeline, incomingMidiNeverReachesAnyOutlet)
{
    // Both outlets are opened, otherwise their empty rings would prove nothing.
    processor->portOpen = true;
    processor->takeRecording = true;
    midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 100), 5);
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 7, 100), 6);
    midi.addEvent (juce::MidiMessage::noteOff (1, 60), 700); // beyond the block
    runSilence (256);
    EXPECT_TRUE (midi.isEmpty());
    EXPECT_EQ (processor->portFifo.getNumReady(), 0);
    EXPECT_EQ (processor->takeFifo.getNumReady(), 0);
    // The two events inside the 256 samples are kept for playing; the note-off at 700 lies past
    // the block's end and is dropped.
    EXPECT_EQ (processor->inputMidi.getNumEvents(), 2);
}

TEST_F (Pipeline, interfaceMidiReachesEveryOutletAtTheChunkStart)
{
    setParameter (*processor, ids::ccEnv, 0.0f); // silence would send its envelope value once
    processor->portOpen = true;
    processor->takeRecording = true;
    runSilence (480); // the take clock now stands at 480 samples
    ASSERT_TRUE (pushUiMidi (*processor, 0x92, 64, 90));
    runSilence (256);

    EXPECT_EQ (eventsOf (midi), (std::vector<EmittedEvent> { { 0, 0x92, 64, 90 } }));
    std::vector<int32_t> port;
    processor->portFifo.drain ([&] (int32_t word) { port.push_back (word); });
    EXPECT_EQ (port, std::vector<int32_t> { packMidi (0x92, 64, 90) });
    std::vector<RecEvent> take;
    processor->drainRecording (take);
    ASSERT_EQ (take.size(), 1u);
    // The take time is the clock at the chunk's start in seconds: 480 samples at 48 kHz is 0.01 s.
    EXPECT_DOUBLE_EQ (take[0].time, 480.0 / 48000.0);
    EXPECT_EQ (take[0].status, 0x92);
}

TEST_F (Pipeline, portAndTakeRingsStayEmptyWhileClosed)
{
    ASSERT_TRUE (pushUiMidi (*processor, 0x90, 60, 100));
    runSilence (128);
    EXPECT_EQ (eventsOf (midi).size(), 1u);
    EXPECT_EQ (processor->portFifo.getNumReady(), 0);
    EXPECT_EQ (processor->takeFifo.getNumReady(), 0);
}

TEST_F (Pipeline, calibrationStepSilencesSoundButNotMidi)
{
    setParameter (*processor, ids::voice, 100.0f);
    // Step 0 already counts as calibrating; the idle value is a different one, as the other tests
    // hear the voice without touching this field.
    processor->noteEngine.calibStep = 0;
    ASSERT_TRUE (pushUiMidi (*processor, 0x90, 60, 100));
    auto buffer = rampBuffer (2, 256);
    run (buffer);
    EXPECT_EQ (buffer.getMagnitude (0, 0, 256), 0.0f);
    EXPECT_EQ (buffer.getMagnitude (1, 0, 256), 0.0f);
    EXPECT_EQ (eventsOf (midi).size(), 1u);
}

TEST_F (Pipeline, takeClockAdvancesByEveryBlock)
{
    runSilence (100);
    // An empty block must be accepted and leave the clock at 100.
    runSilence (0);
    runSilence (1500);
    // The clock counts samples even while no take is recorded, and a block longer than the
    // prepared 512 counts in full: 100 + 0 + 1500.
    EXPECT_EQ (processor->takeClock.load(), 1600);
    processor->takeRecording = true;
    runSilence (7);
    EXPECT_EQ (processor->takeClock.load(), 1607);
}

TEST_F (Pipeline, bypassedBlocksStillAdvanceTheTakeClockAndLeaveAudioAlone)
{
    auto buffer = rampBuffer (2, 300);
    auto input = buffer;
    processor->processBlockBypassed (buffer, midi);
    EXPECT_EQ (processor->takeClock.load(), 300);
    for (int i = 0; i < 300; ++i)
        ASSERT_EQ (buffer.getSample (1, i), input.getSample (1, i));
}

TEST_F (Pipeline, ringsHoldOneLessThanTheirCapacityAndDrainInOrderAcrossTheWrap)
{
    setParameter (*processor, ids::ccEnv, 0.0f); // silence would send its envelope value once
    processor->takeRecording = true;
    // Sends count numbered controller events, as many per block as the interface queue holds, with
    // a block after each batch to empty it. The number is split over the two 7-bit data bytes:
    // 10000 becomes 16 and 78, since 78 * 128 + 16 = 10000. Controllers start no notes.
    auto pushThroughBlocks = [this] (int first, int count)
    {
        for (int i = first; i < first + count;)
        {
            int inBlock = 0;
            while (i < first + count && inBlock < Processor::uiMidiCapacity - 1)
            {
                ASSERT_TRUE (pushUiMidi (*processor, 0xB0, (uint8_t) (i & 127), (uint8_t) ((i >> 7) & 127)));
                ++i;
                ++inBlock;
            }
            // Otherwise the events emitted by the previous batch would enter this block as
            // incoming MIDI.
            midi.clear();
            runSilence (64);
        }
    };

    processor->portOpen = true; // no port thread reads, so this ring fills up and drops the rest
    pushThroughBlocks (0, 10000);
    std::vector<RecEvent> take;
    processor->drainRecording (take);
    ASSERT_EQ (take.size(), 10000u);
    std::vector<int32_t> port;
    processor->portFifo.drain ([&] (int32_t word) { port.push_back (word); });
    ASSERT_EQ ((int) port.size(), Processor::portCapacity - 1);
    for (int k = 0; k < Processor::portCapacity - 1; ++k)
        ASSERT_EQ (port[(size_t) k], packMidi (0xB0, (uint8_t) (k & 127), (uint8_t) ((k >> 7) & 127))) << k;
    processor->portOpen = false;

    // The take ring was drained after 10000 events, so it is empty but its positions have moved
    // on, and filling it crosses the end of its storage.
    pushThroughBlocks (10000, 16384); // more than fits: wraps and overflows
    take.clear();
    processor->drainRecording (take);
    ASSERT_EQ (take.size(), (size_t) Processor::takeCapacity - 1);
    for (size_t k = 0; k < take.size(); ++k)
    {
        // The kept events start at 10000 without a gap, so a full ring refuses the newest events
        // instead of overwriting the oldest.
        auto i = (int) (10000 + k);
        ASSERT_EQ (take[k].data1, i & 127) << k;
        ASSERT_EQ (take[k].data2, (i >> 7) & 127) << k;
    }
}

TEST_F (Pipeline, blocksAllocateNothing)
{
    setParameter (*processor, ids::voice, 50.0f);
    processor->portOpen = true;
    processor->takeRecording = true;
    auto buffer = rampBuffer (2, 512, 0.3f);
    processor->processBlock (buffer, midi); // warm-up outside the guard
    // Created after the warm-up, so that only the following 375 blocks (four seconds) are counted.
    // The buffer is never refilled: each block takes the previous output as its input.
    AllocationGuard guard;
    for (int block = 0; block < 48000 * 4 / 512; ++block)
    {
        midi.clear();
        processor->processBlock (buffer, midi);
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_EQ (guard.frees(), 0u);
}

TEST (EventList, dropsEverythingPastItsCapacity)
{
    EventList list;
    for (int i = 0; i < EventList::capacity; ++i)
        ASSERT_TRUE (list.add (i, 0x90, 60, 1));
    // A full list reports the refusal and stays as it was, which the unchanged count and last
    // event confirm.
    EXPECT_FALSE (list.add (1024, 0x80, 60, 0));
    EXPECT_EQ (list.count, 1024);
    EXPECT_EQ (list.events[1023].sampleOffset, 1023);
}

// A take started while a block runs: the chunks after the reset stamp from the new clock.
TEST_F (Pipeline, aTakeStartedDuringABlockStampsFromTheFreshClock)
{
    // Stands in for a take started in the middle of a block: the keyboard state calls its
    // listeners synchronously, so the clock is reset while processBlock is still running.
    struct ResetOnNote final : juce::MidiKeyboardState::Listener
    {
        explicit ResetOnNote (Processor& p) : processor (p) {}
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { processor.takeClock.store (0); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
        Processor& processor;
    } resetter (*processor);

    runSilence (48000);
    processor->takeRecording = true;
    processor->keyboardState.addListener (&resetter);
    ASSERT_TRUE (pushUiMidi (*processor, 0x90, 60, 100));
    midi.clear();
    midi.addEvent (juce::MidiMessage::noteOn (1, 72, (juce::uint8) 90), 0); // the take starts here
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    run (buffer);
    processor->keyboardState.removeListener (&resetter);

    std::vector<RecEvent> take;
    processor->drainRecording (take);
    ASSERT_EQ (take.size(), 1u);
    // A clock value read before the reset would stamp the note at 48000 / 48000 = 1 s, and adding
    // the block to that value would leave the clock at 48256 instead of 256.
    EXPECT_DOUBLE_EQ (take[0].time, 0.0);
    EXPECT_EQ (processor->takeClock.load(), 256);
}

// The input choice belongs to the block's parameter snapshot: a change made while a
// block runs must wait for the next block, not switch channels between two chunks.
TEST_F (Pipeline, inputChoiceHoldsForTheWholeBlock)
{
    // Changes the input choice from inside the running block, at the moment the note reaches the
    // keyboard state.
    struct SwitchInputOnNote final : juce::MidiKeyboardState::Listener
    {
        explicit SwitchInputOnNote (Processor& p) : processor (p) {}
        void handleNoteOn (juce::MidiKeyboardState*, int, int, float) override { setParameter (processor, ids::input, 2.0f); }
        void handleNoteOff (juce::MidiKeyboardState*, int, int, float) override {}
        Processor& processor;
    } switcher (*processor);

    processor->prepareToPlay (48000.0, 64);
    setParameter (*processor, ids::voice, 100.0f);
    // Turns the built-in sound down to the bottom of its range, so the note that triggers the
    // switch does not disturb the comparison with the voice.
    setParameter (*processor, ids::synthVol, -60.0f);
    setParameter (*processor, ids::input, 1.0f);
    processor->keyboardState.addListener (&switcher);
    ASSERT_TRUE (pushUiMidi (*processor, 0x90, 60, 100)); // heard in the first of two chunks

    auto buffer = rampBuffer (2, 128);
    auto input = buffer;
    run (buffer);
    processor->keyboardState.removeListener (&switcher);

    // If the second chunk read the new choice, samples 64 to 127 would carry the doubled second
    // channel.
    for (int i = 0; i < 128; ++i)
        ASSERT_FLOAT_EQ (buffer.getSample (0, i), input.getSample (0, i)) << i;
}

// A keyboard or controller may send system-exclusive messages; they play nothing,
// and must not make the audio thread allocate on their way through.
TEST_F (Pipeline, longIncomingMessagesAllocateNothing)
{
    setParameter (*processor, ids::source, 2.0f); // the synthesiser and the sampler both listen
    std::vector<juce::uint8> sysex (200, 0x11);
    // JUCE keeps messages of a few bytes inside the object but puts longer ones on the heap, so a
    // copy of this one made during a block would show as an allocation.
    auto message = juce::MidiMessage::createSysExMessage (sysex.data(), (int) sysex.size());
    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    midi.addEvent (message, 10);
    run (buffer); // warm-up

    AllocationGuard guard;
    for (int i = 0; i < 50; ++i)
    {
        // Clearing a MidiBuffer keeps its storage, so the events added below, which fall under the
        // guard as well, can reuse it.
        midi.clear();
        midi.addEvent (message, 10);
        midi.addEvent (juce::MidiMessage::noteOn (1, 60, (juce::uint8) 90), 20);
        midi.addEvent (juce::MidiMessage::noteOff (1, 60), 200);
        run (buffer);
    }
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_EQ (guard.frees(), 0u);
}
