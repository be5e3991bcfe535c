#pragma once

#include <juce_graphics/juce_graphics.h>

// Painting primitives shared by the pictures: soft shadows, glossy spheres and
// pills, sprinkles. Everything is drawn with the software renderer from fixed
// numbers, so the same build always writes the same pixels.
namespace murmel::art
{

juce::Image blankImage (int width, int height);

juce::Colour withAlpha (juce::Colour c, float alpha);

// A blurred shadow of the path, offset by (dx, dy).
void softShadow (juce::Graphics& g, const juce::Path& shape, float radius, float alpha, int dx, int dy);

// A lit sphere: light from the top left, a rim shade and a specular spot.
void glossySphere (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour base);

// A filled shape with a vertical body gradient, a dark edge and a top gloss band.
void glossyShape (juce::Graphics& g, const juce::Path& shape, juce::Colour base, float glossAlpha = 0.55f);

// A glossy rounded rectangle (shape of glossyShape).
void glossyRect (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour base,
                 float glossAlpha = 0.55f);

// A chunky body: a drop shadow, a darker slab depth pixels below for its
// thickness, then the glossy face.
void raisedBody (juce::Graphics& g, const juce::Path& shape, juce::Colour base, float depth, float glossAlpha = 0.55f);

// One candy sprinkle: a short rounded stick at the given angle, with a shine.
void sprinkle (juce::Graphics& g, juce::Point<float> centre, float length, float width, float angle,
               juce::Colour c);

// A small five-pointed star with a soft glow.
void star (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour c);

// Text in the rounded face, outlined in ink and filled, centred in r.
void outlinedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height,
                   juce::Colour fill, juce::Colour outline, float outlineWidth);

// A friendly face: two eyes with shine, a smile and pink cheeks.
void smileyFace (juce::Graphics& g, juce::Point<float> centre, float size);

} // namespace murmel::art
