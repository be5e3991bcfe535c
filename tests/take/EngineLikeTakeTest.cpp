// Random takes shaped like what the voice engine records: notes and chords that
// start legato (the new note-ons before the old note-offs), notes sent again without
// a note-off, releases after a silence, bends and controllers on every hop, and
// beatbox hits of 50 ms on channel 10. Whatever the grid, the saved notes all end.
#include "processor/take/CleanTake.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
using murmel::RecEvent;

// About 5.33 ms. A take's clock moves only in these steps, so events of one hop share one time.
constexpr double hop = 128.0 / 24000.0;

// Call record() once per object, as the clock, the events and the held notes are not reset. The
// melody and the beatbox keep their own open notes (held and drum), so a switch between them, or
// the end of the take, can leave a note without its note-off. cleanTake has to end those too.
class EngineLikeTake
{
public:
    explicit EngineLikeTake (int seed) : random (seed) {}

    std::vector<RecEvent> record()
    {
        channel = random.nextInt (3);
        auto hops = 100 + random.nextInt (1400);
        auto beatbox = random.nextInt (4) == 0;
        for (int i = 0; i < hops; ++i, time += hop)
        {
            if (random.nextInt (300) == 0)
                beatbox = ! beatbox;
            if (beatbox)
                drumHop();
            else
                melodyHop();
        }
        return events;
    }

private:
    void add (uint8_t status, int data1, int data2)
    {
        events.push_back ({ time, status, (uint8_t) data1, (uint8_t) data2 });
    }

    // One draw in eight is soft, 1 to 12. Velocity 0 is never drawn, because MIDI reads such a
    // note-on as a note-off.
    int velocity() { return random.nextInt (8) == 0 ? 1 + random.nextInt (12) : 1 + random.nextInt (127); }

    void startNote (int root)
    {
        std::vector<int> chord { root };
        if (random.nextInt (3) == 0)
            chord = { root, root + 4, root + 7 };
        if (bent && held.empty())
        {
            add (0xe0 | channel, 0, 64);
            bent = false;
        }
        auto v = velocity();
        for (auto n : chord)
            add (0x90 | channel, n, v);
        // The old notes end after the new ones have begun, which makes the overlap. With 48, 52
        // and 55 held and 52 struck alone, 52 is sent on again and only 48 and 55 are switched
        // off, so 52 has two note-ons with no note-off between them.
        for (auto n : held)
            if (std::find (chord.begin(), chord.end(), n) == chord.end())
                add (0x80 | channel, n, 0);
        held = chord;
        active = root;
    }

    void releaseAll()
    {
        for (auto n : held)
            add (0x80 | channel, n, 0);
        held.clear();
        if (active >= 0 && bent)
            add (0xe0 | channel, 0, 64);
        bent = false;
        active = -1;
    }

    void melodyHop()
    {
        if (random.nextInt (40) == 0)
            voiced = ! voiced;
        if (! voiced)
        {
            // The release waits for the ninth unvoiced hop, about 48 ms. A voiced hop before that
            // resets the count, and the notes are held across the gap.
            if (active >= 0 && ++unvoicedHops > 8)
                releaseAll();
            return;
        }
        unvoicedHops = 0;
        if (active < 0 || random.nextInt (25) == 0)
            startNote (48 + random.nextInt (24));
        else if (random.nextInt (30) == 0)
            startNote (active); // a retrigger: the same note-ons again, nothing switched off
        if (random.nextInt (2) == 0)
        {
            // Stays within 7892 to 8491 and goes out as two seven-bit halves, the low one first:
            // 7892 becomes 84 and 61.
            auto w = juce::jlimit (1, 16383, 8192 + random.nextInt (600) - 300);
            add (0xe0 | channel, w & 127, w >> 7);
            bent = w != 8192;
        }
        if (random.nextInt (2) == 0)
            add (0xb0 | channel, 74, random.nextInt (128));
    }

    void drumHop()
    {
        // While the beatbox runs on, a hit is closed ten hops (53.3 ms) after it began, the first
        // hop past its 0.05 s. The 0.06 s gap below is longer, so this note-off comes before the
        // next hit.
        if (drum >= 0 && time >= drumOff)
        {
            add (0x89, drum, 0);
            drum = -1;
        }
        if (time - lastHit < 0.06 || random.nextInt (12) != 0)
            return;
        if (drum >= 0)
            add (0x89, drum, 0);
        drum = std::array { 36, 38, 42 }[(size_t) random.nextInt (3)];
        add (0x99, drum, velocity());
        lastHit = time;
        drumOff = time + 0.05;
    }

    juce::Random random;
    std::vector<RecEvent> events;
    double time = 0.0;
    int channel = 0;
    std::vector<int> held;
    int active = -1;
    bool bent = false, voiced = true;
    int unvoicedHops = 0;
    int drum = -1;
    double lastHit = -1.0, drumOff = 0.0;
};

/** Index of the first note-on that does not end before its key starts again. */
int firstUnendedNote (const juce::MidiMessageSequence& sequence)
{
    // The order of the list decides, not only the times: when a key ends and starts again on the
    // same tick, the note-off must be listed first, or the earlier note is returned as unended.
    for (int i = 0; i < sequence.getNumEvents(); ++i)
    {
        const auto& m = sequence.getEventPointer (i)->message;
        if (! m.isNoteOn())
            continue;
        auto ended = false;
        for (int j = i + 1; j < sequence.getNumEvents() && ! ended; ++j)
        {
            const auto& later = sequence.getEventPointer (j)->message;
            if ((later.isNoteOn() || later.isNoteOff()) && later.getChannel() == m.getChannel()
                && later.getNoteNumber() == m.getNoteNumber())
            {
                if (later.isNoteOn())
                    return i;
                ended = true;
            }
        }
        if (! ended)
            return i;
    }
    return -1;
}

TEST (EngineLikeTakes, everySavedNoteEndsAndIsCounted)
{
    for (auto division : { 0, 8, 16, 32 })
        for (int seed = 1; seed <= 150; ++seed)
        {
            auto take = EngineLikeTake (seed * 7 + division).record();
            // Seeded without the division, so one seed has the same latency, ghost length and
            // tempo on all four grids, while the take itself is drawn from a different seed.
            juce::Random choice (seed);
            auto latency = choice.nextBool() ? 256.0 / 24000.0 : 512.0 / 24000.0;
            auto ghostMs = 10.0 + choice.nextInt (141);
            auto bpm = std::array { 20.0, 97.0, 120.0, 137.5, 999.0 }[(size_t) choice.nextInt (5)];

            murmel::CleanStats stats;
            auto sequence = murmel::cleanTake (take, latency, ghostMs, division, bpm, stats, 960);

            int noteOns = 0;
            double previous = 0.0;
            for (auto* holder : sequence)
            {
                noteOns += holder->message.isNoteOn() ? 1 : 0;
                ASSERT_GE (holder->message.getTimeStamp(), previous) << "seed " << seed << " division " << division;
                previous = holder->message.getTimeStamp();
            }
            auto unended = firstUnendedNote (sequence);
            // The streamed text is evaluated only when the check fails, so getEventPointer is not
            // asked for index -1.
            ASSERT_EQ (unended, -1) << "seed " << seed << " division " << division << ": the note-on at "
                                    << sequence.getEventPointer (unended)->message.getDescription();
            ASSERT_EQ (stats.keptNotes, noteOns) << "seed " << seed << " division " << division;
            // Without this, a take with no notes at all would pass the checks above.
            ASSERT_GT (stats.keptNotes + stats.ghostNotes, 0) << "seed " << seed << ": the take has no notes";
        }
}

} // namespace
