/*
 * Holds a sung note, bypasses the processor for one block and looks for the matching note-off in
 * three places: the block's MIDI, the port's queue and the recorded take. The two queues are
 * emptied just before the bypass, so whatever they hold afterwards came from that block.
 */
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

// Bypassing while a note sounds must end it everywhere the note-on went: the
// block's MIDI, the virtual port's queue and a running take.
TEST (BypassOutlets, noteOffsReachThePortAndTheTake)
{
    const auto take = renderTestVoice ({ { 220.0, 1.0, 0.0 } });
    auto processor = makeStandaloneProcessor();
    setParameter (*processor, ids::ccEnv, 0.0f);
    processor->prepareToPlay (48000.0, 512);
    // The flag is set by hand and the message loop never runs here, so the words stay queued until
    // the test drains them.
    processor->portOpen = true;
    processor->takeRecording = true;

    // 36000 samples are 0.75 s, which ends inside the one-second note.
    runTake (*processor, take.samples, 512, 36000);
    juce::AudioBuffer<float> block (2, 512);
    block.clear();
    auto midi = reservedMidiBuffer();
    ASSERT_GE (processor->noteEngine.soundingNote.load(), 0) << "the voice holds a note when bypassed";
    auto sounding = (uint8_t) processor->noteEngine.soundingNote.load();

    // Empty both queues, as the port thread and the take recorder would.
    std::vector<RecEvent> recorded;
    processor->drainRecording (recorded);
    processor->portFifo.discard();
    auto clockBefore = processor->takeClock.load();

    midi.clear();
    processor->processBlockBypassed (block, midi);
    EXPECT_EQ (processor->takeClock.load(), clockBefore + 512);

    auto isNoteOff = [sounding] (uint8_t status, uint8_t data1)
    { return (status & 0xf0) == 0x80 && (status & 0x0f) == 0 && data1 == sounding; };

    bool inMidi = false;
    for (auto& e : eventsOf (midi))
        inMidi |= e.position == 0 && isNoteOff (e.status, e.data1);
    EXPECT_TRUE (inMidi);

    bool onPort = false;
    processor->portFifo.drain ([&] (int32_t word) { onPort |= isNoteOff (packedStatus (word), packedData1 (word)); });
    EXPECT_TRUE (onPort);

    recorded.clear();
    processor->drainRecording (recorded);
    bool inTake = false;
    // Take times are in seconds, so a clock of 48000 would give 1.0; the note-off must carry the
    // time of the bypassed block's first sample.
    for (auto& e : recorded)
        inTake |= isNoteOff (e.status, e.data1) && e.time == (double) clockBefore / 48000.0;
    EXPECT_TRUE (inTake);
}
