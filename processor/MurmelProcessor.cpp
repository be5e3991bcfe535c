#include "MurmelProcessor.h"

namespace murmel
{

Processor::Processor()
    : juce::AudioProcessor (BusesProperties()
                                .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                                .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

Processor::~Processor() = default;

void Processor::prepareToPlay (double, int) {}

void Processor::processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer& midi) { midi.clear(); }

juce::AudioProcessorEditor* Processor::createEditor() { return new juce::GenericAudioProcessorEditor (*this); }

} // namespace murmel

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter() { return new murmel::Processor(); }
