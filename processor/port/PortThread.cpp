#include "processor/port/PortThread.h"

namespace murmel
{

Processor::PortThread::PortThread (Processor& owner, std::unique_ptr<PortOutput> output)
    : juce::Thread ("Murmel MIDI port"), processor (owner), device (std::move (output))
{
}

Processor::PortThread::~PortThread()
{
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
    auto& fifo = processor.portFifo;
    const auto ready = fifo.getNumReady();
    if (ready <= 0)
        return;

    int start1, size1, start2, size2;
    fifo.prepareToRead (ready, start1, size1, start2, size2);
    const auto send = [this] (int first, int count)
    {
        for (int i = first; i < first + count; ++i)
        {
            const auto word = processor.portEvents[(size_t) i];
            device->sendNow ((uint8_t) (word & 0xff), (uint8_t) ((word >> 8) & 0xff), (uint8_t) ((word >> 16) & 0xff));
        }
    };
    send (start1, size1);
    send (start2, size2);
    fifo.finishedRead (size1 + size2);
}

void Processor::PortThread::sendAllNotesOff()
{
    for (int channel = 0; channel < 16; ++channel)
        device->sendNow ((uint8_t) (0xb0 | channel), 123, 0);
}

} // namespace murmel
