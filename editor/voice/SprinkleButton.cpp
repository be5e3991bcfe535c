/*
 * Draws a candy pill from the plain fields progress and listening, so whoever changes them must
 * also call repaint().
 */
#include "editor/voice/SprinkleButton.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"
#include "quento/SprinkleButtonArt.h"

namespace murmel
{

SprinkleButton::SprinkleButton() : juce::Button ("SPRINKLE") {}

SprinkleButton::~SprinkleButton() = default;

void SprinkleButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto caption = juce::Rectangle<float> (3.0f, 4.0f, (float) juce::jmax (getWidth() - 6, 0),
                                                 (float) juce::jmax (getHeight() - 8, 0));
    const auto area = down ? caption.withY (5.0f) : caption;
    // A listening button keeps its enabled look even while it is disabled.
    quento::art::sprinkleButton (g, area, progress, listening || isEnabled(), highlighted);

    g.setColour (col::ink);
    // A button 38 high leaves 30 for the pill: 0.42 * 30 = 12.6.
    g.setFont (quento::art::rounded (juce::jmin (0.42f * area.getHeight(), 15.0f)));
    g.drawText (listening ? "LISTENING..." : "SPRINKLE", caption, juce::Justification::centred, false);
}

} // namespace murmel
