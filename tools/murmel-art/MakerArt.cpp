/*
 * Draws two 128 px pictures: a round badge with a lollipop, stars and lettering, and a smiling
 * peanut sitting in a cup beside a musical note. Each picture function makes a blank image and
 * calls the helpers from back to front, so the order of calls decides what hides what. The helpers
 * take a position and a size, though some line widths, margins and corner sizes are fixed in
 * pixels. The scattered dots and sprinkles use fixed seeds, so each run gives the same picture.
 */
#include "ArtKit.h"
#include "ArtDrawings.h"

#include <cmath>

namespace murmel::art
{

namespace
{
void drawLollipop (juce::Graphics& g, juce::Point<float> c, float r)
{
    juce::Path stick;
    // The stick starts at the candy's centre so that the disc, drawn later, hides its upper end.
    // For r = 17 it is 32.3 px long and 15.3 px of it show below the disc.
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
        // The spiral makes 3.2 turns while its radius grows to 0.88 r, so neighbouring turns lie
        // 0.275 r apart. The stroke of 0.18 r leaves yellow between them, and its outer edge at
        // 0.97 r stays on the disc.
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
    // The head is built around the origin so that it tilts about its own centre before it moves
    // into place. The stem is added after the transform and therefore stays upright.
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
    // Head, stem and flag overlap; even-odd filling would punch holes where they do.
    note.setUsingNonZeroWinding (true);

    softShadow (g, note, 3.0f, 0.35f, 1, 2);
    glossyShape (g, note, c, 0.55f);
}

// A peanut shell: an upright outline with a waist and a slightly fuller
// bottom lobe, as one closed path so its outline has no seams.
juce::Path peanutOutline (juce::Point<float> c, float s)
{
    juce::Path p;
    for (int i = 0; i <= 96; ++i)
    {
        const auto phi = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 96.0f;
        // The doubled angle gives two lobes and a waist, and the last term makes the lower lobe
        // longer: the radius is 1.32 s at the top, 0.6 s at the sides and 1.48 s at the bottom.
        const auto r = s * (1.0f + 0.4f * std::cos (2.0f * phi) - 0.08f * std::cos (phi));
        const juce::Point<float> q { c.x + 0.95f * r * std::sin (phi), c.y - r * std::cos (phi) };
        if (i == 0)
            p.startNewSubPath (q);
        else
            p.lineTo (q);
    }
    p.closeSubPath();
    return p;
}

void drawPeanut (juce::Graphics& g, juce::Point<float> c, float s)
{
    const juce::Colour shell { 0xFFE8BC82 };
    const auto nut = peanutOutline (c, s);
    softShadow (g, nut, 3.0f, 0.3f, 0, 2);

    const auto b = nut.getBounds();
    g.setGradientFill (juce::ColourGradient (shell.brighter (0.35f), b.getX() + 0.3f * b.getWidth(), b.getY() + 0.2f * b.getHeight(),
                                             shell.darker (0.3f), b.getRight(), b.getBottom(), true));
    g.fillPath (nut);

    {
        // Criss-cross shell texture, kept inside the outline.
        juce::Graphics::ScopedSaveState saved (g);
        // The dots are scattered over the whole bounding box, so the clip is what keeps them and
        // the sheen from spilling out beside the waist.
        g.reduceClipRegion (nut);
        juce::Random random (83);
        g.setColour (shell.darker (0.45f).withAlpha (0.5f));
        for (int i = 0; i < 40; ++i)
        {
            const auto x = b.getX() + random.nextFloat() * b.getWidth();
            const auto y = b.getY() + random.nextFloat() * b.getHeight();
            g.fillEllipse (x - 0.9f, y - 0.9f, 1.8f, 1.8f);
        }
        g.setGradientFill (juce::ColourGradient (juce::Colours::white.withAlpha (0.6f), b.getX() + 0.3f * b.getWidth(), b.getY() + 4.0f,
                                                 juce::Colours::transparentWhite, b.getX() + 0.3f * b.getWidth(), b.getY() + 0.3f * b.getHeight(), false));
        g.fillEllipse (b.getX() + 0.15f * b.getWidth(), b.getY() + 3.0f, 0.45f * b.getWidth(), 0.22f * b.getHeight());
    }

    g.setColour (shell.darker (0.7f));
    // Stroked once the clip is gone, since half of the line's width lies outside the shape and
    // would be cut off.
    g.strokePath (nut, juce::PathStrokeType (1.4f));
    // The face belongs to the upper lobe. In the mascot it is centred near y = 42, well above the
    // cup's rim at 76.
    smileyFace (g, { c.x, c.y - 0.68f * s }, 0.62f * s);
}

void drawCup (juce::Graphics& g, juce::Rectangle<float> r)
{
    const auto top = r.getY(), bottom = r.getBottom();
    juce::Path cup;
    cup.startNewSubPath (r.getX(), top);
    cup.lineTo (r.getRight(), top);
    // The sides lean in by 14 % of the width, then a curve on each side turns into the flat base.
    // For a width of 80 the base runs between 19.2 px from either edge.
    cup.lineTo (r.getRight() - 0.14f * r.getWidth(), bottom - 8.0f);
    cup.quadraticTo (r.getRight() - 0.16f * r.getWidth(), bottom, r.getRight() - 0.24f * r.getWidth(), bottom);
    cup.lineTo (r.getX() + 0.24f * r.getWidth(), bottom);
    cup.quadraticTo (r.getX() + 0.16f * r.getWidth(), bottom, r.getX() + 0.14f * r.getWidth(), bottom - 8.0f);
    cup.closeSubPath();
    const auto soft = cup.createPathWithRoundedCorners (4.0f);
    softShadow (g, soft, 4.0f, 0.4f, 0, 3);
    glossyShape (g, soft, juce::Colour (0xFFA9B4FF), 0.55f);

    juce::Path rim;
    // The rim is 3 px wider than the cup on both sides and covers its top edge and upper corners.
    rim.addRoundedRectangle (r.getX() - 3.0f, top - 4.0f, r.getWidth() + 6.0f, 9.0f, 4.5f);
    glossyShape (g, rim, juce::Colour (0xFFC3CAFF), 0.7f);

    const juce::Colour sprinkleColours[] = { juce::Colour (0xFFFF6FAE), juce::Colour (0xFFFFE066),
                                             juce::Colour (0xFF6EE3B0), juce::Colours::white };
    juce::Random random (29);
    for (int i = 0; i < 10; ++i)
    {
        // Spread across the cup in two loose rows.
        const auto column = static_cast<float> (i / 2) + 0.5f + 0.5f * (random.nextFloat() - 0.5f);
        // Integer division pairs the sprinkles into five columns, and odd ones drop to the lower
        // row. The jitter is at most a quarter column, so columns never mix: i = 7 lands in column
        // 3, between 3.25 and 3.75, which is 0.59 to 0.65 of the width.
        const juce::Point<float> p { r.getX() + 0.2f * r.getWidth() + column / 5.0f * 0.6f * r.getWidth(),
                                     top + 13.0f + (i % 2 == 0 ? 0.0f : 12.0f) + 4.0f * random.nextFloat() };
        sprinkle (g, p, 8.0f, 3.0f, random.nextFloat() * juce::MathConstants<float>::pi, sprinkleColours[i % 4]);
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
    // The two remainders vary size and colour independently: stars 0 and 3 are yellow, but 0 is
    // large and 3 is small.
    for (size_t i = 0; i < std::size (stars); ++i)
        star (g, stars[i], i % 2 == 0 ? 6.5f : 5.0f, i % 3 == 0 ? juce::Colour (0xFFFFE58A) : juce::Colours::white);

    // Drawn after the lollipop because the text box begins at y = 68, while the stick reaches down
    // to about 72.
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

    // The peanut comes first so that the cup covers its lower part and it seems to sit inside.
    // Both are centred on x = 54; move them together.
    drawPeanut (g, { 54.0f, 70.0f }, 41.0f);
    drawCup (g, { 14.0f, 80.0f, 80.0f, 42.0f });
    drawNote (g, { 102.0f, 70.0f }, 15.0f, juce::Colour (0xFFFF8DBE));
    return image;
}

} // namespace murmel::art
