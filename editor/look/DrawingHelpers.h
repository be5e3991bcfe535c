#pragma once

#include <juce_graphics/juce_graphics.h>

// Free drawing helpers shared by the editor and every page. Stateless: each
// draws only into the Graphics it is given and leaves its clip and origin as
// it found them. Seeded patterns look the same on every run and repaint.
namespace murmel
{

// Black and white with an alpha byte (0..255).
juce::Colour black (int alpha);
juce::Colour white (int alpha);

// Fills the circle of the given diameter around centre in the current colour or fill.
void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter);
void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour c);

// Draws image with its top-left at `at`, but only the part inside g's clip: the
// renderer otherwise prepares the whole image's area on every draw, however little
// of it the clip lets through. The pixels are those of Graphics::drawImageAt.
void drawImageInClip (juce::Graphics& g, const juce::Image& image, juce::Point<int> at);

// The chocolate-bar card that frames a panel: segmented frame, ganache inner
// panel, drips along the bottom, glue blobs at the corners and, for a non-empty
// title, a candy label with a status LED in the accent colour.
void cardBox (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& title,
              juce::Colour accent);

// A translucent blob of glue around centre; its outline follows the seed.
void glueBlob (juce::Graphics& g, juce::Point<float> centre, float radius, int seed);

// A glowing status light of the given colour.
void glowLed (juce::Graphics& g, juce::Point<float> centre, juce::Colour c, float radius);

// Text on one line in the rounded face of the given height, outlined in ink and
// filled with the pink-to-yellow gradient, left-aligned in r.
void candyTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height);

// Five soft light beams fanning down and right from above the area's top-left
// corner, with white sparkles when sparkle is set; strength scales their alpha.
void paintLightBeams (juce::Graphics& g, juce::Rectangle<float> area, float strength, bool sparkle);

} // namespace murmel
