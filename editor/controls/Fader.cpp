/*
 * Pairs a slider that has no text box with a label and the parameter's value text, both painted by
 * the component itself. The attachment carries values between slider and parameter, and a slider
 * change triggers the repaint that refreshes the text. resized() and paint() use the same strip
 * sizes, 34 pixels under a vertical fader and 16 above a horizontal one, so they must change
 * together.
 */
#include "editor/controls/Fader.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

namespace murmel
{

Fader::Fader (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& label,
              juce::Colour colour, bool vertical)
    : BoundControl (tree, parameterId), labelText (label), isVertical (vertical)
{
    slider.setSliderStyle (vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::trackColourId, colour);
    slider.setWantsKeyboardFocus (true);
    slider.setTitle (label);
    addAndMakeVisible (slider);

    // Without a parameter the slider stays usable but drives nothing, and paint() stops after the
    // label.
    if (boundParameter() != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, slider);
    slider.onValueChange = [this] { repaint(); };

    // A repaint around it (a spark going by) copies the control from its image, the
    // same under any clip; it is drawn again only when it repaints itself (value,
    // hover, focus).
    setBufferedToImage (true);
}

Fader::~Fader()
{
    // The attachment refers to the slider, so it goes while the slider still exists.
    attachment = nullptr;
}

void Fader::resized()
{
    const auto w = getWidth(), h = getHeight();
    if (isVertical)
        slider.setBounds (0, 0, w, juce::jmax (0, h - 34));
    else
        slider.setBounds (0, 16, w, juce::jmax (0, h - 16));
}

void Fader::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    const auto* parameter = boundParameter();
    const auto valueText = parameter != nullptr ? parameter->getCurrentValueAsText() : juce::String();

    juce::Rectangle<int> labelArea, valueArea;
    auto valueJustification = juce::Justification::centred;
    auto labelJustification = juce::Justification::centred;

    if (isVertical)
    {
        // At h = 100 the label takes 66 to 82 and the value 82 to 100. At h = 20 the strip starts
        // at 0 and the value keeps the 4 pixels left by the label.
        const auto top = h - juce::jmin (h, 34);
        labelArea = { 0, top, w, juce::jmin (h, 16) };
        valueArea = { 0, top + juce::jmin (h, 16), w, juce::jmin (h, 34) - juce::jmin (h, 16) };
    }
    else
    {
        labelArea = valueArea = { 0, 0, w, juce::jmin (h, 16) };
        labelJustification = juce::Justification::centredLeft;
        valueJustification = juce::Justification::centredRight;
    }

    g.setColour (col::text);
    g.setFont (quento::art::rounded (12.5f));
    g.drawText (labelText, labelArea, labelJustification, true);

    if (parameter == nullptr)
        return;

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.0f));
    g.drawText (valueText, valueArea, valueJustification, true);
}

} // namespace murmel
