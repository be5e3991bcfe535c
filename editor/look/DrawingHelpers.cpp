/*
 * Provides the shared painting of the look: circles, clipped images, lamps, glue blobs, outlined
 * titles, light beams and the chocolate card. cardBox builds a card from back to front out of the
 * private helpers, and later layers deliberately cover earlier ones. Irregular details come from
 * generators seeded by a constant, the geometry or the caller, so repainting at the same place
 * gives the same shapes. Most helpers leave their last colour or gradient set in the context, and
 * the fillCircle without a colour relies on that.
 */
#include "editor/look/DrawingHelpers.h"

#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

#include <cmath>

namespace murmel
{

// alpha is meant to be 0 to 255; the cast keeps only the low eight bits, so 256 would turn into 0,
// fully transparent.
juce::Colour black (int alpha) { return juce::Colours::black.withAlpha (static_cast<juce::uint8> (alpha)); }
juce::Colour white (int alpha) { return juce::Colours::white.withAlpha (static_cast<juce::uint8> (alpha)); }

// Takes a diameter, not a radius, and fills with whatever is set in the context, which lets
// glowLed pass a gradient through it.
void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter)
{
    g.fillEllipse (centre.x - diameter / 2.0f, centre.y - diameter / 2.0f, diameter, diameter);
}

// Leaves c set as the context's colour afterwards.
void fillCircle (juce::Graphics& g, juce::Point<float> centre, float diameter, juce::Colour c)
{
    g.setColour (c);
    fillCircle (g, centre, diameter);
}

void drawImageInClip (juce::Graphics& g, const juce::Image& image, juce::Point<int> at)
{
    // Draws only the visible part of the image. With a 100 by 50 image at (20, 10) and a clip of
    // 60 by 40 from the origin, part is 40 by 30 at (20, 10) and source the same size at (0, 0).
    const auto part = g.getClipBounds().getIntersection (image.getBounds() + at);
    if (part.isEmpty())
        return;
    // Moves the part back into image coordinates; both rectangles keep the same size, so nothing
    // is scaled.
    const auto source = part - at;
    g.drawImage (image, part.getX(), part.getY(), part.getWidth(), part.getHeight(),
                 source.getX(), source.getY(), source.getWidth(), source.getHeight());
}

namespace
{

// An alpha in 0..1 as the nearest byte, so faint layers round the same way everywhere.
juce::uint8 alphaByte (float alpha)
{
    // Limits first, so the cast can't wrap: 0.065 gives 16.575 and rounds to 17, while 1.2 gives
    // 255.
    return static_cast<juce::uint8> (std::lround (juce::jlimit (0.0f, 1.0f, alpha) * 255.0f));
}

juce::PathStrokeType roundStroke (float thickness)
{
    return juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
}

void drawSegments (juce::Graphics& g, juce::Rectangle<float> r, juce::Rectangle<float> panel)
{
    juce::Path ring;
    ring.addRoundedRectangle (r, 16.0f);
    ring.addRoundedRectangle (panel, 11.0f);
    // Even-odd filling leaves the panel out of the path, so the clip is just the rim between card
    // edge and panel. Non-zero winding would count the panel as inside.
    ring.setUsingNonZeroWinding (false);

    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (ring);

    // Tiles are 30 pixels wide with 4 between them. On a card 100 wide they start at 4, 38 and 72,
    // and the clip cuts the last one, which would end at 102.
    for (float x0 = r.getX() + 4.0f; x0 < r.getRight(); x0 += 34.0f)
    {
        for (float y0 = r.getY() + 4.0f; y0 < r.getBottom(); y0 += 34.0f)
        {
            // Light top and left edges against dark bottom and right ones make each tile look
            // raised.
            g.setColour (white (0x1A));
            g.drawLine (x0, y0, x0 + 30.0f, y0, 1.5f);
            g.drawLine (x0, y0, x0, y0 + 30.0f, 1.5f);
            g.setColour (black (0x47));
            g.drawLine (x0, y0 + 30.0f, x0 + 30.0f, y0 + 30.0f, 1.5f);
            g.drawLine (x0 + 30.0f, y0, x0 + 30.0f, y0 + 30.0f, 1.5f);
        }
    }
}

void drawInnerPanel (juce::Graphics& g, juce::Rectangle<float> panel)
{
    g.setGradientFill (juce::ColourGradient (choc::ganacheTop, panel.getX(), panel.getY(),
                                             choc::ganache, panel.getX(), panel.getBottom(), false));
    g.fillRoundedRectangle (panel, 11.0f);
    g.setColour (black (0x80));
    // Shifted down by one, the 2-pixel line lies just inside the panel at the top and just below
    // it at the bottom, so the panel looks sunken.
    g.drawRoundedRectangle (panel.translated (0.0f, 1.0f), 11.0f, 2.0f);
}

void drawCardShading (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    juce::Path card;
    card.addRoundedRectangle (r, 16.0f);

    juce::Graphics::ScopedSaveState saved (g);
    // The shades below are plain rectangles; without this clip they would spill past the rounded
    // corners.
    g.reduceClipRegion (card);

    const juce::Point<float> glowCentre { x + 0.22f * w, y + 0.12f * h };
    g.setGradientFill (juce::ColourGradient (juce::Colour (0x38FFF2DF), glowCentre, white (0),
                                             glowCentre.translated (0.75f * juce::jmax (w, h), 0.0f), true));
    g.fillRect (r);

    // The shade starts at zero alpha halfway down, so filling only the lower half leaves no
    // visible seam. On a card 200 high it begins at 100 and is darkest at 200.
    g.setGradientFill (juce::ColourGradient (black (0), x, y + 0.5f * h, black (0x61), x, y + h, false));
    g.fillRect (juce::Rectangle<float> (x, y + 0.5f * h, w, juce::jmax (y + h - (y + 0.5f * h), 0.0f)));

    g.setGradientFill (juce::ColourGradient (black (0), x + 0.5f * w, y, black (0x38), x + w, y, false));
    g.fillRect (juce::Rectangle<float> (x + 0.5f * w, y, juce::jmax (x + w - (x + 0.5f * w), 0.0f), h));
}

void drawHighlights (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();

    juce::Path top;
    top.startNewSubPath (x + 16.0f, y + 5.0f);
    top.cubicTo (x + 0.3f * w, y + 3.0f, x + 0.55f * w, y + 6.0f, x + w - 24.0f, y + 4.5f);
    g.setColour (white (0x8C));
    g.strokePath (top, roundStroke (2.6f));
    g.setColour (white (0x2E));
    // The same curve again, wider and fainter, gives the sharp line a soft halo.
    g.strokePath (top, roundStroke (7.0f));

    // The sheen is a quarter of the height inside the rim, at most 60: a height of 218 gives 50,
    // 400 gives 60, and 18 or less gives none.
    const auto b = juce::jmax (juce::jmin (0.25f * juce::jmax (h - 18.0f, 0.0f), 60.0f), 0.0f);
    if (b > 0.0f)
    {
        g.setGradientFill (juce::ColourGradient (white (0x1A), x + 15.0f, y + 13.0f, white (0), x + 15.0f, y + 13.0f + b, false));
        g.fillRoundedRectangle ({ x + 15.0f, y + 13.0f, juce::jmax (w - 30.0f, 0.0f), b }, 8.0f);
    }
}

// d is half the width at the root and len the drop below the card. The root starts 3 pixels above
// the bottom edge so that the drip overlaps the card, and the two curves mirror each other around
// cx.
void drawDrip (juce::Graphics& g, float cx, float bottom, float len, float d)
{
    juce::Path drip;
    drip.startNewSubPath (cx - d, bottom - 3.0f);
    drip.cubicTo (cx - 0.5f * d, bottom + 1.0f, cx - 0.45f * d, bottom + len - 0.5f * d, cx, bottom + len);
    drip.cubicTo (cx + 0.45f * d, bottom + len - 0.5f * d, cx + 0.5f * d, bottom + 1.0f, cx + d, bottom - 3.0f);
    drip.closeSubPath();

    g.setColour (black (0x59));
    g.fillPath (drip, juce::AffineTransform::translation (1.5f, 3.0f));
    g.setGradientFill (juce::ColourGradient (choc::milkDark, cx - d, bottom,
                                             choc::milkDark.darker (0.35f), cx + d, bottom + len, false));
    g.fillPath (drip);
    g.setColour (white (0x8C));
    g.fillEllipse (cx - 0.35f * d, bottom + 0.45f * len, 0.28f * d, 0.3f * len);
}

void drawDrips (juce::Graphics& g, juce::Rectangle<float> r)
{
    // One drip per full 150 pixels, but at least two: a width of 500 gives 3, a width of 100 gives
    // 2.
    const auto count = juce::jmax (2, static_cast<int> (r.getWidth() / 150.0f));
    // The seed uses only x and width, so changing a card's y or height keeps its drips, while
    // moving it sideways or widening it can rearrange them.
    juce::Random random (static_cast<juce::int64> (std::trunc (3.0f * r.getX() + 5.0f * r.getWidth())));

    for (int i = 0; i < count; ++i)
    {
        // The draws are separate statements because C++ leaves the evaluation order of function
        // arguments open, which could otherwise swap the values between compilers.
        const auto a = random.nextFloat();
        const auto b = random.nextFloat();
        const auto c = random.nextFloat();
        drawDrip (g, r.getX() + 32.0f + a * (r.getWidth() - 64.0f), r.getBottom(), 7.0f + 13.0f * b, 7.0f + 6.0f * c);
    }
}

void drawCorners (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // Position picks the shapes, and adding 0 to 3 gives each corner its own seed: x = 10 and y =
    // 20 give 330 to 333.
    const auto seed = static_cast<int> (std::trunc (13.0f * y + 7.0f * x));
    glueBlob (g, { x + 6.0f, y + 6.0f }, 10.0f, seed);
    glueBlob (g, { x + w - 6.0f, y + 6.0f }, 9.0f, seed + 1);
    glueBlob (g, { x + 6.0f, y + h - 6.0f }, 9.0f, seed + 2);
    glueBlob (g, { x + w - 6.0f, y + h - 6.0f }, 10.0f, seed + 3);
}

void drawTitle (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& title, juce::Colour accent)
{
    const auto font = quento::art::rounded (13.5f);
    const auto t = font.getStringWidthFloat (title);
    // The pill grows with the measured text, 13 pixels of padding on each side, so the font
    // measured must be the one drawn.
    const juce::Rectangle<float> label { r.getX() + 22.0f, r.getY() + 3.0f, t + 26.0f, 22.0f };

    g.setColour (black (0x59));
    g.fillRoundedRectangle (label.translated (0.0f, 2.0f), 11.0f);
    g.setColour (accent);
    g.fillRoundedRectangle (label, 11.0f);
    g.setColour (white (0x73));
    g.fillRoundedRectangle ({ r.getX() + 28.0f, r.getY() + 6.0f, juce::jmax (t + 14.0f, 0.0f), 5.0f }, 3.0f);

    g.setColour (col::ink);
    g.setFont (font);
    g.drawText (title, label, juce::Justification::centred, true);

    // The pill spans 3 to 25 pixels below the card's top, so 14 puts the lamp level with its
    // middle.
    glowLed (g, { label.getRight() + 12.0f, r.getY() + 14.0f }, accent, 4.5f);
}
} // namespace

// Paints beyond r: the shadow reaches 7 pixels below it and the drips with their shadow up to 23,
// so the caller needs room underneath.
void cardBox (juce::Graphics& g, juce::Rectangle<float> r, const juce::String& title, juce::Colour accent)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // The panel sits 9 pixels inside the card; its size stops at zero for cards narrower or lower
    // than 18.
    const juce::Rectangle<float> panel { x + 9.0f, y + 9.0f, juce::jmax (w - 18.0f, 0.0f), juce::jmax (h - 18.0f, 0.0f) };

    g.setColour (black (0x73));
    g.fillRoundedRectangle ({ x + 2.0f, y + 7.0f, w, h }, 16.0f);
    g.setGradientFill (juce::ColourGradient (choc::milk, x, y, choc::milkDark, x, y + h, false));
    g.fillRoundedRectangle (r, 16.0f);

    // The order matters: the shading has to lie over both rim and panel, and the glue corners come
    // after the accent outline so that they cover it.
    drawSegments (g, r, panel);
    drawInnerPanel (g, panel);
    drawCardShading (g, r);
    drawHighlights (g, r);
    drawDrips (g, r);

    g.setColour (accent.withAlpha (static_cast<juce::uint8> (0x59)));
    g.drawRoundedRectangle (r.expanded (1.0f), 17.0f, 1.5f);

    drawCorners (g, r);

    // Without a title the lamp is missing too, since drawTitle draws both.
    if (title.isNotEmpty())
        drawTitle (g, r, title, accent);
}

void glueBlob (juce::Graphics& g, juce::Point<float> centre, float radius, int seed)
{
    // The same seed gives the same outline, scaled by radius, so a blob doesn't wobble between
    // repaints.
    juce::Random random (seed);
    juce::Path outline;

    for (int i = 0; i < 10; ++i)
    {
        const auto angle = juce::degreesToRadians (40.0f * static_cast<float> (i));
        // Points lie between 0.75 and 1.1 times the radius from the centre: 7.5 to 11 pixels for a
        // radius of 10.
        const auto reach = radius * (0.75f + 0.35f * random.nextFloat());
        const juce::Point<float> p { centre.x + reach * std::sin (angle), centre.y - reach * std::cos (angle) };
        if (i == 0)
            outline.startNewSubPath (p);
        else
            outline.lineTo (p);
    }
    outline.closeSubPath();

    // Rounding the corners turns the jagged polygon into a soft drop.
    const auto blob = outline.createPathWithRoundedCorners (0.5f * radius);
    g.setColour (choc::glue.withAlpha (static_cast<juce::uint8> (0x6B)));
    g.fillPath (blob);
    g.setColour (white (0x8C));
    g.strokePath (blob, juce::PathStrokeType (1.2f));

    g.setColour (white (0xCC));
    g.fillEllipse (juce::Rectangle<float> (0.45f * radius, 0.3f * radius)
                       .withCentre ({ centre.x - 0.25f * radius, centre.y - 0.3f * radius }));
}

void glowLed (juce::Graphics& g, juce::Point<float> centre, juce::Colour c, float radius)
{
    // The gradient ends 3.2 radii out and the circle is 6.4 radii across, so the halo fades out
    // just at its rim: 14.4 pixels for a radius of 4.5.
    g.setGradientFill (juce::ColourGradient (c.withAlpha (static_cast<juce::uint8> (0xB2)), centre,
                                             c.withAlpha (static_cast<juce::uint8> (0)),
                                             centre.translated (3.2f * radius, 0.0f), true));
    fillCircle (g, centre, 6.4f * radius);
    g.setColour (c.brighter (0.4f));
    fillCircle (g, centre, 2.0f * radius);
    g.setColour (white (0xD9));
    fillCircle (g, { centre.x - 0.3f * radius, centre.y - 0.35f * radius }, 0.8f * radius);
}

void candyTitle (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height)
{
    juce::GlyphArrangement glyphs;
    // The limit of one line makes JUCE squeeze or shorten text that is too wide for r instead of
    // wrapping it.
    glyphs.addFittedText (quento::art::rounded (height), text, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                          juce::Justification::centredLeft, 1);
    juce::Path shape;
    glyphs.createPath (shape);

    g.setColour (col::ink);
    // The stroke is centred on the letter edges and the fill then covers its inner half. At height
    // 50 the stroke is 8 wide and 4 pixels stay visible as an outline.
    g.strokePath (shape, roundStroke (0.16f * height));
    // The gradient spans r, not the text, so a short title in a wide r shows little of the yellow.
    g.setGradientFill (juce::ColourGradient (col::pink, r.getX(), r.getY(), col::yellow, r.getRight(), r.getBottom(), false));
    g.fillPath (shape);
}

void paintLightBeams (juce::Graphics& g, juce::Rectangle<float> area, float strength, bool sparkle)
{
    // The beams start outside the area, above and to the left, so their common point stays out of
    // view.
    const juce::Point<float> origin { area.getX() - 120.0f, area.getY() - 160.0f };
    const auto beam = juce::Colour (0xFFFFF0D8).withAlpha (alphaByte (0.13f * strength));
    const auto fadeTo = origin.translated (0.95f * area.getWidth(), 0.9f * area.getHeight());
    const float spread[] = { 0.18f, 0.34f, 0.5f, 0.66f, 0.82f };

    for (int i = 0; i < 5; ++i)
    {
        // Angles are in radians from the horizontal, growing downwards: the first beam lies at
        // 0.32 + 0.9 * 0.18 = 0.482, the last at 1.058. Half-widths alternate between 0.05 and
        // 0.08.
        const auto t = 0.32f + 0.9f * spread[i];
        const auto half = (i % 2 == 0) ? 0.05f : 0.08f;
        juce::Path ray;
        ray.addTriangle (origin,
                         origin + juce::Point<float> (std::cos (t - half), std::sin (t - half)) * 2200.0f,
                         origin + juce::Point<float> (std::cos (t + half), std::sin (t + half)) * 2200.0f);
        g.setGradientFill (juce::ColourGradient (beam, origin, beam.withAlpha (static_cast<juce::uint8> (0)), fadeTo, true));
        g.fillPath (ray);
    }

    if (! sparkle)
        return;

    // A fixed seed keeps the dots in place from frame to frame.
    juce::Random random (369);
    for (int i = 0; i < 60; ++i)
    {
        // All three values are drawn before the clip test can skip a dot; otherwise the later dots
        // would shift with the patch being painted.
        const auto u = random.nextFloat();
        const auto v = random.nextFloat();
        const auto q = random.nextFloat();
        const juce::Point<float> p { u * area.getWidth(), v * area.getHeight() };
        const auto d = p.getDistanceFrom (origin);
        // A patch of the frame shows only a few of the dots; one outside the clip
        // would change no pixel.
        if (! g.clipRegionIntersects (juce::Rectangle<float> (4.0f, 4.0f).withCentre (p).getSmallestIntegerContainer()))
            continue;
        // Dots fade with distance from the beams' origin but keep at least 0.05. For a width of
        // 1000, d = 550 and q = 0.8, this gives 0.5 * 0.25 * 0.8 + 0.05 = 0.15.
        const auto alpha = (1.0f - juce::jmin (d / (1.1f * area.getWidth()), 1.0f)) * 0.25f * q + 0.05f;
        g.setColour (juce::Colours::white.withAlpha (alphaByte (alpha)));
        fillCircle (g, p, 1.6f);
    }
}

} // namespace murmel
