/*
 * Turns a plain value into the normalised 0 to 1 form that setValueNotifyingHost expects, and
 * passes it on.
 */
#include "processor/SetPlainValue.h"

namespace murmel
{

bool setPlainValue (juce::AudioProcessorValueTreeState& tree, const juce::String& id, float plainValue)
{
    auto* parameter = tree.getParameter (id);
    if (parameter == nullptr)
        return false;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (plainValue));
    return true;
}

} // namespace murmel
