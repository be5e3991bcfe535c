/*
 * Stacks a rotary slider over two lines of text, the label and the parameter's value. The
 * attachment keeps slider and parameter in step, and each slider change repaints the text from the
 * parameter. The 32 pixels that resized() leaves free are the ones paint() fills.
 */
#include "editor/controls/Knob.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

namespace murmel
{

Knob::Knob (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, const juce::String& label,
            juce::Colour colour)
    : BoundControl (tree, parameterId), labelText (label)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    slider.setWantsKeyboardFocus (true);
    slider.setTitle (label);
    // The value bubble shows on drag and on hover. The null parent gives it a desktop window of
    // its own, so the knob's bounds don't clip it; 2000 is the hover timeout in milliseconds.
    slider.setPopupDisplayEnabled (true, true, nullptr, 2000);
    addAndMakeVisible (slider);

    if (boundParameter() != nullptr)
        attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (tree, parameterId, slider);
    slider.onValueChange = [this] { repaint(); };

    // A repaint around it (a spark going by) copies the control from its image, the
    // same under any clip; it is drawn again only when it repaints itself (value,
    // hover, focus).
    setBufferedToImage (true);
}

Knob::~Knob()
{
    attachment = nullptr;
}

void Knob::resized()
{
    slider.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - 32));
}

void Knob::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // At h = 100 the label takes 68 to 84 and the value 84 to 100; at h = 20 they get 16 and 4.
    const auto textTop = h - juce::jmin (h, 32);
    const auto labelHeight = juce::jmin (h, 16);

    g.setColour (col::text);
    g.setFont (quento::art::rounded (13.0f));
    g.drawText (labelText, 0, textTop, w, labelHeight, juce::Justification::centred, true);

    const auto* parameter = boundParameter();
    if (parameter == nullptr)
        return;

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.5f));
    g.drawText (parameter->getCurrentValueAsText(), 0, textTop + labelHeight, w,
                juce::jmin (h, 32) - labelHeight, juce::Justification::centred, true);
}

} // namespace murmel
