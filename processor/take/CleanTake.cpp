#include "CleanTake.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>

namespace murmel
{
namespace
{

constexpr int numKeys = 16 * 128;       // channel × 128 + note
constexpr int drumChannel = 9;          // MIDI channel 10, where the beatbox hits go
constexpr double minNoteLength = 0.06;  // seconds; shorter notes are ghosts
constexpr int maxGhostVelocity = 9;
constexpr double heldNoteTail = 0.05;   // seconds after the last kept event

bool isNoteOn (const RecEvent& e) { return (e.status & 0xf0) == 0x90 && e.data2 > 0; }

bool isNoteOff (const RecEvent& e)
{
    return (e.status & 0xf0) == 0x80 || ((e.status & 0xf0) == 0x90 && e.data2 == 0);
}

int keyOf (const RecEvent& e) { return (e.status & 15) * 128 + (e.data1 & 127); }

void shiftBack (std::vector<RecEvent>& events, double shift)
{
    for (auto& e : events)
        e.time = std::max (e.time - shift, 0.0);
}

/** Moves each note-on to the nearest grid line and its note-off by the same amount.
    The engine sends a held note again without a note-off, and rounding may pull a
    note-on ahead of the previous note's off of its key; that off then moves to the
    new note-on, so the earlier note still ends before the next one starts. */
void quantise (std::vector<RecEvent>& events, double grid)
{
    std::array<double, numKeys> offset {};
    std::array<bool, numKeys> hasOffset {};
    std::array<int, numKeys> lastOff;
    lastOff.fill (-1);

    for (int i = 0; i < (int) events.size(); ++i)
    {
        auto& e = events[(size_t) i];
        auto k = keyOf (e);
        if (isNoteOn (e))
        {
            auto q = std::round (e.time / grid) * grid;
            offset[(size_t) k] = q - e.time;
            hasOffset[(size_t) k] = true;
            e.time = q;
            if (lastOff[(size_t) k] >= 0)
            {
                auto& previousOff = events[(size_t) lastOff[(size_t) k]];
                previousOff.time = std::min (previousOff.time, q);
            }
        }
        else if (isNoteOff (e) && hasOffset[(size_t) k])
        {
            e.time = std::max (e.time + offset[(size_t) k], 0.0);
            lastOff[(size_t) k] = i;
        }
    }

    std::stable_sort (events.begin(), events.end(),
                      [] (const RecEvent& a, const RecEvent& b) { return a.time < b.time; });
}

/** Pairs note-ons with note-offs and marks the ghost notes and the note-offs that
    have nothing to end. A key may hold several note-ons at once (the engine's
    re-sent notes); in the file each of them lasts until the next one that stays, and
    the newest until the note-off. */
class GhostWalk
{
public:
    GhostWalk (const std::vector<RecEvent>& e, CleanStats& s) : events (e), stats (s), dropped (e.size(), false) {}

    void run()
    {
        for (size_t i = 0; i < events.size(); ++i)
        {
            const auto& e = events[i];
            if (isNoteOn (e))
                open[keyOf (e)].push_back (i);
            else if (isNoteOff (e))
                endNotes (i);
        }
        for (auto& [key, notes] : open)
            if (! notes.empty())
                keepHeldNotes (notes);
    }

    std::vector<bool> droppedEvents() const { return dropped; }

    /** Keys whose last note was still sounding when the take ended, ascending. */
    std::vector<int> heldKeys() const
    {
        std::vector<int> keys;
        for (auto& [key, notes] : open)
            if (! notes.empty())
                keys.push_back (key);
        return keys;
    }

private:
    bool isGhost (const RecEvent& on, double end) const
    {
        if (on.data2 <= maxGhostVelocity)
            return true;
        // A beatbox hit is a short note by design: only its velocity can make it a ghost.
        return (on.status & 15) != drumChannel && end - on.time < minNoteLength;
    }

    void endNotes (size_t off)
    {
        auto& notes = open[keyOf (events[off])];
        auto anyKept = judgeFromNewest (notes, notes.size(), events[off].time);
        dropped[off] = ! anyKept;
        notes.clear();
    }

    void keepHeldNotes (std::vector<size_t>& notes)
    {
        // The newest note is still sounding: it is kept whatever its length.
        ++stats.keptNotes;
        auto newest = notes.back();
        judgeFromNewest (notes, notes.size() - 1, events[newest].time);
        notes.assign (1, newest);
    }

    /** Judges the first count open notes from the newest back; each ends where the
        next kept one (or the note-off) begins. True when any is kept. */
    bool judgeFromNewest (const std::vector<size_t>& notes, size_t count, double end)
    {
        auto anyKept = false;
        for (auto n = count; n-- > 0;)
        {
            const auto& on = events[notes[n]];
            if (isGhost (on, end))
            {
                dropped[notes[n]] = true;
                ++stats.ghostNotes;
            }
            else
            {
                ++stats.keptNotes;
                anyKept = true;
                end = on.time;
            }
        }
        return anyKept;
    }

    const std::vector<RecEvent>& events;
    CleanStats& stats;
    std::vector<bool> dropped;
    std::map<int, std::vector<size_t>> open;
};

/** Drops controller and pitch-bend steps too small and too close to the last one
    written to be worth a DAW's attention. */
class Thinner
{
public:
    Thinner()
    {
        for (auto& channel : lastValue)
            channel.fill (-99);
        for (auto& channel : lastTime)
            channel.fill (-1.0);
        lastBend.fill (-99999);
        lastBendTime.fill (-1.0);
    }

    bool keep (const RecEvent& e)
    {
        auto channel = (size_t) (e.status & 15);
        switch (e.status & 0xf0)
        {
            case 0xb0: return keepController (channel, (size_t) (e.data1 & 127), e.data2, e.time);
            case 0xe0: return keepBend (channel, (e.data2 & 127) * 128 + (e.data1 & 127), e.time);
            default:   return true;
        }
    }

private:
    bool keepController (size_t channel, size_t number, int value, double time)
    {
        auto& last = lastValue[channel][number];
        auto& when = lastTime[channel][number];
        if (std::abs (value - last) <= 1 && time - when < 0.01)
            return false;
        last = value;
        when = time;
        return true;
    }

    bool keepBend (size_t channel, int value, double time)
    {
        constexpr int centre = 8192;
        if (std::abs (value - lastBend[channel]) <= 47 && value != centre && time - lastBendTime[channel] < 0.008)
            return false;
        lastBend[channel] = value;
        lastBendTime[channel] = time;
        return true;
    }

    std::array<std::array<int, 128>, 16> lastValue;
    std::array<std::array<double, 128>, 16> lastTime;
    std::array<int, 16> lastBend;
    std::array<double, 16> lastBendTime;
};

} // namespace

juce::MidiMessageSequence cleanTake (const std::vector<RecEvent>& take, double latency, double ghostMs,
                                     int32_t division, double bpm, CleanStats& stats, int32_t ticksPerQuarter)
{
    auto events = take;
    shiftBack (events, latency + ghostMs / 1000.0);
    if (division > 0)
        quantise (events, 60.0 / bpm * 4.0 / division);

    stats = {};
    GhostWalk walk (events, stats);
    walk.run();
    auto dropped = walk.droppedEvents();

    juce::MidiMessageSequence sequence;
    sequence.addEvent (juce::MidiMessage::tempoMetaEvent ((int) std::lround (60000000.0 / bpm)), 0.0);

    const auto ticksPerSecond = bpm / 60.0 * ticksPerQuarter;
    auto lastKeptTime = 0.0;
    Thinner thinner;
    for (size_t i = 0; i < events.size(); ++i)
    {
        const auto& e = events[i];
        if (dropped[i] || ! thinner.keep (e))
            continue;
        sequence.addEvent (juce::MidiMessage (e.status, e.data1, e.data2, e.time * ticksPerSecond));
        lastKeptTime = std::max (lastKeptTime, e.time);
    }

    for (auto key : walk.heldKeys())
        sequence.addEvent (juce::MidiMessage (0x80 | std::min (key / 128, 15), key % 128, 0,
                                              (lastKeptTime + heldNoteTail) * ticksPerSecond));

    sequence.sort();
    sequence.updateMatchedPairs();
    return sequence;
}

} // namespace murmel
