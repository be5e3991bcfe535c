#pragma once

#include "processor/MurmelProcessor.h"
#include "processor/port/PortOutput.h"

namespace murmel
{

/** Moves the packed words that the audio thread queues in portFifo to the virtual
    port, polling every millisecond, so that the audio thread never calls into the
    system's MIDI service. Owns the output from its creation to its destruction. */
class Processor::PortThread : public juce::Thread
{
public:
    PortThread (Processor& owner, std::unique_ptr<PortOutput> output);

    /** Asks the thread to stop, waits at most 500 ms, then closes the output. */
    ~PortThread() override;

    void run() override;

private:
    Processor& processor;
    std::unique_ptr<PortOutput> device;

    void sendQueued();
    void sendAllNotesOff();
};

} // namespace murmel
