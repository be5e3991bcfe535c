/*
 * Joins a name from a twelve-entry cycle to an octave number; 61 gives index 1, octave 3.
 */
#include "editor/look/NoteName.h"

#include "theory/NoteNames.h"

namespace murmel
{

juce::String noteName (int note)
{
    // A negative remainder would index outside the table.
    if (note < 0)
        return "-";
    return juce::String (noteNames[static_cast<size_t> (note % 12)]) + juce::String (note / 12 - 2);
}

} // namespace murmel
