#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstdlib>

namespace murmel::test
{

inline juce::Image blank (int width, int height)
{
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

inline bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Whether two colours agree on every channel within tolerance.
inline bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance && std::abs (a.getAlpha() - b.getAlpha()) <= tolerance;
}

// The folder of the committed sources (tests/data sits two levels below it).
inline juce::File sourceRoot()
{
    return juce::File (MURMEL_TEST_DATA_DIR).getParentDirectory().getParentDirectory();
}

} // namespace murmel::test
