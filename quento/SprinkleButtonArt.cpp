/*
 * Paints a pill-shaped button in layers from back to front: an optional glow, a rim, the body, the
 * progress fill, sprinkles, a sheen and an outline. The order matters, because later layers cover
 * parts of earlier ones. The entry point derives the geometry from the area, with a corner radius
 * of half the height, and hands it to helpers that build, fill and scatter shapes.
 */
#include "quento/SprinkleButtonArt.h"

#include <array>

namespace quento::art
{
namespace
{
void fillVertical (juce::Graphics& g, const juce::Path& shape, juce::Colour top, float topY,
                   juce::Colour bottom, float bottomY, float x)
{
    g.setGradientFill (juce::ColourGradient (top, x, topY, bottom, x, bottomY, false));
    g.fillPath (shape);
}

juce::Path pill (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}

void paintSprinkles (juce::Graphics& g, juce::Rectangle<float> area, float q)
{
    static const std::array<juce::uint32, 7> colours { 0xFFFF2D55, 0xFFFFD400, 0xFF00D4FF, 0xFF3EE07A,
                                                       0xFF8A4DFF, 0xFFFF7A1A, 0xFFFFFFFF };
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();

    juce::Graphics::ScopedSaveState saved (g);
    // The clip lies 3 px inside the pill and its radius shrinks by the same 3, so both curves stay
    // parallel and sprinkles are cut before the edge.
    g.reduceClipRegion (pill ({ x + 3.0f, y + 3.0f, w - 6.0f, h - 6.0f }, q - 3.0f));

    // Seeded on every paint, so the pattern never moves.
    juce::Random random (369);
    juce::Path capsule;
    // Centred on the origin, so the rotation below turns it about its own middle.
    capsule.addRoundedRectangle (-5.5f, -1.7f, 11.0f, 3.4f, 1.7f);
    for (int i = 0; i < 30; ++i)
    {
        g.setColour (juce::Colour (colours[(size_t) (i % 7)]));
        // Separate declarators draw in a fixed order; as arguments of one call, their order would
        // be up to the compiler.
        const auto f1 = random.nextFloat(), f2 = random.nextFloat(), f3 = random.nextFloat();
        const auto transform = juce::AffineTransform::rotation (f3 * juce::MathConstants<float>::pi)
                                   .translated (x + f1 * w, y + f2 * h);
        g.fillPath (capsule, transform);
    }
}
} // namespace

void sprinkleButton (juce::Graphics& g, juce::Rectangle<float> area, float progress, bool active, bool hover)
{
    const auto x = area.getX(), y = area.getY(), w = area.getWidth(), h = area.getHeight();
    const auto q = h / 2.0f;

    if (active)
    {
        g.setColour (juce::Colour (0x73FF2D95));
        g.fillRoundedRectangle (area.expanded (4.0f), q + 4.0f);
    }

    fillVertical (g, pill (area.expanded (3.0f), q + 3.0f), juce::Colour (0xFFF6FBFF), y - 4.0f,
                  juce::Colour (0xFF7F95B3), y + h + 4.0f, x);

    const auto base = juce::Colour (active ? 0xFFFF3AA0 : hover ? 0xFFFFC4E2 : 0xFFFFAAD6);
    const auto body = pill (area, q);
    fillVertical (g, body, base.brighter (0.3f), y, base.darker (0.12f), y + h, x);

    if (progress > 0.0f)
    {
        juce::Graphics::ScopedSaveState saved (g);
        // Clipping the full body keeps its round left end: at progress 0.25 a 200 px pill fills
        // its first 50 px.
        g.reduceClipRegion (juce::Rectangle<float> (x, y, juce::jmin (progress, 1.0f) * w, h).toNearestInt());
        g.setColour (juce::Colour (0xFFFF2D95));
        g.fillPath (body);
    }

    paintSprinkles (g, area, q);

    // With a height of 40, q is 20, so the sheen is inset 8 px each side and 16 px high. The
    // limits stop a narrow area from giving a negative width.
    const auto sheen = juce::Rectangle<float> (x + 0.4f * q, y + 2.0f, juce::jmax (w - 0.8f * q, 0.0f),
                                               juce::jmax (0.4f * h, 0.0f));
    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha ((juce::uint8) 0x73), x, y,
                                             juce::Colours::white.withAlpha ((juce::uint8) 0), x, y + q, false));
    g.fillRoundedRectangle (sheen, 0.7f * q);

    g.setColour (juce::Colours::black);
    g.strokePath (body, juce::PathStrokeType (1.6f));
}

} // namespace quento::art
