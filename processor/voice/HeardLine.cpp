/*
 * Turns the key estimate into one line of display text.
 */
#include "processor/voice/HeardLine.h"

#include "theory/NoteNames.h"

#include <cmath>

namespace murmel
{

juce::String heardLine (int32_t key, bool minor, float confidence)
{
    if (key < 0)
        return "Heard: keep singing";

    // A key past the last name gives an empty name instead of reading beyond the table.
    const auto name = (size_t) key < noteNames.size() ? juce::String (noteNames[(size_t) key]) : juce::String();
    return "Heard: " + name + (minor ? " minor" : " major") + "  ("
           + juce::String ((int) std::lround (100.0f * confidence)) + "%)";
}

} // namespace murmel
