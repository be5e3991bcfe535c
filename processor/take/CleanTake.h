#pragma once

#include "midi/MidiEvent.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <vector>

namespace murmel
{

/** What cleaning a take did to its notes. */
struct CleanStats
{
    int32_t keptNotes = 0;  // notes written to the file
    int32_t ghostNotes = 0; // ghost notes removed
};

/** Turns a recorded take into what a DAW should get: every time moved back by the
    detector's latency plus the ghost time, note-ons quantised to 1/division of a
    whole note at bpm (division 0: no quantising) with their notes' lengths kept,
    ghost notes (shorter than 60 ms, or velocity 9 or less) removed, controller and
    pitch-bend streams thinned, and every note that is still open at the end closed.
    The result starts with the tempo event and has its timestamps in ticks of
    ticksPerQuarter; no note-on in it is left without its note-off. */
juce::MidiMessageSequence cleanTake (const std::vector<RecEvent>& events, double latency, double ghostMs,
                                     int32_t division, double bpm, CleanStats& stats,
                                     int32_t ticksPerQuarter = 960);

} // namespace murmel
