/*
 * Measures where the drawn pointer stands on several frames of each knob strip and compares it
 * with the angle a default juce::Slider has at that position, so that artwork and rotary range
 * stay in step.
 */
#include "assets/MurmelAsset.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <cmath>

namespace
{
// The pointer ball is the darkest thing on a frame: the angle of the centroid
// of its near-black pixels, clockwise from twelve o'clock.
float pointerAngle (const juce::Image& strip, int frame)
{
    const int side = strip.getWidth();
    const float centre = static_cast<float> (side) / 2.0f;
    double sx = 0, sy = 0;
    int count = 0;

    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
        {
            const auto dx = static_cast<float> (x) + 0.5f - centre, dy = static_cast<float> (y) + 0.5f - centre;
            const auto px = strip.getPixelAt (x, frame * side + y);
            // 0.36 is 0.6 squared: for a side of 160 the radius is 96, which cuts off just the
            // corners of the frame. Requiring full alpha leaves out translucent pixels.
            if (dx * dx + dy * dy < 0.36f * static_cast<float> (side * side) && px.getAlpha() == 255
                && px.getBrightness() < 0.3f)
            {
                sx += dx;
                sy += dy;
                ++count;
            }
        }

    EXPECT_GT (count, 20) << "no pointer found on frame " << frame;
    // Only the direction matters, so the sums need no division by count. y grows downwards, hence
    // -sy: a pointer straight up gives 0, one to the right pi / 2.
    return std::atan2 (static_cast<float> (sx), static_cast<float> (-sy));
}

float angleBetween (float a, float b)
{
    // atan2 stays within -pi to pi while slider angles can run past it, so the shorter way round
    // is taken: 0.1 and 6.2 differ by 6.1, which becomes about 0.18.
    auto d = std::fmod (std::abs (a - b), juce::MathConstants<float>::twoPi);
    return juce::jmin (d, juce::MathConstants<float>::twoPi - d);
}

TEST (KnobStripArt, PointerTurnsOverTheDefaultRotaryRange)
{
    const auto range = juce::Slider().getRotaryParameters();
    const auto start = range.startAngleRadians, end = range.endAngleRadians;

    for (const auto* name : { "mrknob_pink_160.png", "mrknob_yellow_160.png", "mrknob_peri_160.png", "mrknob_mint_160.png" })
    {
        const auto strip = murmel::murmelAsset (name);
        ASSERT_TRUE (strip.isValid()) << name;

        for (int frame : { 0, 12, 23, 24, 35, 47 })
        {
            const auto expected = start + (end - start) * static_cast<float> (frame) / 47.0f;
            EXPECT_LT (angleBetween (pointerAngle (strip, frame), expected), 0.12f) << name << " frame " << frame;
        }
    }
}
} // namespace
