#include "ProcessorFixture.h"

namespace murmel::test
{

std::unique_ptr<Processor> makeStandaloneProcessor()
{
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Standalone);
    auto processor = std::make_unique<Processor>();
    juce::AudioProcessor::setTypeOfNextNewPlugin (juce::AudioProcessor::wrapperType_Undefined);
    return processor;
}

void setParameter (Processor& processor, const char* id, float plainValue)
{
    auto* parameter = processor.apvts.getParameter (id);
    jassert (parameter != nullptr);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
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

bool pushUiMidi (Processor& processor, uint8_t status, uint8_t data1, uint8_t data2)
{
    if (processor.uiMidiFifo.getFreeSpace() < 1)
        return false;
    int start1, size1, start2, size2;
    processor.uiMidiFifo.prepareToWrite (1, start1, size1, start2, size2);
    processor.uiMidiEvents[(size_t) (size1 > 0 ? start1 : start2)] = packMidi (status, data1, data2);
    processor.uiMidiFifo.finishedWrite (1);
    return true;
}

} // namespace murmel::test
