/*
 * Adds the WAV ending to a chosen file's full name when it is missing.
 */
#include "sound/files/WavName.h"

namespace murmel
{

juce::File wavFileFor (const juce::File& chosen)
{
    if (chosen.getFileName().endsWithIgnoreCase (".wav"))
        return chosen;
    return chosen.getSiblingFile (chosen.getFileName() + ".wav");
}

} // namespace murmel
