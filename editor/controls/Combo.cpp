#include "editor/controls/Combo.h"

namespace murmel
{

Combo::Combo (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& label)
    : juce::ComboBox (juce::String()), BoundControl (tree, parameterId)
{
    auto* parameter = boundParameter();

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        for (int i = 0; i < choice->choices.size(); ++i)
            addItem (choice->choices[i], i + 1);
    }
    else if (auto* integer = dynamic_cast<juce::AudioParameterInt*> (parameter))
    {
        const auto first = (int) integer->getRange().getStart();
        const auto last = juce::jmax (first, (int) integer->getRange().getEnd());
        for (int value = first; value <= last; ++value)
            addItem (juce::String (value), value - first + 1);
    }

    setTitle (label);
    if (parameter != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, parameterId, *this);

    // A repaint around it (a spark going by) copies the control from its image, the
    // same under any clip; it is drawn again only when it repaints itself (value,
    // hover, focus).
    setBufferedToImage (true);
}

Combo::~Combo()
{
    attachment = nullptr;
}

} // namespace murmel
