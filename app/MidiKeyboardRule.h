#pragma once

#include <juce_audio_devices/juce_audio_devices.h>

#include <functional>

namespace murmel
{

/** True for inputs that must never be opened automatically: the application's own
    virtual port and the usual loopback and DAW buses, which would feed our own
    output (or a sequencer's) back into the instrument. */
bool isLoopbackMidiInputName (const juce::String& deviceName);

/** Walks the available inputs in list order and returns the identifiers that should
    be switched on now. Every device not yet in seen is added to it before any
    other test, so each device is considered at most once per run, whatever the outcome. */
juce::StringArray midiInputsToEnable (const juce::Array<juce::MidiDeviceInfo>& available,
                                      juce::StringArray& seen,
                                      const std::function<bool (const juce::String& identifier)>& isEnabled);

} // namespace murmel
