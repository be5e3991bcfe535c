/*
 * Draws four devices as pictures: a large pink-handled box with a cassette, a flower and coins,
 * and three small recorders. Each picture function makes a blank image, lays down the body and
 * then places the shared parts, such as reels, screens and knobs, on top of it. Positions are
 * absolute pixels for that image's size, 640 x 400 for the box and 240 x 200 for the recorders, so
 * changing a size means moving the parts too.
 */
#include "ArtKit.h"
#include "ArtDrawings.h"

#include "editor/look/Palettes.h"

#include <cmath>

namespace murmel::art
{

namespace
{
const juce::Colour lilac { 0xFFC7A9F2 };
const juce::Colour handlePink { 0xFFFF8DBE };
const juce::Colour goldCoin { 0xFFF2C15A };
const juce::Colour blackBody { 0xFF2A2730 };
const juce::Colour redKey { 0xFFF0464E };

void drawReel (juce::Graphics& g, juce::Point<float> c, float r)
{
    g.setColour (juce::Colour (0xFFF7F0FB));
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xFF5A4A6E));
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 1.5f);
    for (int i = 0; i < 6; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 6.0f;
        // Six holes, the first at twelve o'clock, reach from 0.41 r to 0.69 r, which leaves a
        // light ring between them and the hub.
        g.fillEllipse (c.x + 0.55f * r * std::sin (a) - 0.14f * r, c.y - 0.55f * r * std::cos (a) - 0.14f * r,
                       0.28f * r, 0.28f * r);
    }
    // The hub uses the dark colour still set for the outline and holes.
    g.fillEllipse (c.x - 0.22f * r, c.y - 0.22f * r, 0.44f * r, 0.44f * r);
}

void drawCassette (juce::Graphics& g, juce::Rectangle<float> w)
{
    g.setColour (juce::Colour (0xFF3B2F4A));
    g.fillRoundedRectangle (w, 18.0f);
    g.setColour (juce::Colour (0xFF8F73C4));
    g.drawRoundedRectangle (w, 18.0f, 3.0f);

    const auto tape = w.reduced (14.0f, 16.0f);
    glossyRect (g, tape, 10.0f, juce::Colour (0xFFFFE9A8), 0.35f);
    g.setColour (juce::Colour (0xFFFF8DBE));
    g.fillRect (tape.getX() + 8.0f, tape.getY() + 8.0f, tape.getWidth() - 16.0f, 7.0f);

    // The window follows the label's size and the reels follow the window's height. For the 170 x
    // 150 cassette the label is 142 x 118, the window about 99 x 45 and each reel's radius about
    // 16.
    const auto win = juce::Rectangle<float> (tape.getWidth() * 0.7f, tape.getHeight() * 0.38f)
                         .withCentre (tape.getCentre().translated (0.0f, 6.0f));
    g.setColour (juce::Colour (0xFF4A3B5C));
    g.fillRoundedRectangle (win, win.getHeight() / 2.0f);
    const auto reelR = win.getHeight() * 0.36f;
    drawReel (g, { win.getX() + win.getHeight() * 0.55f, win.getCentreY() }, reelR);
    drawReel (g, { win.getRight() - win.getHeight() * 0.55f, win.getCentreY() }, reelR);

    g.setColour (juce::Colours::white.withAlpha (0.35f));
    g.fillRoundedRectangle (w.getX() + 10.0f, w.getY() + 6.0f, w.getWidth() * 0.5f, 6.0f, 3.0f);
}

void drawFlower (juce::Graphics& g, juce::Point<float> c, float r)
{
    const juce::Colour petals[] = { juce::Colour (0xFFFFA6C9), juce::Colour (0xFFFFB8D6) };
    for (int i = 0; i < 8; ++i)
    {
        const auto a = juce::MathConstants<float>::twoPi * static_cast<float> (i) / 8.0f;
        juce::Path petal;
        // Each petal is built pointing up from the origin, from 0.15 r to r, so that the rotation
        // swings it around the flower's centre before it is moved there. Eight is an even count,
        // so the two pinks also alternate where the last petal meets the first.
        petal.addEllipse (-0.34f * r, -r, 0.68f * r, 0.85f * r);
        petal.applyTransform (juce::AffineTransform::rotation (a).translated (c));
        glossyShape (g, petal, petals[i % 2], 0.45f);
    }
    juce::Path core;
    // The core reaches out to 0.52 r and hides the inner ends of the petals, so it has to follow
    // them.
    core.addEllipse (c.x - 0.52f * r, c.y - 0.52f * r, 1.04f * r, 1.04f * r);
    softShadow (g, core, 5.0f, 0.3f, 0, 2);
    glossySphere (g, c, 0.52f * r, juce::Colour (0xFFFFE58A));
    smileyFace (g, c.translated (0.0f, 0.04f * r), 0.8f * r);
}

void drawCoin (juce::Graphics& g, juce::Point<float> c, float r, const juce::String& mark)
{
    juce::Path disc;
    disc.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    softShadow (g, disc, 5.0f, 0.4f, 0, 3);
    glossySphere (g, c, r, goldCoin);
    g.setColour (juce::Colour (0xFFA8741E));
    g.drawEllipse (c.x - 0.78f * r, c.y - 0.78f * r, 1.56f * r, 1.56f * r, 2.0f);
    outlinedText (g, mark, juce::Rectangle<float> (2.0f * r, 2.0f * r).withCentre (c.translated (0.0f, 1.0f)),
                  1.1f * r, juce::Colour (0xFFFFF1C4), juce::Colour (0xFF7A4D12), 3.0f);
}

void drawButtonRow (juce::Graphics& g, float x, float y, float gap, int count, float r)
{
    for (int i = 0; i < count; ++i)
    {
        const juce::Point<float> c { x + gap * static_cast<float> (i), y };
        juce::Path b;
        b.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
        softShadow (g, b, 3.0f, 0.35f, 0, 2);
        // The palette wraps round when there are more buttons than colours. It must not be empty,
        // or the remainder divides by zero.
        glossySphere (g, c, r, candies[static_cast<size_t> (i) % candies.size()]);
    }
}

void drawSpeaker (juce::Graphics& g, juce::Point<float> c, float r)
{
    g.setGradientFill (juce::ColourGradient (juce::Colour (0xFF3A3A44), c.x, c.y - r, juce::Colour (0xFF15151B), c.x, c.y + r, false));
    g.fillEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    g.setColour (juce::Colour (0xFFCFD5DF));
    g.drawEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r, 3.0f);
    g.setColour (juce::Colour (0xFF8A92A0));
    // The holes lie on a 6 px grid over the bounding square, and the circle test drops the
    // corners. For r = 44 their centres stay within 38 px, clear of the metal ring.
    for (float dy = -r + 6.0f; dy < r - 4.0f; dy += 6.0f)
        for (float dx = -r + 6.0f; dx < r - 4.0f; dx += 6.0f)
            if (dx * dx + dy * dy < (r - 6.0f) * (r - 6.0f))
                g.fillEllipse (c.x + dx - 1.3f, c.y + dy - 1.3f, 2.6f, 2.6f);
    g.setColour (juce::Colours::white.withAlpha (0.25f));
    g.fillEllipse (c.x - 0.7f * r, c.y - 0.85f * r, 0.9f * r, 0.45f * r);
}

void drawScreen (juce::Graphics& g, juce::Rectangle<float> r)
{
    g.setColour (juce::Colour (0xFF1A2B2A));
    g.fillRoundedRectangle (r, 5.0f);
    g.setColour (juce::Colour (0xFF9EF0C9));
    // The bars are 8 px apart whatever the screen's size, and the last one ends 26.5 px below the
    // top, so a screen needs more height than that. The shorter middle bar makes them read as
    // lines of text.
    for (int i = 0; i < 3; ++i)
        g.fillRoundedRectangle (r.getX() + 7.0f, r.getY() + 7.0f + 8.0f * static_cast<float> (i),
                                (r.getWidth() - 14.0f) * (i == 1 ? 0.6f : 0.85f), 3.5f, 1.5f);
    g.setColour (juce::Colours::white.withAlpha (0.2f));
    g.fillRoundedRectangle (r.getX() + 2.0f, r.getY() + 2.0f, r.getWidth() - 4.0f, r.getHeight() * 0.35f, 4.0f);
}

void drawKnob (juce::Graphics& g, juce::Point<float> c, float r, juce::Colour base)
{
    juce::Path disc;
    disc.addEllipse (c.x - r, c.y - r, 2.0f * r, 2.0f * r);
    softShadow (g, disc, 4.0f, 0.45f, 0, 3);
    glossySphere (g, c, r, base);
    g.setColour (juce::Colours::white.withAlpha (0.8f));
    // The mark always points to twelve, from 0.85 r to 0.4 r above the centre. Its 4 px width does
    // not scale with the knob.
    g.fillRoundedRectangle (c.x - 2.0f, c.y - 0.85f * r, 4.0f, 0.45f * r, 2.0f);
}

juce::Path bodyShape (juce::Rectangle<float> r, float corner)
{
    juce::Path p;
    p.addRoundedRectangle (r, corner);
    return p;
}
} // namespace

juce::Image chordMachine()
{
    auto image = blankImage (640, 400);
    juce::Graphics g (image);

    // Handle: a glossy pink tube arching over the box.
    juce::Path handle;
    handle.startNewSubPath (150.0f, 118.0f);
    handle.cubicTo (150.0f, 30.0f, 490.0f, 30.0f, 490.0f, 118.0f);
    juce::Path tube;
    // The curve is only a centre line; stroking it into a path of its own gives a closed outline
    // 30 px thick that can be shaded and shadowed like the other shapes.
    juce::PathStrokeType (30.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded).createStrokedPath (tube, handle);
    softShadow (g, tube, 6.0f, 0.35f, 0, 4);
    glossyShape (g, tube, handlePink, 0.6f);

    // The body is drawn over the handle to hide its rounded ends, which reach below the body's top
    // edge at y = 92.
    const auto body = bodyShape ({ 34.0f, 92.0f, 572.0f, 266.0f }, 56.0f);
    raisedBody (g, body, lilac, 10.0f, 0.5f);

    // Face plate inset.
    const auto plate = bodyShape ({ 58.0f, 124.0f, 524.0f, 200.0f }, 40.0f);
    g.setColour (lilac.darker (0.12f));
    g.fillPath (plate);
    g.setColour (lilac.darker (0.5f).withAlpha (0.6f));
    g.strokePath (plate, juce::PathStrokeType (2.0f));

    drawCassette (g, { 76.0f, 142.0f, 170.0f, 150.0f });
    // The flower spans x = 246 to 414 and so begins exactly where the cassette ends; widening
    // either makes them overlap.
    drawFlower (g, { 330.0f, 222.0f }, 84.0f);
    drawCoin (g, { 468.0f, 190.0f }, 38.0f, "3");
    drawCoin (g, { 532.0f, 262.0f }, 38.0f, "9");
    // The start is the first button's centre: seven at 36 px run from 212 to 428, centred on the
    // image. They sit on the strip of body left below the face plate, between y = 324 and 358.
    drawButtonRow (g, 212.0f, 344.0f, 36.0f, 7, 11.0f);

    return image;
}

juce::Image silverRecorder()
{
    auto image = blankImage (240, 200);
    juce::Graphics g (image);

    const auto body = bodyShape ({ 20.0f, 32.0f, 200.0f, 134.0f }, 26.0f);
    raisedBody (g, body, juce::Colour (0xFFD5DBE4), 7.0f, 0.7f);

    // Carrying strap loop on top.
    juce::Path strap;
    strap.addRoundedRectangle (84.0f, 16.0f, 72.0f, 26.0f, 12.0f);
    strap.addRoundedRectangle (94.0f, 24.0f, 52.0f, 18.0f, 8.0f);
    // Even-odd filling cuts the inner rectangle out of the outer one. Both end at y = 42, so what
    // remains is a bar with two 10 px legs, whose feet stand on the body.
    strap.setUsingNonZeroWinding (false);
    glossyShape (g, strap, juce::Colour (0xFFB8C0CC), 0.5f);

    drawSpeaker (g, { 80.0f, 106.0f }, 44.0f);
    drawScreen (g, { 138.0f, 60.0f, 66.0f, 38.0f });
    drawKnob (g, { 150.0f, 130.0f }, 11.0f, juce::Colour (0xFFFFA6C9));
    drawKnob (g, { 186.0f, 130.0f }, 11.0f, juce::Colour (0xFFA9B4FF));
    return image;
}

juce::Image uprightRecorder()
{
    auto image = blankImage (240, 200);
    juce::Graphics g (image);

    const auto body = bodyShape ({ 68.0f, 30.0f, 104.0f, 152.0f }, 22.0f);
    raisedBody (g, body, blackBody, 7.0f, 0.35f);

    // The red button on top.
    juce::Path button;
    // The button overlaps the body's top edge by 6 px, so that it looks attached rather than
    // floating.
    button.addRoundedRectangle (100.0f, 12.0f, 40.0f, 24.0f, 10.0f);
    softShadow (g, button, 3.0f, 0.4f, 0, 2);
    glossyShape (g, button, redKey, 0.6f);

    drawScreen (g, { 84.0f, 50.0f, 72.0f, 34.0f });
    g.setColour (juce::Colour (0xFF4A4652));
    for (int row = 0; row < 5; ++row)
        g.fillRoundedRectangle (86.0f, 100.0f + 12.0f * static_cast<float> (row), 68.0f, 5.0f, 2.5f);
    drawKnob (g, { 120.0f, 170.0f }, 9.0f, juce::Colour (0xFF9EF0C9));
    return image;
}

juce::Image flatRecorder()
{
    auto image = blankImage (240, 200);
    juce::Graphics g (image);

    const auto body = bodyShape ({ 16.0f, 64.0f, 208.0f, 94.0f }, 24.0f);
    raisedBody (g, body, blackBody, 7.0f, 0.35f);

    // Tape window across the top half.
    g.setColour (juce::Colour (0xFF17161B));
    g.fillRoundedRectangle (34.0f, 80.0f, 112.0f, 34.0f, 12.0f);
    // The reels sit 24 px in from either end of the window and on its middle line, y = 97; they
    // have to move with it.
    drawReel (g, { 58.0f, 97.0f }, 11.0f);
    drawReel (g, { 122.0f, 97.0f }, 11.0f);

    // The red key.
    juce::Path key;
    key.addRoundedRectangle (40.0f, 126.0f, 52.0f, 22.0f, 8.0f);
    softShadow (g, key, 3.0f, 0.4f, 0, 2);
    glossyShape (g, key, redKey, 0.6f);
    juce::Path other;
    other.addRoundedRectangle (100.0f, 126.0f, 40.0f, 22.0f, 8.0f);
    glossyShape (g, other, juce::Colour (0xFF4A4652), 0.4f);

    // With a radius of 26 the knob begins at x = 158, 12 px to the right of the tape window.
    drawKnob (g, { 184.0f, 112.0f }, 26.0f, juce::Colour (0xFFCFD5DF));
    return image;
}

} // namespace murmel::art
