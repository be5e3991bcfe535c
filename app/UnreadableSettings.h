#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** Where an unreadable settings file is kept: beside it, its name followed by ".bak". */
juce::File settingsBackupFile (const juce::File& settings);

/** Run before the framework reads the settings file. A file the framework could not
    read (cut short, not XML, not its settings document) would be replaced by a file
    of defaults at the first save, and one nested far deeper than any settings file
    would exhaust the stack of the framework's recursive XML reader at every start.
    Such a file is moved, unchanged, to settingsBackupFile, so the app starts with its
    defaults and the user's file can still be recovered. A missing or empty file is
    left alone. False when the file is unreadable and could not be moved aside: it
    must then not be read at all. */
bool keepUnreadableSettingsAside (const juce::File& settings);

} // namespace murmel
