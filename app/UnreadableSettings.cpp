#include "UnreadableSettings.h"

#include "processor/state/GuardedParse.h"

namespace murmel
{
namespace
{
// A settings file nests four levels (the file, a value, the audio set-up, its MIDI
// inputs); anything far deeper is damage.
constexpr int maxSettingsDepth = 32;

bool readable (const juce::File& settings)
{
    // A folder in its place, or nothing, holds nothing to lose.
    if (! settings.existsAsFile() || settings.getSize() == 0)
        return true;

    const auto xml = parseGuardedXml (settings.loadFileAsString(), maxSettingsDepth);
    return xml != nullptr && xml->hasTagName ("PROPERTIES");
}
} // namespace

juce::File settingsBackupFile (const juce::File& settings)
{
    return settings.getSiblingFile (settings.getFileName() + ".bak");
}

bool keepUnreadableSettingsAside (const juce::File& settings)
{
    return readable (settings) || settings.moveFileTo (settingsBackupFile (settings));
}

} // namespace murmel
