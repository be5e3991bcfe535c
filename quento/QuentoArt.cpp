/*
 * Supplies fonts built on the embedded typefaces and paints a pill-shaped glossy button in a
 * raised or a pressed look. Both looks are stacks of translucent and solid shapes painted back to
 * front, so the order of the fills matters.
 */
#include "QuentoArt.h"

#include "EmbeddedFonts.h"

namespace quento::art
{

namespace
{
// Without a face the default typeface is used at the same height.
juce::Font fontFrom (const juce::Typeface::Ptr& face, float height)
{
    // The font carries its typeface, so it draws with the embedded face whatever
    // look and feel happens to be the default.
    if (face == nullptr)
        return juce::Font (height);
    return juce::Font (face).withHeight (height);
}

// The cast selects the 0..255 overload of withAlpha; the float one expects 0..1.
juce::Colour white (int alpha) { return juce::Colours::white.withAlpha (static_cast<juce::uint8> (alpha)); }
juce::Colour black (int alpha) { return juce::Colours::black.withAlpha (static_cast<juce::uint8> (alpha)); }

void fillVertical (juce::Graphics& g, juce::Rectangle<float> area, float corner,
                   juce::Colour top, float topY, juce::Colour bottom, float bottomY)
{
    g.setGradientFill (juce::ColourGradient (top, area.getX(), topY, bottom, area.getX(), bottomY, false));
    g.fillRoundedRectangle (area, corner);
}

void drawRaised (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c, bool hover, juce::Colour glow)
{
    const auto x = r.getX(), y = r.getY(), w = r.getWidth(), h = r.getHeight();
    // A corner radius of half the height makes the ends full half circles.
    const auto k = h / 2.0f;

    if (hover)
    {
        const float growth[] = { 7.5f, 5.0f, 2.5f };
        const int alpha[] = { 0x1A, 0x33, 0x4C };
        // The widest and faintest layer comes first; the layers overlap, so the glow grows denser
        // towards the button.
        for (int i = 0; i < 3; ++i)
        {
            g.setColour (glow.withAlpha (static_cast<juce::uint8> (alpha[i])));
            g.fillRoundedRectangle (r.expanded (growth[i]), k + growth[i]);
        }
    }

    g.setColour (black (0x2E));
    g.fillRoundedRectangle ({ x - 1.0f, y + 3.0f, w + 2.0f, h + 2.0f }, k + 1.0f);

    // This darker copy lies 2.5 lower, and the face painted next covers all but a lip along the
    // bottom.
    g.setColour (c.darker (0.55f));
    g.fillRoundedRectangle (r.translated (0.0f, 2.5f), k);

    fillVertical (g, r, k, c.brighter (0.3f), y, c.darker (0.08f), y + h);

    g.setColour (c.darker (0.45f));
    g.drawRoundedRectangle (r, k, 1.6f);

    g.setColour (white (0x99));
    // The radius shrinks with the inset to stay parallel to the outline, and is kept from going
    // negative on very flat buttons.
    g.drawRoundedRectangle (r.reduced (2.0f), juce::jmax (k - 2.0f, 0.0f), 1.0f);

    g.setGradientFill (juce::ColourGradient (white (0xD9), x, y, white (0), x, y + h / 2.0f, false));
    g.fillRoundedRectangle ({ x + 0.35f * k, y + 2.5f, juce::jmax (w - 0.7f * k, 0.0f), 0.45f * h }, 0.8f * k);
}

void drawPressed (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour c)
{
    // The face shrinks about its centre and drops by 2: a 100 by 40 button at the origin becomes
    // 96 by 37.6 at (2, 3.2).
    const juce::Rectangle<float> p { r.getX() + 0.02f * r.getWidth(), r.getY() + 0.03f * r.getHeight() + 2.0f,
                                     0.96f * r.getWidth(), 0.94f * r.getHeight() };
    const auto k = p.getHeight() / 2.0f;

    fillVertical (g, p, k, c.brighter (0.05f), p.getY(), c.darker (0.25f), p.getBottom());
    // A shade that fades out 45 % of the way down makes the face look sunken.
    fillVertical (g, p, k, black (0x47), p.getY(), black (0), p.getY() + 0.45f * p.getHeight());

    g.setColour (c.darker (0.45f));
    g.drawRoundedRectangle (p, k, 1.6f);

    g.setColour (white (0x40));
    g.drawRoundedRectangle (p.reduced (2.0f), juce::jmax (k - 2.0f, 0.0f), 1.0f);
}
} // namespace

juce::Font rounded (float height) { return fontFrom (roundedTypeface(), height); }

juce::Font gothic (float height) { return fontFrom (gothicTypeface(), height); }

void candyButton (juce::Graphics& g, juce::Rectangle<float> r, juce::Colour base,
                  bool hover, bool down, juce::Colour glow)
{
    // Pressed wins over hover, so no glow is drawn while the button is down.
    if (down)
        drawPressed (g, r, base);
    else
        drawRaised (g, r, base, hover, glow);
}

} // namespace quento::art
