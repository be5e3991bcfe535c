/*
 * One pass over the device list picks the inputs to open. The caller keeps seen between passes, so
 * an input switched off by hand later is not switched on again.
 */
#include "MidiKeyboardRule.h"

namespace murmel
{

bool isLoopbackMidiInputName (const juce::String& deviceName)
{
    // Matched anywhere in the lower-cased name, so entries must be lower case. The space in " daw"
    // excludes "Keys DAW" but lets "Dawn Keys" through.
    static const char* const excluded[] { "murmel", "loopmidi", " daw", "incontrol", "iac driver" };

    auto lower = deviceName.toLowerCase();
    for (auto* text : excluded)
        if (lower.contains (text))
            return true;
    return false;
}

juce::StringArray midiInputsToEnable (const juce::Array<juce::MidiDeviceInfo>& available,
                                      juce::StringArray& seen,
                                      const std::function<bool (const juce::String&)>& isEnabled)
{
    juce::StringArray result;

    for (const auto& device : available)
    {
        if (seen.contains (device.identifier))
            continue;
        seen.add (device.identifier);

        if (isLoopbackMidiInputName (device.name) || isEnabled (device.identifier))
            continue;

        result.add (device.identifier);
    }

    return result;
}

} // namespace murmel
