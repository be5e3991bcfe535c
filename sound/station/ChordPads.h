#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>

namespace murmel
{

/** The chord shapes a chord pad can play, in the order of the page's shape buttons. */
enum class ChordShape : int32_t
{
    major = 0,
    minor = 1,
    seventh = 2,
    automatic = 3,
};

constexpr int32_t numChordPads = 3;

/** The scale degree each pad plays: 3, 6 and 9. */
constexpr int32_t chordPadDegrees[numChordPads] { 3, 6, 9 };

/** Writes the chord of pad 0, 1 or 2 in the key (root 0..11, scale row) and shape into
    out (room for at least 8 notes), ascending, and returns how many: the chord stands
    on the pad's degree counted up from the key note in octave 3. Zero when the degree
    lies above note 127. */
int32_t chordPadNotes (int32_t pad, int32_t root, int32_t scale, ChordShape shape, int32_t* out);

/** The 0-based MIDI channel the pads play on, from the raw "channel" parameter. */
int32_t chordPadChannel (float channelValue);

/** The page's line naming the lowest note of each pad's chord, for example
    "In C Major:  3 = E,  6 = A,  9 = D", then a second line telling how to play. */
juce::String chordLine (int32_t root, int32_t scale, ChordShape shape);

} // namespace murmel
