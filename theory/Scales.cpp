/*
 * Holds the scale table and looks up its rows; the row order is what a stored scale index refers
 * to, so reordering changes the meaning of existing indices.
 */
#include "theory/Scales.h"

#include <algorithm>

namespace murmel
{

const std::array<ScaleInfo, numScales>& scales()
{
    // Bit 0 is the key root: 0xAB5 has bits 0, 2, 4, 5, 7, 9 and 11 set, the major scale.
    static const std::array<ScaleInfo, numScales> table { {
        { "Major", 0xAB5 },
        { "Natural Minor", 0x5AD },
        { "Harmonic Minor", 0x9AD },
        { "Melodic Minor", 0xAAD },
        { "Dorian", 0x6AD },
        { "Phrygian", 0x5AB },
        { "Lydian", 0xAD5 },
        { "Mixolydian", 0x6B5 },
        { "Locrian", 0x56B },
        { "Major Pentatonic", 0x295 },
        { "Minor Pentatonic", 0x4A9 },
        { "Blues", 0x4E9 },
        { "Whole Tone", 0x555 },
        { "Chromatic", 0xFFF },
        { "Hirajoshi", 0x18D },
        { "In Sen", 0x4A3 },
        { "Hungarian Minor", 0x9CD },
        { "Phrygian Dominant", 0x5B3 },
        { "Double Harmonic", 0x9B3 },
        { "Bebop Dominant", 0xEB5 },
    } };
    return table;
}

const ScaleInfo& scaleAt (int index)
{
    // Index -1 gives Major, 99 gives Bebop Dominant.
    return scales()[(size_t) std::clamp (index, 0, numScales - 1)];
}

} // namespace murmel
