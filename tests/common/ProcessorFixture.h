#pragma once

#include "processor/MurmelProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace murmel::test
{

/** A processor built the way the standalone application builds it. */
std::unique_ptr<Processor> makeStandaloneProcessor();

/** Sets a parameter to a value in its own units (choices by index). */
void setParameter (Processor& processor, const juce::String& id, float plainValue);

/** A MIDI buffer with room reserved, so that tests never see the framework's own
    buffer growth as an allocation of the processor. */
juce::MidiBuffer reservedMidiBuffer();

/** One MIDI message as the processor emitted it, with its block position. */
struct EmittedEvent
{
    int64_t position;
    uint8_t status, data1, data2;

    bool operator== (const EmittedEvent& o) const
    {
        return position == o.position && status == o.status && data1 == o.data1 && data2 == o.data2;
    }
};

std::vector<EmittedEvent> eventsOf (const juce::MidiBuffer& midi, int64_t blockStart = 0);

/** The processor's saved state block. */
juce::MemoryBlock saveState (Processor& processor);

/** Feeds a mono take (copied to both input channels) through processBlock in blocks,
    up to numSamples, and returns every event with its position in the take.
    beforeBlock, when given, runs before each block with the block's start. */
std::vector<EmittedEvent> runTake (Processor& processor, const std::vector<float>& take, int blockSize,
                                   int64_t numSamples, const std::function<void (int64_t)>& beforeBlock = {});

/** Queues a packed MIDI word the way the chord pads do. */
bool pushUiMidi (Processor& processor, uint8_t status, uint8_t data1, uint8_t data2);

} // namespace murmel::test
