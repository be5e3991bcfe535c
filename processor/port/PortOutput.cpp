#include "processor/port/PortOutput.h"

#include <juce_audio_devices/juce_audio_devices.h>

#if JUCE_LINUX
 #include <unistd.h>
#endif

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

/** Whether asking the framework for a port can succeed at all. On Linux a failed
    attempt without a usable sequencer leaks a port record inside the framework,
    prints to stderr and leaves its sequencer client unable to open later, so the
    attempts made on every timer tick wait until the sequencer device is there. */
bool systemCanHostPorts()
{
   #if JUCE_LINUX
    return ::access ("/dev/snd/seq", R_OK | W_OK) == 0;
   #else
    return true;
   #endif
}
} // namespace

std::unique_ptr<PortOutput> createVirtualPort (const juce::String& name)
{
    if (! systemCanHostPorts())
        return {};

    auto device = juce::MidiOutput::createNewDevice (name);
    if (device == nullptr)
        return {};
    return std::make_unique<VirtualMidiPort> (std::move (device));
}

} // namespace murmel
