/*
 * Builds the application folder's path and creates the directory on the way, so callers needn't.
 */
#include "processor/state/MurmelFolder.h"

namespace murmel
{

juce::File murmelFolder()
{
    auto folder = juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory)
                      .getChildFile ("QUENTO")
                      .getChildFile ("Murmel MIDI");
    folder.createDirectory();
    return folder;
}

} // namespace murmel
