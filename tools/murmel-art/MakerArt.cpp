#include "ArtKit.h"
#include "ArtPieces.h"

#include <cmath>

namespace murmel::art
{

namespace
{
void drawLollipop (juce::Graphics& g, juce::Point<float> c, float r)
{
    juce::Path stick;
    stick.addRoundedRectangle (c.x - 2.2f, c.y, 4.4f, 1.9f * r, 2.2f);
    g.setColour (juce::Colour (0xFFF7F0FB));
    g.fillPath (stick);
    g.setColour (juce::Colour (0xFFB9A9C9));
    g.strokePath (stick, juce::PathStrokeType (1.0f));

    juce::Path disc;
    disc.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    softShadow (g, disc, 3.0f, 0.35f, 0, 2);
    glossySphere (g, c, r, juce::Colour (0xFFFFE58A));

    // The swirl: a spiral band in pink over the yellow candy.
    juce::Path swirl;
    for (int i = 0; i <= 120; ++i)
    {
        const auto t = static_cast<float> (i) / 120.0f;
        const auto a = t * 3.2f * juce::MathConstants<float>::twoPi;
        const auto d = t * 0.88f * r;
        const juce::Point<float> p { c.x + d * std::sin (a), c.y - d * std::cos (a) };
        if (i == 0)
            swirl.startNewSubPath (p);
        else
            swirl.lineTo (p);
    }
    g.setColour (juce::Colour (0xFFFF6FAE));
    g.strokePath (swirl, juce::PathStrokeType (0.18f * r, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
    g.setColour (juce::Colours::white.withAlpha (0.55f));
    g.fillEllipse (c.x - 0.6f * r, c.y - 0.7f * r, 0.55f * r, 0.35f * r);
}

void drawNote (juce::Graphics& g, juce::Point<float> head, float size, juce::Colour c)
{
    juce::Path note;
    note.addEllipse (-0.5f * size, -0.34f * size, size, 0.68f * size);
    note.applyTransform (juce::AffineTransform::rotation (-0.4f).translated (head));
    note.addRoundedRectangle (head.x + 0.34f * size, head.y - 1.9f * size, 0.18f * size, 1.9f * size, 0.09f * size);
    juce::Path flag;
    flag.startNewSubPath (head.x + 0.5f * size, head.y - 1.9f * size);
    flag.cubicTo (head.x + 0.8f * size, head.y - 1.5f * size, head.x + 1.25f * size, head.y - 1.3f * size,
                  head.x + 1.05f * size, head.y - 0.7f * size);
    flag.cubicTo (head.x + 1.0f * size, head.y - 1.1f * size, head.x + 0.8f * size, head.y - 1.25f * size,
                  head.x + 0.5f * size, head.y - 1.35f * size);
    flag.closeSubPath();
    note.addPath (flag);
    note.setUsingNonZeroWinding (true);

    softShadow (g, note, 3.0f, 0.35f, 1, 2);
    glossyShape (g, note, c, 0.55f);
}

void drawPeanut (juce::Graphics& g, juce::Point<float> c, float s)
{
    const juce::Colour shell { 0xFFE2B47A };
    juce::Path nut;
    nut.addEllipse (c.x - 0.42f * s, c.y - 0.95f * s, 0.84f * s, 0.9f * s);
    nut.addEllipse (c.x - 0.46f * s, c.y - 0.2f * s, 0.92f * s, 0.95f * s);
    nut.setUsingNonZeroWinding (true);
    softShadow (g, nut, 3.0f, 0.3f, 0, 2);
    glossyShape (g, nut, shell, 0.45f);

    // Shell texture.
    g.setColour (shell.darker (0.35f).withAlpha (0.55f));
    juce::Random random (83);
    for (int i = 0; i < 14; ++i)
    {
        const auto x = c.x + (random.nextFloat() - 0.5f) * 0.65f * s;
        const auto y = c.y + (random.nextFloat() - 0.7f) * 1.3f * s;
        g.fillEllipse (x - 1.0f, y - 1.0f, 2.0f, 2.0f);
    }
    smileyFace (g, { c.x, c.y - 0.52f * s }, 0.62f * s);
}

void drawCup (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto top = r.getY(), bottom = r.getBottom();
    juce::Path cup;
    cup.startNewSubPath (r.getX(), top);
    cup.lineTo (r.getRight(), top);
    cup.lineTo (r.getRight() - 0.14f * r.getWidth(), bottom - 8.0f);
    cup.quadraticTo (r.getRight() - 0.16f * r.getWidth(), bottom, r.getRight() - 0.24f * r.getWidth(), bottom);
    cup.lineTo (r.getX() + 0.24f * r.getWidth(), bottom);
    cup.quadraticTo (r.getX() + 0.16f * r.getWidth(), bottom, r.getX() + 0.14f * r.getWidth(), bottom - 8.0f);
    cup.closeSubPath();
    const auto soft = cup.createPathWithRoundedCorners (4.0f);
    softShadow (g, soft, 4.0f, 0.4f, 0, 3);
    glossyShape (g, soft, juce::Colour (0xFFA9B4FF), 0.55f);

    juce::Path rim;
    rim.addRoundedRectangle (r.getX() - 3.0f, top - 4.0f, r.getWidth() + 6.0f, 9.0f, 4.5f);
    glossyShape (g, rim, juce::Colour (0xFFC3CAFF), 0.7f);

    const juce::Colour sprinkleColours[] = { juce::Colour (0xFFFF6FAE), juce::Colour (0xFFFFE066),
                                             juce::Colour (0xFF6EE3B0), juce::Colours::white };
    juce::Random random (29);
    for (int i = 0; i < 12; ++i)
    {
        const juce::Point<float> p { r.getX() + 0.2f * r.getWidth() + random.nextFloat() * 0.6f * r.getWidth(),
                                     top + 10.0f + random.nextFloat() * (r.getHeight() - 18.0f) };
        sprinkle (g, p, 7.0f, 2.6f, random.nextFloat() * juce::MathConstants<float>::pi, sprinkleColours[i % 4]);
    }
}
} // namespace

juce::Image makerBadge()
{
    auto image = blankImage (128, 128);
    juce::Graphics g (image);
    const juce::Point<float> c { 64.0f, 64.0f };

    juce::Path disc;
    disc.addEllipse (6.0f, 6.0f, 116.0f, 116.0f);
    softShadow (g, disc, 4.0f, 0.4f, 0, 2);
    juce::ColourGradient body (juce::Colour (0xFFFFC6DD), 40.0f, 30.0f, juce::Colour (0xFFF27AAE), 100.0f, 110.0f, true);
    g.setGradientFill (body);
    g.fillPath (disc);
    g.setColour (juce::Colours::white.withAlpha (0.9f));
    g.drawEllipse (12.0f, 12.0f, 104.0f, 104.0f, 3.0f);
    g.setColour (juce::Colour (0xFFC2457D));
    g.drawEllipse (6.5f, 6.5f, 115.0f, 115.0f, 1.5f);

    drawLollipop (g, { 64.0f, 40.0f }, 17.0f);

    const juce::Point<float> stars[] = { { 28.0f, 40.0f }, { 100.0f, 40.0f }, { 22.0f, 66.0f },
                                         { 106.0f, 66.0f }, { 40.0f, 100.0f }, { 88.0f, 100.0f } };
    for (size_t i = 0; i < std::size (stars); ++i)
        star (g, stars[i], i % 2 == 0 ? 5.0f : 4.0f, i % 3 == 0 ? juce::Colour (0xFFFFE58A) : juce::Colours::white);

    outlinedText (g, "QUENTO", { 18.0f, 68.0f, 92.0f, 26.0f }, 21.0f, juce::Colours::white,
                  juce::Colour (0xFF1B1030), 3.2f);

    g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.45f), c.x, 10.0f,
                                             juce::Colours::transparentWhite, c.x, 50.0f, false));
    g.fillEllipse (24.0f, 10.0f, 80.0f, 34.0f);
    return image;
}

juce::Image mascot()
{
    auto image = blankImage (128, 128);
    juce::Graphics g (image);

    drawPeanut (g, { 54.0f, 66.0f }, 42.0f);
    drawCup (g, { 20.0f, 78.0f, 68.0f, 42.0f });
    drawNote (g, { 100.0f, 74.0f }, 16.0f, juce::Colour (0xFFFF8DBE));
    return image;
}

} // namespace murmel::art
