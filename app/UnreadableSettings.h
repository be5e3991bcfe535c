#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** A settings file nests four levels (the file, a value, the audio set-up, its MIDI
    inputs); anything far deeper is damage. */
constexpr int maxSettingsDepth = 32;

/** Whether the framework takes a settings value for XML: its parser gives up at once
    on text that does not begin with markup, so only such values can take it deep. */
bool beginsWithMarkup (const juce::String& value);

/** Run before the framework reads the settings file. A file the framework could not
    read (cut short, not XML, not its settings document) would be replaced by a file
    of defaults at the first save, and one nested far deeper than any settings file
    (in its markup, or in markup escaped inside one value) would exhaust the stack of
    the framework's recursive XML reader at every start (it parses the audio set-up
    when it starts, and tries every value as XML at each save). Such a file is moved,
    unchanged, to the first free backup name beside it ("<name>.bak", then
    "<name>(2).bak", ...; an earlier backup is never replaced), so the app starts with
    its defaults and the user's file can still be recovered. False when the file is
    unreadable and could not be moved aside: it must then not be read at all. */
bool keepUnreadableSettingsAside (const juce::File& settings);

} // namespace murmel
