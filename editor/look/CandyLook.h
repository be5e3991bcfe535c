#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

// Draws the framework's standard widgets as candy: pill buttons, dark combo
// boxes and menus, pill-track sliders and chocolate knobs with a film strip.
// Set once on the editor so every page and control inherits it.
class CandyLook final : public juce::LookAndFeel_V4
{
public:
    CandyLook();
    ~CandyLook() override;

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool highlighted, bool down) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool highlighted, bool down) override;
    void drawPopupMenuBackground (juce::Graphics&, int width, int height) override;
    juce::Font getPopupMenuFont() override;
    void drawComboBox (juce::Graphics&, int width, int height, bool buttonDown,
                       int buttonX, int buttonY, int buttonW, int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    void drawLinearSlider (juce::Graphics&, int x, int y, int width, int height,
                           float position, float minPosition, float maxPosition,
                           juce::Slider::SliderStyle, juce::Slider&) override;
    void drawRotarySlider (juce::Graphics&, int x, int y, int width, int height,
                           float position, float startAngle, float endAngle, juce::Slider&) override;

    // Hands out the embedded faces, so text looks the same on machines that
    // lack the interface fonts.
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font&) override;
};

// The one CandyLook, built on the first call and kept until the program ends.
// Whoever sets it must set its own look and feel back to none before exit.
CandyLook& look();

// The knob film strip (48 frames of 160 x 160 stacked downwards) of the candy
// colour nearest to c; a null image when that strip failed to load.
juce::Image chipStrip (juce::Colour c);

} // namespace murmel
