/*
 * Supplies the fixed mic slot names from one list built on first use.
 */
#include "MicProfile.h"

namespace murmel
{

const juce::StringArray& micProfileNames()
{
    static const juce::StringArray names { "Generic", "M-Audio AIR series", "Focusrite Scarlett", "My Taste Test" };
    return names;
}

} // namespace murmel
