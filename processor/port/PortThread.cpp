/*
 * Drains the processor's portFifo into the output about once a millisecond until asked to stop,
 * then silences the receivers.
 */
#include "processor/port/PortThread.h"

namespace murmel
{

Processor::PortThread::PortThread (Processor& owner, std::unique_ptr<PortOutput> output)
    : juce::Thread ("Murmel MIDI port"), processor (owner), device (std::move (output))
{
}

Processor::PortThread::~PortThread()
{
    // run() uses device, so it has to end before the members are destroyed.
    stopThread (500);
}

void Processor::PortThread::run()
{
    while (! threadShouldExit())
    {
        sendQueued();
        wait (1);
    }

    // Whatever still sounds in the receiving applications must not hang there.
    sendAllNotesOff();
}

void Processor::PortThread::sendQueued()
{
    processor.portFifo.drain ([this] (int32_t word)
    {
        // Status is in the lowest byte: 0x643c90 goes out as 90, 3c, 64.
        device->sendNow ((uint8_t) (word & 0xff), (uint8_t) ((word >> 8) & 0xff), (uint8_t) ((word >> 16) & 0xff));
    });
}

void Processor::PortThread::sendAllNotesOff()
{
    for (int channel = 0; channel < 16; ++channel)
        device->sendNow ((uint8_t) (0xb0 | channel), 123, 0);
}

} // namespace murmel
