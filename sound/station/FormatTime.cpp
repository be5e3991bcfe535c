/*
 * Splits seconds into whole minutes and a zero-padded remainder, so 5.3 becomes "0:05.3".
 */
#include "sound/station/FormatTime.h"

#include <cmath>

namespace murmel
{

juce::String formatTime (double seconds)
{
    const auto minutes = (int) seconds / 60;
    return juce::String (minutes) + ":" + juce::String (std::fmod (seconds, 60.0), 1).paddedLeft ('0', 4);
}

} // namespace murmel
