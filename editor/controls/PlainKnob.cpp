/*
 * Wraps a rotary slider that is itself the only store of its value, with no parameter behind it.
 * Each change repaints the component, and paint() formats the slider's value through valueText()
 * under the label.
 */
#include "editor/controls/PlainKnob.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

namespace murmel
{

PlainKnob::PlainKnob (const juce::String& label, double minimum, double maximum, double initialValue,
                      const juce::String& unit, juce::Colour colour, double skewMidPoint)
    : labelText (label), unitText (unit)
{
    slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setColour (juce::Slider::rotarySliderFillColourId, colour);
    slider.setRange (minimum, maximum, 0.0);
    // The skew is worked out from the range, so setRange() comes first. The mid point must lie
    // inside the range and lands at the centre of the travel; zero or less keeps the travel
    // linear.
    if (skewMidPoint > 0.0)
        slider.setSkewFactorFromMidPoint (skewMidPoint);
    slider.setValue (initialValue, juce::dontSendNotification);
    slider.setDoubleClickReturnValue (true, initialValue);
    slider.setTitle (label);
    slider.setWantsKeyboardFocus (true);
    slider.onValueChange = [this] { repaint(); };
    addAndMakeVisible (slider);

    // A repaint around it (a spark going by) copies the control from its image, the
    // same under any clip; it is drawn again only when it repaints itself (value,
    // hover, focus).
    setBufferedToImage (true);
}

PlainKnob::~PlainKnob() = default;

juce::String PlainKnob::valueText (double v, const juce::String& unit)
{
    // A percentage is held as a fraction: 0.25 shows as 25%.
    if (unit == "%")
        return juce::String (juce::roundToInt (v * 100.0)) + "%";
    // The unit is appended as it stands, without a space: 2.5 with "s" gives 2.5s.
    return juce::String (v, v < 10.0 ? 1 : 0) + unit;
}

void PlainKnob::resized()
{
    slider.setBounds (0, 0, getWidth(), juce::jmax (0, getHeight() - 30));
}

void PlainKnob::paint (juce::Graphics& g)
{
    const auto w = getWidth(), h = getHeight();
    // The 30 matches resized(): at h = 100 the label takes 70 to 85 and the value 85 to 100.
    const auto top = h - juce::jmin (h, 30);
    const auto labelHeight = juce::jmin (h, 15);

    g.setColour (col::text);
    g.setFont (quento::art::rounded (12.5f));
    g.drawText (labelText, 0, top, w, labelHeight, juce::Justification::centred, true);

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (11.5f));
    g.drawText (valueText (slider.getValue(), unitText), 0, top + labelHeight, w, juce::jmin (h, 30) - labelHeight,
                juce::Justification::centred, true);
}

} // namespace murmel
