/*
 * Helpers that build a processor, set its parameters and run mono samples through it block by
 * block, gathering the MIDI it emits. runTake does the feeding: it reuses one audio and one MIDI
 * buffer, and eventsOf turns each block's messages into plain events placed in the whole take. The
 * processor must already be prepared for the block size, as runTake does not do it.
 */
#include "ProcessorFixture.h"

#include "processor/SetPlainValue.h"

namespace murmel::test
{

std::unique_ptr<Processor> makeStandaloneProcessor()
{
    // The processor's constructor reads this type, so it is set just before and put back after, or
    // later processors would count as standalone too.
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

void setParameter (Processor& processor, const juce::String& id, float plainValue)
{
    const auto found = murmel::setPlainValue (processor.apvts, id, plainValue);
    jassert (found);
    juce::ignoreUnused (found);
}

juce::MidiBuffer reservedMidiBuffer()
{
    juce::MidiBuffer midi;
    midi.ensureSize (1 << 16);
    return midi;
}

std::vector<EmittedEvent> eventsOf (const juce::MidiBuffer& midi, int64_t blockStart)
{
    std::vector<EmittedEvent> events;
    for (const auto m : midi)
        events.push_back ({ blockStart + m.samplePosition, m.data[0],
                            m.numBytes > 1 ? m.data[1] : (uint8_t) 0, m.numBytes > 2 ? m.data[2] : (uint8_t) 0 });
    return events;
}

juce::MemoryBlock saveState (Processor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

std::vector<EmittedEvent> runTake (Processor& processor, const std::vector<float>& take, int blockSize,
                                   int64_t numSamples, const std::function<void (int64_t)>& beforeBlock)
{
    juce::AudioBuffer<float> block (2, blockSize);
    auto midi = reservedMidiBuffer();
    std::vector<EmittedEvent> events;
    numSamples = std::min (numSamples, (int64_t) take.size());
    // Only whole blocks are fed: 1000 samples in blocks of 256 end with the block at 512, and the
    // last 232 are left out. blockSize must be above 0 for the loop to advance.
    for (int64_t start = 0; start + blockSize <= numSamples; start += blockSize)
    {
        if (beforeBlock)
            beforeBlock (start);
        for (int ch = 0; ch < 2; ++ch)
            block.copyFrom (ch, 0, take.data() + start, blockSize);
        midi.clear();
        processor.processBlock (block, midi);
        auto blockEvents = eventsOf (midi, start);
        events.insert (events.end(), blockEvents.begin(), blockEvents.end());
    }
    return events;
}

bool pushUiMidi (Processor& processor, uint8_t status, uint8_t data1, uint8_t data2)
{
    return processor.uiMidiFifo.push (packMidi (status, data1, data2));
}

} // namespace murmel::test
