#pragma once

#include <juce_graphics/juce_graphics.h>

// The typefaces compiled into the program. Loaded once from the embedded data
// and shared; never null as long as the data is linked in.
namespace quento::art
{

juce::Typeface::Ptr roundedTypeface(); // "Comfortaa" Bold
juce::Typeface::Ptr gothicTypeface();  // "Inter" Bold

// The embedded typeface whose family is the font's (either the embedded family
// name or the face it stands in for), or null for any other family.
juce::Typeface::Ptr embeddedTypefaceFor (const juce::Font& font);

} // namespace quento::art
