#include "editor/controls/BoundControl.h"

namespace murmel
{

BoundControl::BoundControl (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId)
    : id (parameterId), parameter (tree.getParameter (parameterId))
{
    // No parameter has this ID: look for a misspelling, and use the names in
    // params/ParameterIds.h.
    jassert (parameter != nullptr);
}

} // namespace murmel
