/*
 * Spells a note number with sharps and an octave, so 60 gives C3.
 */
#include "NoteName.h"

namespace murmel
{

juce::String noteName (int note)
{
    // A negative number means no note and would index before the table.
    if (note < 0)
        return "-";

    static const char* const names[] = { "C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B" };
    return juce::String (names[note % 12]) + juce::String (note / 12 - 2);
}

} // namespace murmel
