#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** True when file names a regular file. Audio files can be named by a state or pack
    someone sent: a FIFO or a device named there would block the reader on open, so
    only regular files are read. */
bool isRegularFile (const juce::File& file);

} // namespace murmel
