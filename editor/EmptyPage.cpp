#include "EmptyPage.h"

#include "DrawingHelpers.h"

namespace murmel
{

EmptyPage::EmptyPage (const juce::String& name, juce::Colour accent)
    : juce::Component (name), accentColour (accent)
{
    // The card never changes, but the editor repaints everything on every animation
    // tick, and a card this size costs more than the rest of a frame.
    setBufferedToImage (true);
}

void EmptyPage::paint (juce::Graphics& g)
{
    cardBox (g, getLocalBounds().reduced (10).toFloat(), getName(), accentColour);
}

} // namespace murmel
