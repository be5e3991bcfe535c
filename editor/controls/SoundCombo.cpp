#include "editor/controls/SoundCombo.h"

#include "params/ParameterIds.h"
#include "sound/synth/PresetBank.h"

namespace murmel
{

SoundCombo::SoundCombo (juce::AudioProcessorValueTreeState& tree)
    : juce::ComboBox (juce::String()), BoundControl (tree, ids::synth)
{
    const auto& bank = presets();
    const auto& names = patchNames();
    juce::String lastHeading;

    for (int i = 0; i < numPatches; ++i)
    {
        const juce::String category = (size_t) i < bank.size() ? bank[(size_t) i].category : "";
        if (category.isNotEmpty() && category != lastHeading)
        {
            addSectionHeading (category);
            lastHeading = category;
        }
        addItem ((size_t) i < names.size() ? juce::String (names[(size_t) i]) : juce::String(), i + 1);
    }

    setTitle ("Built-in sound");
    setTooltip ("Built-in sounds: " + juce::String (numPatches - 1) + " starter sounds");
    if (boundParameter() != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (tree, ids::synth, *this);

    // A repaint around it (a spark going by) copies the control from its image, the
    // same under any clip; it is drawn again only when it repaints itself (value,
    // hover, focus).
    setBufferedToImage (true);
}

SoundCombo::~SoundCombo()
{
    attachment = nullptr;
}

} // namespace murmel
