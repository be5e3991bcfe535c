/*
 * Turns a candidate's root and mode into display text.
 */
#include "KeyResult.h"

namespace cadenzo
{

juce::String KeyResult::name() const
{
    static const char* const maj[12] { "C", "Db", "D", "Eb", "E", "F", "F#", "G", "Ab", "A", "Bb", "B" };
    static const char* const min[12] { "C", "C#", "D", "Eb", "E", "F", "F#", "G", "G#", "A", "Bb", "B" };

    // The second modulo keeps a negative root in the table: -1 becomes 11, B.
    const auto index = (size_t) (((root % 12) + 12) % 12);
    return juce::String (minor ? min[index] : maj[index]) + (minor ? " minor" : " major");
}

} // namespace cadenzo
