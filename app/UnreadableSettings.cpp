#include "UnreadableSettings.h"

#include "processor/state/Backup.h"
#include "processor/state/GuardedParse.h"

namespace murmel
{
namespace
{
// A value held as an element of the file was measured with the file itself; one held
// in "val" is escaped markup the file's depth does not show.
bool valuesReadable (const juce::XmlElement& document)
{
    for (auto* value : document.getChildWithTagNameIterator ("VALUE"))
    {
        if (value->getFirstChildElement() != nullptr)
            continue;
        const auto text = value->getStringAttribute ("val");
        if (beginsWithMarkup (text) && ! xmlSafeToParse (text, maxSettingsDepth))
            return false;
    }
    return true;
}

bool readable (const juce::File& settings)
{
    // A folder in its place, or nothing, holds nothing to lose.
    if (! settings.existsAsFile() || settings.getSize() == 0)
        return true;

    const auto xml = parseGuardedXml (settings.loadFileAsString(), maxSettingsDepth);
    return xml != nullptr && xml->hasTagName ("PROPERTIES") && valuesReadable (*xml);
}
} // namespace

bool beginsWithMarkup (const juce::String& value)
{
    // One that is markup but not XML the parser refuses without harm.
    return value.trimStart().startsWithChar ('<');
}

bool keepUnreadableSettingsAside (const juce::File& settings)
{
    return readable (settings) || moveToBackup (settings) != juce::File();
}

} // namespace murmel
