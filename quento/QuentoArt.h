#pragma once

#include <juce_graphics/juce_graphics.h>

// The maker's shared art helpers: the two interface faces and the candy pill.
namespace quento::art
{

// The rounded bold face of titles, buttons and labels, at the given height.
// Built from the embedded "Comfortaa" Bold on every call.
juce::Font rounded (float height);

// The sans bold face of menus, fields and small print, at the given height.
// Built from the embedded "Inter" Bold on every call.
juce::Font gothic (float height);

// A glossy candy pill in r (corner radius half its height). hover adds halos in
// the glow colour; down draws the pressed pill (and no halos).
void candyButton (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour base,
                  bool hover, bool down, juce::Colour glow);

} // namespace quento::art
