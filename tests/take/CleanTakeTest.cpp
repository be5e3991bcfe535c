/*
 * Feeds short hand-written recordings to cleanTake() and compares the sequence it returns, along
 * with its counts of kept and ghost notes, with what is expected. Small helpers build the raw
 * events, and each table row pairs a recording and its settings with the result. The returned
 * sequence is in ticks, so it is turned back into seconds and stripped of meta events before the
 * comparison. A separate test covers what that step removes: the tempo event at the start and the
 * tick scale.
 */
#include "processor/take/CleanTake.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using murmel::CleanStats;
using murmel::RecEvent;

RecEvent on (double time, int note, int velocity = 100, int channel = 0)
{
    return { time, (uint8_t) (0x90 | channel), (uint8_t) note, (uint8_t) velocity };
}

RecEvent off (double time, int note, int channel = 0) { return { time, (uint8_t) (0x80 | channel), (uint8_t) note, 0 }; }

RecEvent cc (double time, int number, int value) { return { time, 0xb0, (uint8_t) number, (uint8_t) value }; }

// Splits the 14-bit value into its low and high seven bits, low first as MIDI sends it: the
// centre, 8192, becomes 0 and 64.
RecEvent bend (double time, int value) { return { time, 0xe0, (uint8_t) (value & 127), (uint8_t) (value >> 7) }; }

constexpr int drums = 9; // MIDI channel 10

// The rows below fill these fields by position, so a field added or moved here shifts the values
// in each row.
struct CleanCase
{
    const char* name;
    std::vector<RecEvent> take;
    double latency = 0.0, ghostMs = 0.0;
    int division = 0;
    double bpm = 120.0;
    std::vector<RecEvent> expected; // the channel events of the result, times in seconds
    int kept = 0, ghosts = 0;
};

// GoogleTest finds this through the argument's type, so it has to stay in the same namespace as
// CleanCase. Failures then show the case name.
void PrintTo (const CleanCase& c, std::ostream* os) { *os << c.name; }

/** The channel events of a cleaned sequence, back in seconds, after the tempo event. */
std::vector<RecEvent> channelEvents (const juce::MidiMessageSequence& sequence, double bpm)
{
    std::vector<RecEvent> events;
    for (auto* holder : sequence)
    {
        const auto& m = holder->message;
        // Meta events such as the tempo are not channel events and would upset the comparison by
        // index.
        if (m.isMetaEvent())
            continue;
        auto* bytes = m.getRawData();
        // At 960 ticks per quarter note, 120 bpm is 1920 ticks per second, so tick 480 is 0.25 s.
        // A message of two bytes gets 0 as its second data byte.
        events.push_back ({ m.getTimeStamp() / (bpm / 60.0 * 960.0), bytes[0], bytes[1],
                            (uint8_t) (m.getRawDataSize() > 2 ? bytes[2] : 0) });
    }
    return events;
}

// Prints one event per line, so a failed case shows the whole result and not just the entry that
// differs.
std::string describe (const std::vector<RecEvent>& events)
{
    std::string text;
    for (auto& e : events)
        text += juce::String::formatted ("%.4f %02x %d %d\n", e.time, e.status, e.data1, e.data2).toStdString();
    return text;
}

class CleanTakeCases : public ::testing::TestWithParam<CleanCase> {};

TEST_P (CleanTakeCases, givesTheExpectedEventsAndCounts)
{
    const auto& c = GetParam();
    // Starts from impossible counts, so the test fails if cleanTake() leaves them unset or adds to
    // what was there.
    CleanStats stats { -5, -5 };
    auto sequence = murmel::cleanTake (c.take, c.latency, c.ghostMs, c.division, c.bpm, stats, 960);
    auto events = channelEvents (sequence, c.bpm);

    // Stops here when the sizes differ, because the loop below indexes both lists together.
    ASSERT_EQ (events.size(), c.expected.size()) << describe (events);
    for (size_t i = 0; i < events.size(); ++i)
    {
        EXPECT_NEAR (events[i].time, c.expected[i].time, 1e-9) << "event " << i << "\n" << describe (events);
        EXPECT_EQ (events[i].status, c.expected[i].status) << "event " << i << "\n" << describe (events);
        EXPECT_EQ (events[i].data1, c.expected[i].data1) << "event " << i;
        EXPECT_EQ (events[i].data2, c.expected[i].data2) << "event " << i;
    }
    EXPECT_EQ (stats.keptNotes, c.kept);
    EXPECT_EQ (stats.ghostNotes, c.ghosts);
}

// At 120 bpm a 1/16 step is 0.125 s. A note at 0.30 moves to 0.25, and its off moves by the same
// -0.05, from 0.70 to 0.65. In the row with a repeated key, 0.20 goes to 0.25 and its off to 0.41,
// but the next note-on lands on 0.375, so that off is cut to 0.375. Latency of 0.02 s and ghost
// time of 30 ms shift events by 0.05 s: 0.20 becomes 0.15, while 0.03 and 0.04 stop at 0.
INSTANTIATE_TEST_SUITE_P (
    Takes, CleanTakeCases,
    ::testing::Values (
        CleanCase { "a note of 50 ms is a ghost", { on (0.02, 60), off (0.07, 60) }, 0, 0, 0, 120, {}, 0, 1 },
        CleanCase { "a note of 60 ms is kept", { on (0.02, 60), off (0.08, 60) }, 0, 0, 0, 120,
                    { on (0.02, 60), off (0.08, 60) }, 1, 0 },
        CleanCase { "velocity 9 is a ghost however long", { on (0.1, 60, 9), off (2.0, 60) }, 0, 0, 0, 120, {}, 0, 1 },
        CleanCase { "velocity 10 is kept", { on (0.1, 60, 10), off (2.0, 60) }, 0, 0, 0, 120,
                    { on (0.1, 60, 10), off (2.0, 60) }, 1, 0 },
        CleanCase { "a 1/16 grid at 120 bpm moves a note and keeps its length", { on (0.30, 60), off (0.70, 60) },
                    0, 0, 16, 120, { on (0.25, 60), off (0.65, 60) }, 1, 0 },
        CleanCase { "a note-off without its note-on is dropped", { off (0.1, 60), on (0.2, 62), off (0.5, 62) },
                    0, 0, 0, 120, { on (0.2, 62), off (0.5, 62) }, 1, 0 },
        CleanCase { "a note held at the end stops 50 ms after the last kept event",
                    { on (0.1, 60), cc (0.3, 74, 20) }, 0, 0, 0, 120,
                    { on (0.1, 60), cc (0.3, 74, 20), off (0.35, 60) }, 1, 0 },
        CleanCase { "controller steps of one within 10 ms keep the first",
                    { cc (0.100, 74, 64), cc (0.104, 74, 65), cc (0.108, 74, 64), cc (0.109, 74, 66),
                      cc (0.109, 71, 65) },
                    0, 0, 0, 120, { cc (0.100, 74, 64), cc (0.109, 74, 66), cc (0.109, 71, 65) }, 0, 0 },
        CleanCase { "small quick bend steps are dropped but the centre never",
                    { bend (0.100, 9000), bend (0.104, 9047), bend (0.106, 8192), bend (0.108, 8200),
                      bend (0.120, 8210) },
                    0, 0, 0, 120, { bend (0.100, 9000), bend (0.106, 8192), bend (0.120, 8210) }, 0, 0 },
        CleanCase { "latency and ghost time move everything back, never below 0",
                    { on (0.03, 60), off (0.20, 60), cc (0.04, 1, 5) }, 0.02, 30, 0, 120,
                    { on (0.0, 60), cc (0.0, 1, 5), off (0.15, 60) }, 1, 0 },
        CleanCase { "a re-sent note whose ghost is dropped leaves the off that ends the first",
                    { on (0.10, 64), on (0.50, 64), off (0.53, 64) }, 0, 0, 0, 120,
                    { on (0.10, 64), off (0.53, 64) }, 1, 1 },
        CleanCase { "a quantised note-on never precedes the previous off of its key",
                    { on (0.20, 60), off (0.36, 60), on (0.38, 60), off (1.00, 60) }, 0, 0, 16, 120,
                    { on (0.25, 60), off (0.375, 60), on (0.375, 60), off (0.995, 60) }, 2, 0 },
        CleanCase { "a re-sent note that stays ends the earlier one where it starts",
                    { on (0.10, 64), on (0.50, 64), off (0.90, 64) }, 0, 0, 0, 120,
                    { on (0.10, 64), off (0.50, 64), on (0.50, 64), off (0.90, 64) }, 2, 0 },
        CleanCase { "beatbox hits of 50 ms on channel 10 are kept",
                    { on (0.10, 36, 90, drums), off (0.15, 36, drums), on (0.30, 38, 9, drums), off (0.35, 38, drums) },
                    0, 0, 0, 120, { on (0.10, 36, 90, drums), off (0.15, 36, drums) }, 1, 1 },
        CleanCase { "keys are told apart by channel", { on (0.1, 60, 100, 0), on (0.12, 60, 100, 1), off (0.14, 60, 1),
                                                        off (0.5, 60, 0) },
                    0, 0, 0, 120, { on (0.1, 60), off (0.5, 60) }, 1, 1 }));

TEST (CleanTake, startsWithTheTempoAtTickZero)
{
    CleanStats stats;
    // The tempo is held in whole microseconds per quarter note: 60000000 / 93 is 645161.29, stored
    // as 645161. The odd tempos would show a wrong rounding that 120 bpm hides.
    for (auto [bpm, micros] : { std::pair { 120.0, 500000 }, { 93.0, 645161 }, { 999.0, 60060 } })
    {
        auto sequence = murmel::cleanTake ({ on (0.5, 60), off (1.0, 60) }, 0, 0, 0, bpm, stats, 960);
        ASSERT_GT (sequence.getNumEvents(), 0);
        const auto& first = sequence.getEventPointer (0)->message;
        EXPECT_TRUE (first.isTempoMetaEvent());
        EXPECT_EQ (first.getTimeStamp(), 0.0);
        EXPECT_NEAR (first.getTempoSecondsPerQuarterNote(), micros / 1e6, 1e-9) << bpm;
        // The note's tick follows from the exact bpm and not from the rounded tempo: 0.5 s at 93
        // bpm is tick 744.
        EXPECT_NEAR (sequence.getEventPointer (1)->message.getTimeStamp(), 0.5 * bpm / 60.0 * 960.0, 1e-9);
    }
}

} // namespace
