#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** The n-th name a backup of file can take: "<name>.bak" for n = 1, then
    "<name>(2).bak", "<name>(3).bak" and so on, beside the file. */
juce::File backupFileFor (const juce::File& file, int n);

/** Keeps file's present contents under the first backup name not taken yet. An
    earlier backup is never replaced: each one may be the only copy of something the
    user saved. The backup is a second link to the same contents where the disk
    allows it (so it needs no room on a full disk), else a copy. The file itself stays.
    The backup made, or File() when none could be made. */
juce::File keepBackup (const juce::File& file);

/** keepBackup, then the file is removed from its place. File() when the backup could
    not be made, and then the file is left where it was. */
juce::File moveToBackup (const juce::File& file);

} // namespace murmel
