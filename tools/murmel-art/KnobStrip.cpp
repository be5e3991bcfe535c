/*
 * Renders a rotary knob as a vertical filmstrip, one 160 px square per position, in a given dome
 * colour. The strip function steps the angle from frame to frame, and the frame function paints
 * rim, dome, sprinkles, gloss and pointer over one another. Highlights and shading stay at fixed
 * places while beads, sprinkles, glint and pointer take the angle, so the knob seems to turn under
 * a still lamp.
 */
#include "ArtKit.h"
#include "ArtDrawings.h"

#include <cmath>

namespace murmel::art
{

namespace
{
constexpr int frameSize = 160;
constexpr int frameCount = 48;
constexpr float centre = 80.0f;

// The framework's default rotary range: 1.2 pi to 2.8 pi, clockwise from twelve.
constexpr float startAngle = juce::MathConstants<float>::pi * 1.2f;
constexpr float endAngle = juce::MathConstants<float>::pi * 2.8f;

// Angles run clockwise from twelve with y growing downwards, as JUCE's centred arcs do: angle 0
// gives (80, 80 - distance) and half pi gives (80 + distance, 80).
juce::Point<float> around (float distance, float angle)
{
    return { centre + distance * std::sin (angle), centre - distance * std::cos (angle) };
}

float colourDistance (juce::Colour a, juce::Colour b)
{
    return std::abs (a.getFloatRed() - b.getFloatRed()) + std::abs (a.getFloatGreen() - b.getFloatGreen())
         + std::abs (a.getFloatBlue() - b.getFloatBlue());
}

void drawRim (juce::Graphics& g, float angle)
{
    juce::Path outer;
    outer.addEllipse (centre - 74.0f, centre - 74.0f, 148.0f, 148.0f);
    softShadow (g, outer, 6.0f, 0.5f, 0, 4);

    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFFFBE09A), 30.0f, 20.0f,
                                             juce::Colour (0xFF8E5E18), 135.0f, 150.0f, false));
    g.fillPath (outer);
    g.setColour (juce::Colour (0xFF6E4510));
    g.strokePath (outer, juce::PathStrokeType (1.5f));

    // Bevel: a bright lip on the upper left, a dark one on the lower right.
    juce::Path lip;
    lip.addCentredArc (centre, centre, 71.0f, 71.0f, 0.0f, -2.4f, 0.6f, true);
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.strokePath (lip, juce::PathStrokeType (2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    for (int i = 0; i < 24; ++i)
    {
        // The beads stand 15 degrees apart and a frame turns them by about 6.1, less than half
        // that spacing, so the ring does not seem to run backwards.
        const auto p = around (68.0f, angle + juce::MathConstants<float>::twoPi * static_cast<float> (i) / 24.0f);
        glossySphere (g, p, 2.3f, juce::Colour (0xFFF6D27A));
    }

    g.setColour (juce::Colour (0xFF7A4D12));
    g.drawEllipse (centre - 63.0f, centre - 63.0f, 126.0f, 126.0f, 2.0f);
}

void drawDome (juce::Graphics& g, juce::Colour dome)
{
    const float r = 61.0f;
    juce::ColourGradient body (dome.brighter (0.45f), centre - 20.0f, centre - 26.0f,
                               dome.darker (0.3f), centre - 20.0f + 1.35f * r, centre - 26.0f, true);
    body.addColour (0.45, dome);
    g.setGradientFill (body);
    g.fillEllipse (centre - r, centre - r, 2.0f * r, 2.0f * r);

    // The rim throws a soft shadow onto the upper edge of the dome...
    juce::Path rimShadow;
    rimShadow.addEllipse (centre - r, centre - r, 2.0f * r, 2.0f * r);
    rimShadow.addEllipse (centre - r + 3.0f, centre - r + 6.0f, 2.0f * r - 6.0f, 2.0f * r - 6.0f);
    // Even-odd filling leaves only the band between the two ellipses, 6 px thick at the top and
    // thinning to nothing at the bottom. With non-zero winding the whole dome would cast the
    // shadow.
    rimShadow.setUsingNonZeroWinding (false);
    {
        juce::Graphics::ScopedSaveState saved (g);
        juce::Path clip;
        clip.addEllipse (centre - r, centre - r, 2.0f * r, 2.0f * r);
        g.reduceClipRegion (clip);
        juce::DropShadow (juce::Colours::black.withAlpha (0.45f), 6, { 0, 0 }).drawForPath (g, rimShadow);
    }

    // ...and light bounces back along its lower edge.
    juce::Path bounce;
    bounce.addCentredArc (centre, centre, r - 5.0f, r - 5.0f, 0.0f, 1.9f, 4.2f, true);
    g.setColour (dome.brighter (0.6f).withAlpha (0.5f));
    g.strokePath (bounce, juce::PathStrokeType (3.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawSprinkles (juce::Graphics& g, juce::Colour dome, float angle)
{
    const juce::Colour colours[] = { juce::Colour (0xFFFF6FAE), juce::Colour (0xFFFFE066), juce::Colour (0xFF6EE3B0),
                                     juce::Colour (0xFF8494FF), juce::Colour (0xFFFFFFFF), juce::Colour (0xFFFFA552),
                                     juce::Colour (0xFFB98CFF), juce::Colour (0xFF6B3D24) };
    juce::Array<juce::Colour> usable;
    // Sprinkles close to the dome's colour would vanish: on a 0xFFFFA552 dome the yellow scores
    // about 0.31 and is dropped. White and brown lie 2.2 apart, so no dome can be near both, and
    // the random pick below has at least one colour.
    for (auto c : colours)
        if (colourDistance (c, dome) > 0.45f)
            usable.add (c);

    // The fixed seed repeats one layout in every frame, and only the added angle differs. Adding
    // or reordering draws in the loop would reshuffle the sprinkles.
    juce::Random random (1615);
    for (int i = 0; i < 17; ++i)
    {
        const auto distance = 8.0f + 40.0f * std::sqrt (random.nextFloat());
        const auto place = random.nextFloat() * juce::MathConstants<float>::twoPi;
        const auto tilt = random.nextFloat() * juce::MathConstants<float>::pi;
        const auto colour = usable[random.nextInt (usable.size())];
        sprinkle (g, around (distance, place + angle), 10.0f, 3.6f, tilt + angle, colour);
    }
}

void drawPointer (juce::Graphics& g, float angle)
{
    const auto p = around (43.0f, angle);
    juce::Path ball;
    ball.addEllipse (p.x - 10.0f, p.y - 10.0f, 20.0f, 20.0f);
    softShadow (g, ball, 4.0f, 0.55f, 1, 3);
    glossySphere (g, p, 10.0f, juce::Colour (0xFF4A2614));
}

void drawGloss (juce::Graphics& g, float angle)
{
    juce::Path sheen;
    sheen.addEllipse (centre - 44.0f, centre - 52.0f, 62.0f, 40.0f);
    sheen.applyTransform (juce::AffineTransform::rotation (-0.5f, centre - 13.0f, centre - 32.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.7f), centre - 20.0f, centre - 48.0f,
                                             juce::Colours::transparentWhite, centre - 8.0f, centre - 14.0f, false));
    g.fillPath (sheen);

    // A small glint rides along with the pointer, so the turn reads at a glance.
    juce::Path glint;
    // The arc reaches 20 degrees to either side of the pointer, and its radius of 55 clears the
    // pointer ball, whose outer edge lies 53 px from the centre.
    glint.addCentredArc (centre, centre, 55.0f, 55.0f, 0.0f, angle - 0.35f, angle + 0.35f, true);
    g.setColour (juce::Colours::white.withAlpha (0.45f));
    g.strokePath (glint, juce::PathStrokeType (2.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}
} // namespace

void drawKnobFrame (juce::Graphics& g, juce::Colour dome, float angle)
{
    drawRim (g, angle);
    drawDome (g, dome);
    drawSprinkles (g, dome, angle);
    drawGloss (g, angle);
    drawPointer (g, angle);
}

juce::Image knobStrip (juce::Colour dome)
{
    auto strip = blankImage (frameSize, frameSize * frameCount);
    juce::Graphics g (strip);

    for (int k = 0; k < frameCount; ++k)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // The clip is set in strip coordinates, before the origin moves; the other way round it
        // would be shifted twice. Restoring the state each time matters because origins add up.
        g.reduceClipRegion (0, k * frameSize, frameSize, frameSize);
        g.setOrigin (0, k * frameSize);
        // Dividing by 47 puts the last frame exactly on the end angle. Frame 0 points to 216
        // degrees and frame 47 to 504, which is 144; twelve o'clock falls between frames 23 and
        // 24.
        const auto t = static_cast<float> (k) / static_cast<float> (frameCount - 1);
        drawKnobFrame (g, dome, startAngle + t * (endAngle - startAngle));
    }
    return strip;
}

} // namespace murmel::art
