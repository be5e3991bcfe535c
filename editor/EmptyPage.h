#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel
{

/** The card of a tab page whose controls are not in place yet: the page's frame
    with its name, and nothing inside. */
class EmptyPage : public juce::Component
{
public:
    EmptyPage (const juce::String& name, juce::Colour accent);

    void paint (juce::Graphics&) override;

private:
    juce::Colour accentColour;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EmptyPage)
};

} // namespace murmel
