/*
 * Sings rendered test voices through the whole processor and checks the MIDI that comes out. A
 * take is rendered from a list of notes, cut into blocks and passed to processBlock; the events of
 * the blocks are put on one time line, then compared with the melody or with another run. Several
 * tests also check that every note-on is ended. The tests that change a setting mid-take, count
 * allocations or bypass the processor do not use sing, because they need the processor itself.
 */
#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <utility>

using namespace murmel;
using namespace murmel::test;

namespace
{

constexpr double rate = 48000.0;
constexpr double a4 = 432.0; // the processor's default tuning

using Settings = std::vector<std::pair<const char*, float>>;

/** Sings a take into a fresh processor block by block and collects its MIDI. */
std::vector<EmittedEvent> sing (const std::vector<float>& take, int blockSize, const Settings& settings = {},
                                double sampleRate = rate)
{
    auto processor = makeStandaloneProcessor();
    // Settings are in place before prepareToPlay, so the first block already runs with them.
    for (const auto& [id, value] : settings)
        setParameter (*processor, id, value);
    processor->prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> block (2, blockSize);
    auto midi = reservedMidiBuffer();
    std::vector<EmittedEvent> events;

    for (int start = 0; start < (int) take.size(); start += blockSize)
    {
        const int n = std::min (blockSize, (int) take.size() - start);
        // The last block may be shorter. setSize then only lowers the sample count and keeps the
        // memory it has.
        block.setSize (2, n, false, false, true);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, take.data() + start, n);
        midi.clear();
        processor->processBlock (block, midi);
        // Passing start turns block offsets into positions in the take, so runs with different
        // block sizes can be compared.
        const auto blockEvents = eventsOf (midi, start);
        events.insert (events.end(), blockEvents.begin(), blockEvents.end());
    }
    return events;
}

std::vector<SungNote> melodyOf (const std::vector<int>& notes, double seconds = 0.35, double gap = 0.15)
{
    std::vector<SungNote> melody;
    for (int n : notes)
        melody.push_back ({ hzOfNote (n, a4), seconds, gap });
    return melody;
}

// A note-on with velocity 0 counts as a note-off, as the MIDI standard has it.
bool isNoteOn (const EmittedEvent& e)  { return (e.status & 0xF0) == 0x90 && e.data2 > 0; }
bool isNoteOff (const EmittedEvent& e) { return (e.status & 0xF0) == 0x80 || ((e.status & 0xF0) == 0x90 && e.data2 == 0); }

/** Every note-on must be ended later by a note-off on the same channel, and
    nothing may be left sounding at the end. */
void expectEveryNoteEnded (const std::vector<EmittedEvent>& events)
{
    std::map<std::pair<int, int>, int> sounding; // (channel, note) -> open note-ons
    for (const auto& e : events)
    {
        const auto key = std::make_pair (e.status & 15, (int) e.data1);
        // Set to 1 rather than counted up: a held note that is struck again still needs just one
        // note-off.
        if (isNoteOn (e))
            sounding[key] = 1;
        else if (isNoteOff (e))
        {
            // An unknown key reads as 0, so a stray note-off fails here.
            EXPECT_EQ (sounding[key], 1) << "note-off without note-on: " << key.second << " at " << e.position;
            sounding[key] = 0;
        }
    }
    for (const auto& [key, open] : sounding)
        EXPECT_EQ (open, 0) << "note " << key.second << " on channel " << key.first + 1 << " left hanging";
}

std::vector<int> noteOnsOnChannel (const std::vector<EmittedEvent>& events, int channelIndex)
{
    std::vector<int> notes;
    for (const auto& e : events)
        if (isNoteOn (e) && (e.status & 15) == channelIndex)
            notes.push_back (e.data1);
    return notes;
}

// All these notes lie in C major, so scale snapping leaves them as they are.
const std::vector<int> tune { 60, 62, 64, 65, 67, 69, 67, 64, 62, 60, 55, 57, 59, 60 };

} // namespace

TEST (SungMelody, aSungTuneComesOutAsItsNotesInOrder)
{
    const auto take = renderTestVoice (melodyOf (tune));
    const auto events = sing (take.samples, 512);

    EXPECT_EQ (noteOnsOnChannel (events, 0), tune);
    expectEveryNoteEnded (events);

    for (const auto& e : events)
        EXPECT_TRUE ((e.status & 15) == 0) << "channel " << (e.status & 15) + 1;
}

TEST (SungMelody, otherVoicesRangesAndRates)
{
    struct Case
    {
        const char* what;
        double sampleRate;
        double f1, f2;
        std::vector<int> notes;
        int octave;
    };

    const Case cases[] {
        { "low 'oo' at 44.1 kHz", 44100.0, 350.0, 800.0, { 45, 47, 48, 50, 52, 53, 55 }, 0 },
        { "high 'ee' at 96 kHz", 96000.0, 300.0, 2300.0, { 72, 74, 76, 77, 79, 81 }, 0 },
        { "'eh' an octave up", 48000.0, 530.0, 1850.0, { 57, 60, 62, 64 }, 1 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        TestVoiceStyle style;
        style.sampleRate = c.sampleRate;
        style.formant1Hz = c.f1;
        style.formant2Hz = c.f2;
        // The take and the processor must share the sample rate, or all pitches would shift by the
        // ratio.
        const auto events = sing (renderTestVoice (melodyOf (c.notes), style).samples, 512,
                                  { { ids::octave, (float) c.octave } }, c.sampleRate);

        auto expected = c.notes;
        // The octave setting moves the notes sent, not the singing: 57 comes out as 69.
        for (auto& n : expected)
            n += 12 * c.octave;
        EXPECT_EQ (noteOnsOnChannel (events, 0), expected);
        expectEveryNoteEnded (events);
    }
}

TEST (SungMelody, legatoNotesChangeWithoutAGap)
{
    const std::vector<int> notes { 64, 67, 72, 67, 64 };
    auto melody = melodyOf (notes, 0.4, 0.0);
    melody.back().gapAfter = 0.2;
    const auto events = sing (renderTestVoice (melody).samples, 512);

    EXPECT_EQ (noteOnsOnChannel (events, 0), notes);
    expectEveryNoteEnded (events);

    // Legato: each new note is on before the old one goes off.
    for (size_t k = 1; k < events.size(); ++k)
    {
        // The last note, 64, ends into silence with no note-on before it, so its number is left
        // out of the check.
        if (isNoteOff (events[k]) && events[k].data1 != notes.back())
        {
            EXPECT_TRUE (isNoteOn (events[k - 1])) << "note-off of " << (int) events[k].data1 << " not right after a note-on";
        }
    }
}

TEST (SungMelody, theBlockSizeDoesNotChangeTheMidi)
{
    const auto take = renderTestVoice (melodyOf ({ 57, 60, 64, 62, 69 }));
    // With bend at 0 the bend follows the voice, so a shift in timing would show in the bend words
    // as well as in the note positions.
    const Settings settings { { ids::chordOn, 1.0f }, { ids::resOn, 1.0f }, { ids::bend, 0.0f } };
    const auto reference = sing (take.samples, 512, settings);
    // Guards against two empty runs passing as equal.
    ASSERT_GT (reference.size(), 20u);

    for (int blockSize : { 32, 64, 4096 })
    {
        SCOPED_TRACE (blockSize);
        const auto events = sing (take.samples, blockSize, settings);
        ASSERT_EQ (events.size(), reference.size());
        for (size_t k = 0; k < events.size(); ++k)
            ASSERT_TRUE (events[k] == reference[k]) << "event " << k << " at " << events[k].position
                                                    << " differs from the one at " << reference[k].position;
    }
}

// 220 Hz at the default 432 Hz tuning is note 57.3: A, whose triad in C major is A C E.
TEST (SungMelody, aSteadyToneWithChordsAndResonance)
{
    const auto take = renderTestVoice ({ { 220.0, 0.6, 0.2 } });
    const auto events = sing (take.samples, 512, { { ids::chordOn, 1.0f }, { ids::chord, 4.0f }, { ids::resOn, 1.0f } });

    EXPECT_EQ (noteOnsOnChannel (events, 0), (std::vector<int> { 57, 60, 64 }));
    EXPECT_EQ (noteOnsOnChannel (events, 1), (std::vector<int> { 76, 88, 95 }));

    // The level of the take sets the velocity, so it is read from the chord notes, not assumed.
    int velocity = 0;
    for (const auto& e : events)
        if (isNoteOn (e) && e.status == 0x90)
            velocity = e.data2;
    ASSERT_GT (velocity, 0);

    const std::map<int, float> levels { { 76, 0.6f }, { 88, 0.3f }, { 95, 0.4f } };
    for (const auto& e : events)
        if (isNoteOn (e) && e.status == 0x91)
        {
            // Rounds, then keeps within 1 to 127, since a velocity of 0 would end the note. A
            // chord velocity of 64 at 0.6 gives 38.
            EXPECT_EQ (e.data2, std::clamp ((int) std::lroundf (levels.at (e.data1) * (float) velocity), 1, 127)) << (int) e.data1;
        }

    expectEveryNoteEnded (events);
}

TEST (SungMelody, switchingToBeatboxMidNoteEndsTheChord)
{
    const auto take = renderTestVoice ({ { 220.0, 1.0, 0.2 } });
    auto processor = makeStandaloneProcessor();
    setParameter (*processor, ids::chordOn, 1.0f);
    setParameter (*processor, ids::resOn, 1.0f);
    processor->prepareToPlay (rate, 512);

    auto events = runTake (*processor, take.samples, 512, (int64_t) take.samples.size(), [&] (int64_t start)
    {
        // Half a second into a one-second tone. Blocks start at multiples of 512, so the switch
        // comes with the one at 24064.
        if (start >= 24000)
            setParameter (*processor, ids::mode, 1.0f);
    });

    // Still three: beatbox mode must end the chord without starting it again.
    EXPECT_EQ (noteOnsOnChannel (events, 0).size(), 3u);
    expectEveryNoteEnded (events);
    EXPECT_EQ (processor->noteEngine.lastBend, 8192);
}

TEST (SungMelody, theNotePathAllocatesNothing)
{
    const auto take = renderTestVoice (melodyOf ({ 60, 64, 67 }, 0.3, 0.1));
    auto processor = makeStandaloneProcessor();
    for (const auto& [id, value] : Settings { { ids::chordOn, 1.0f }, { ids::chord, 12.0f }, { ids::resOn, 1.0f }, { ids::bend, 0.0f } })
        setParameter (*processor, id, value);
    processor->prepareToPlay (rate, 256);

    juce::AudioBuffer<float> block (2, 256);
    auto midi = reservedMidiBuffer();
    int noteOns = 0;

    // Counting starts here, after the take, buffers and processor are set up; from this point only
    // block processing and the event count run.
    AllocationGuard guard;
    for (int start = 0; start + 256 <= (int) take.samples.size(); start += 256)
    {
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, take.samples.data() + start, 256);
        midi.clear();
        processor->processBlock (block, midi);
        for (const auto m : midi)
            noteOns += m.getMessage().isNoteOn() ? 1 : 0;
    }
    EXPECT_EQ (guard.allocations(), 0u);
    // Three sung notes with five chord notes each. Without this a silent run would pass the
    // allocation check.
    EXPECT_GE (noteOns, 3 * 5);
}

TEST (SungMelody, bypassEndsAHeldChordAndItsBend)
{
    const auto take = renderTestVoice ({ { 220.0, 1.0, 0.0 } });
    auto processor = makeStandaloneProcessor();
    for (const auto& [id, value] : Settings { { ids::chordOn, 1.0f }, { ids::resOn, 1.0f }, { ids::bend, 0.0f } })
        setParameter (*processor, id, value);
    processor->prepareToPlay (rate, 512);

    juce::AudioBuffer<float> block (2, 512);
    auto midi = reservedMidiBuffer();
    // Stops at 36000 of 48000 samples, while the tone is still sounding, so a chord is held when
    // bypass comes.
    auto events = runTake (*processor, take.samples, 512, 36000);
    ASSERT_EQ (noteOnsOnChannel (events, 0).size(), 3u);

    midi.clear();
    processor->processBlockBypassed (block, midi);
    const auto released = eventsOf (midi);
    events.insert (events.end(), released.begin(), released.end());

    expectEveryNoteEnded (events);
    int centres = 0;
    for (const auto& e : released)
    {
        EXPECT_EQ (e.position, 0);
        // 8192 splits into data1 = 0 and data2 = 64. 220 Hz lies 0.32 semitones above note 57, so
        // both channels were bent and each needs its own centre.
        centres += (e.status & 0xF0) == 0xE0 && e.data1 == 0 && e.data2 == 0x40 ? 1 : 0;
    }
    EXPECT_EQ (centres, 2) << "the main channel and the resonance channel";
    EXPECT_EQ (processor->noteEngine.soundingNote.load(), -1);
}
