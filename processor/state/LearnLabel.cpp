/*
 * Finds a control's label, checking the armed learn target before any existing mapping.
 */
#include "LearnLabel.h"

namespace murmel
{

juce::String learnLabelText (const juce::String& parameterId, int learnTarget, const ControllerMap& map,
                             const LearnableParameters& learnable)
{
    if (learnTarget >= 0 && learnTarget < (int) learnable.size()
        && learnable[(size_t) learnTarget]->getParameterID() == parameterId)
        return "move a knob...";

    const int index = learnableIndexOf (parameterId, learnable);
    // Unmapped entries also hold -1, so searching on would match one and label an unknown
    // parameter with its number.
    if (index < 0)
        return {};

    for (int c = 0; c < numControllers; ++c)
        if (map[(size_t) c].load() == index)
            return "CC " + juce::String (c);
    return {};
}

} // namespace murmel
