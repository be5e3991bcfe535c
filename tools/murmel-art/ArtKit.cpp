/*
 * Paints the basic glossy shapes, text and faces from which larger pictures are put together. The
 * functions draw straight into the given Graphics in layers from back to front, so the order of
 * the calls inside them decides what stays visible. Sizes are mostly fractions of a radius, height
 * or bounding box, which keeps the proportions when a shape is scaled. glossyRect and raisedBody
 * both end in glossyShape, so a change there alters them too.
 */
#include "ArtKit.h"

#include "quento/QuentoArt.h"

#include <cmath>

namespace murmel::art
{

juce::Image blankImage (int width, int height)
{
    // The image starts out cleared to transparent, and the software image type keeps the drawing
    // off the platform's native renderer.
    return juce::Image (juce::Image::ARGB, width, height, true, juce::SoftwareImageType());
}

// Scales the alpha the colour already has: 0.5 on a half transparent colour gives a quarter, not a
// half.
juce::Colour withAlpha (juce::Colour c, float alpha) { return c.withMultipliedAlpha (alpha); }

void softShadow (juce::Graphics& g, const juce::Path& shape, float radius, float alpha, int dx, int dy)
{
    // The shadow radius is a whole number that must be above zero, so fractions are cut off and
    // anything below 1 becomes 1.
    juce::DropShadow (juce::Colours::black.withAlpha (alpha), juce::jmax (1, static_cast<int> (radius)), { dx, dy })
        .drawForPath (g, shape);
}

void glossySphere (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour base)
{
    const auto r = radius;
    // The radial gradient starts at the light, up and to the left, and ends about 1.49 r away at
    // the lower right. The pure base colour at 0.45 therefore lies about 0.67 r from the light.
    juce::ColourGradient body (base.brighter (0.55f), centre.x - 0.35f * r, centre.y - 0.4f * r,
                               base.darker (0.45f), centre.x + 0.6f * r, centre.y + 0.75f * r, true);
    body.addColour (0.45, base);
    g.setGradientFill (body);
    g.fillEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r);

    // Light bouncing back from below keeps the shadow side from going flat.
    juce::ColourGradient bounce (juce::Colours::transparentWhite, centre.x, centre.y + 0.2f * r,
                                 base.brighter (0.3f).withAlpha (0.45f), centre.x, centre.y + r, false);
    g.setGradientFill (bounce);
    g.fillEllipse (centre.x - 0.8f * r, centre.y + 0.1f * r, 1.6f * r, 0.85f * r);

    // The spot fades out 0.42 r from its centre, and the ellipse around the same centre measures
    // 0.45 r by 0.4 r, so hardly any edge shows.
    juce::ColourGradient spot (juce::Colours::white.withAlpha (0.9f), centre.x - 0.35f * r, centre.y - 0.45f * r,
                               juce::Colours::transparentWhite, centre.x - 0.35f * r + 0.42f * r, centre.y - 0.45f * r, true);
    g.setGradientFill (spot);
    g.fillEllipse (centre.x - 0.8f * r, centre.y - 0.85f * r, 0.9f * r, 0.8f * r);

    g.setColour (base.darker (0.8f).withAlpha (0.5f));
    // The rim scales with the sphere but stays at least 0.6 wide, which takes effect below a
    // radius of 15.
    g.drawEllipse (centre.x - r, centre.y - r, 2.0f * r, 2.0f * r, juce::jmax (0.6f, 0.04f * r));
}

void glossyShape (juce::Graphics& g, const juce::Path& shape, juce::Colour base, float glossAlpha)
{
    const auto b = shape.getBounds();
    juce::ColourGradient body (base.brighter (0.35f), b.getX(), b.getY(), base.darker (0.3f), b.getX(), b.getBottom(), false);
    body.addColour (0.5, base);
    g.setGradientFill (body);
    g.fillPath (shape);

    {
        // The clip to the shape must end before the outline is stroked, otherwise the outer half
        // of the line would be cut off.
        juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (shape);
        juce::Path band;
        band.addRoundedRectangle (b.getX() + 0.08f * b.getWidth(), b.getY() + 0.05f * b.getHeight(),
                                  0.84f * b.getWidth(), 0.36f * b.getHeight(), 0.18f * b.getHeight());
        // The gloss reaches transparent at 42% of the height, just below the band's lower edge at
        // 41%, so the band ends without a visible step.
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (glossAlpha), b.getX(), b.getY(),
                                                 juce::Colours::transparentWhite, b.getX(), b.getY() + 0.42f * b.getHeight(), false));
        g.fillPath (band);
        // Darkens only the lower 40% of the shape; above the gradient's start the fill stays
        // transparent.
        g.setGradientFill (juce::ColourGradient (juce::Colours::transparentBlack, b.getX(), b.getY() + 0.6f * b.getHeight(),
                                                 juce::Colours::black.withAlpha (0.18f), b.getX(), b.getBottom(), false));
        g.fillPath (shape);
    }

    g.setColour (base.darker (0.6f));
    g.strokePath (shape, juce::PathStrokeType (1.4f));
}

void glossyRect (juce::Graphics& g, juce::Rectangle<float> r, float corner, juce::Colour base, float glossAlpha)
{
    juce::Path shape;
    shape.addRoundedRectangle (r, corner);
    glossyShape (g, shape, base, glossAlpha);
}

void raisedBody (juce::Graphics& g, const juce::Path& shape, juce::Colour base, float depth, float glossAlpha)
{
    // Works on a copy, because the face is drawn later at the original position and covers all but
    // the lower part of the slab.
    juce::Path slab (shape);
    slab.applyTransform (juce::AffineTransform::translation (0.0f, depth));
    // The shadow is cast by the slab, not the face: with a depth of 6 it lies 6 below the slab and
    // so 12 below the face, with a radius of 12.
    softShadow (g, slab, 2.0f * depth, 0.45f, 0, static_cast<int> (depth));
    g.setColour (base.darker (0.5f));
    g.fillPath (slab);
    g.setColour (base.darker (0.8f));
    g.strokePath (slab, juce::PathStrokeType (1.2f));
    glossyShape (g, shape, base, glossAlpha);
}

void sprinkle (juce::Graphics& g, juce::Point<float> centre, float length, float width, float angle, juce::Colour c)
{
    // The round caps add half the width at both ends, so the centre line is shorter by one width:
    // length 10 and width 4 give a line of 6 plus two caps of 2.
    const auto along = juce::Point<float> (std::cos (angle), std::sin (angle)) * (0.5f * (length - width));
    const auto a = centre - along, b = centre + along;

    juce::Path stick;
    stick.startNewSubPath (a);
    stick.lineTo (b);
    const juce::PathStrokeType stroke (width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    g.setColour (juce::Colours::black.withAlpha (0.22f));
    g.strokePath (stick, stroke, juce::AffineTransform::translation (0.6f, 1.0f));
    g.setColour (c);
    g.strokePath (stick, stroke);

    juce::Path shine;
    // Perpendicular to the stick. At angle 0 it is (0, -1), which points up because y grows
    // downwards; it turns with the stick.
    const auto up = juce::Point<float> (std::sin (angle), -std::cos (angle)) * (0.18f * width);
    shine.startNewSubPath (a + up + along * 0.15f);
    shine.lineTo (b + up - along * 0.25f);
    g.setColour (juce::Colours::white.withAlpha (0.6f));
    g.strokePath (shine, juce::PathStrokeType (0.35f * width, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void star (juce::Graphics& g, juce::Point<float> centre, float radius, juce::Colour c)
{
    // The glow fades to the same colour at alpha 0 exactly at the edge of the ellipse below, both
    // 2.2 radii out, so no border shows.
    g.setGradientFill (juce::ColourGradient (c.withAlpha (0.45f), centre, c.withAlpha (0.0f),
                                             centre.translated (2.2f * radius, 0.0f), true));
    g.fillEllipse (centre.x - 2.2f * radius, centre.y - 2.2f * radius, 4.4f * radius, 4.4f * radius);

    juce::Path p;
    p.addStar (centre, 5, 0.45f * radius, radius, 0.0f);
    const auto soft = p.createPathWithRoundedCorners (0.15f * radius);
    g.setColour (c);
    g.fillPath (soft);
    g.setColour (c.darker (0.5f));
    g.strokePath (soft, juce::PathStrokeType (juce::jmax (0.5f, 0.12f * radius)));
    g.setColour (juce::Colours::white.withAlpha (0.7f));
    g.fillEllipse (centre.x - 0.35f * radius, centre.y - 0.45f * radius, 0.35f * radius, 0.3f * radius);
}

void outlinedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> r, float height,
                   juce::Colour fill, juce::Colour outline, float outlineWidth)
{
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText (quento::art::rounded (height), text, r.getX(), r.getY(), r.getWidth(), r.getHeight(),
                          juce::Justification::centred, 1);
    // The text becomes a path so that it can be stroked and filled with a gradient like any other
    // shape.
    juce::Path shape;
    glyphs.createPath (shape);

    g.setColour (juce::Colours::black.withAlpha (0.25f));
    g.fillPath (shape, juce::AffineTransform::translation (0.0f, 0.08f * height));
    g.setColour (outline);
    // The stroke is centred on the glyph edge and the fill painted afterwards hides its inner
    // half, so an outlineWidth of 4 shows as 2 around the letters.
    g.strokePath (shape, juce::PathStrokeType (outlineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    // The gradient spans the glyphs' real bounds, not r, so the full colour range shows even when
    // r is much taller than the text.
    const auto b = shape.getBounds();
    g.setGradientFill (juce::ColourGradient (fill.brighter (0.4f), b.getX(), b.getY(), fill, b.getX(), b.getBottom(), false));
    g.fillPath (shape);
}

void smileyFace (juce::Graphics& g, juce::Point<float> centre, float size)
{
    const auto s = size;
    const auto ink = juce::Colour (0xFF2B1810);

    // Mirrors the eye and cheek about the centre: with size 100 the eyes sit 22 to either side and
    // 8 above it.
    for (auto side : { -1.0f, 1.0f })
    {
        const juce::Point<float> eye { centre.x + side * 0.22f * s, centre.y - 0.08f * s };
        g.setColour (ink);
        g.fillEllipse (eye.x - 0.075f * s, eye.y - 0.1f * s, 0.15f * s, 0.2f * s);
        g.setColour (juce::Colours::white);
        // The shine is offset to the left in both eyes and not mirrored, so the light seems to
        // come from one side.
        g.fillEllipse (eye.x - 0.045f * s, eye.y - 0.075f * s, 0.06f * s, 0.06f * s);

        g.setColour (juce::Colour (0xFFFF7FAF).withAlpha (0.55f));
        g.fillEllipse (centre.x + side * 0.36f * s - 0.09f * s, centre.y + 0.08f * s, 0.18f * s, 0.1f * s);
    }

    juce::Path smile;
    smile.startNewSubPath (centre.x - 0.14f * s, centre.y + 0.08f * s);
    // A quadratic curve only goes halfway to its control point, so the smile is deepest at 0.17 s
    // below the centre, not 0.26 s.
    smile.quadraticTo (centre.x, centre.y + 0.26f * s, centre.x + 0.14f * s, centre.y + 0.08f * s);
    g.setColour (ink);
    g.strokePath (smile, juce::PathStrokeType (juce::jmax (1.0f, 0.05f * s), juce::PathStrokeType::curved,
                                               juce::PathStrokeType::rounded));
}

} // namespace murmel::art
