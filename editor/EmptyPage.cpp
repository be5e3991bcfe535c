#include "EmptyPage.h"

#include "DrawingHelpers.h"

namespace murmel
{

EmptyPage::EmptyPage (const juce::String& name, juce::Colour accent)
    : juce::Component (name), accentColour (accent)
{
}

void EmptyPage::paint (juce::Graphics& g)
{
    cardBox (g, getLocalBounds().reduced (10).toFloat(), getName(), accentColour);
}

} // namespace murmel
