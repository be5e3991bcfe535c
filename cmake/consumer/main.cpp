/*
 * Exits with 0 only when the processor reports the expected name and 87 parameters.
 */
#include "processor/MurmelProcessor.h"

#include <juce_events/juce_events.h>

int main()
{
    juce::ScopedJuceInitialiser_GUI juce;
    murmel::Processor processor;
    return processor.getName() == "Murmel MIDI" && processor.getParameters().size() == 87 ? 0 : 1;
}
