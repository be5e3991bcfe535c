/*
 * Cleans typed text into one file name, stripping leading dots last.
 */
#include "sound/files/FileNames.h"

namespace murmel
{

juce::String cleanFileName (const juce::String& text, int maxLength)
{
    auto name = juce::File::createLegalFileName (text.trim()).substring (0, maxLength);
    // Trimming after each dot exposes the next: ". .a" ends as "a".
    while (name.startsWithChar ('.'))
        name = name.substring (1).trimStart();
    return name;
}

} // namespace murmel
