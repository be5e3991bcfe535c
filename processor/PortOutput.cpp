/*
 * Opens a virtual MIDI output under a given name and hands it out behind the PortOutput interface.
 */
#include "PortOutput.h"

#include <juce_audio_devices/juce_audio_devices.h>

namespace murmel
{

namespace
{
class VirtualMidiPort final : public PortOutput
{
public:
    explicit VirtualMidiPort (std::unique_ptr<juce::MidiOutput> d) : device (std::move (d)) {}

    void sendNow (uint8_t status, uint8_t data1, uint8_t data2) override
    {
        device->sendMessageNow (juce::MidiMessage (status, data1, data2));
    }

private:
    std::unique_ptr<juce::MidiOutput> device;
};
} // namespace

std::unique_ptr<PortOutput> createVirtualPort (const juce::String& name)
{
    auto device = juce::MidiOutput::createNewDevice (name);
    // A null device ends here, so sendNow can use its device without a check.
    if (device == nullptr)
        return {};
    return std::make_unique<VirtualMidiPort> (std::move (device));
}

} // namespace murmel
