#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace murmel
{

/** Where the port thread sends the engine's MIDI: the virtual MIDI source that
    other applications record from, or a stand-in that records what it is given. */
class PortOutput
{
public:
    virtual ~PortOutput() = default;

    /** Sends one three-byte message at once. Called only by the port thread. */
    virtual void sendNow (uint8_t status, uint8_t data1, uint8_t data2) = 0;
};

/** Creates a virtual MIDI source with the given name (on Linux an ALSA sequencer
    port that other applications can subscribe to). Empty when the system has no
    MIDI service or refuses the port. */
std::unique_ptr<PortOutput> createVirtualPort (const juce::String& name);

} // namespace murmel
