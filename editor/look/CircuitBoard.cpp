/*
 * Paints a circuit board into an image once and animates glowing lines over it. generateBoard
 * sends a single seeded random generator through copper, parts and lettering and then takes the
 * glow paths from it, so the order of those calls decides the picture. GlowTraces turns the paths
 * into filled outlines and caches them along with path lengths and spark positions. Its caches are
 * keyed by the address of the board image's pixel data, and paint and sparkBounds share one spark
 * calculation.
 */
#include "editor/look/CircuitBoard.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

#include <cmath>

namespace murmel
{

namespace
{
// One more or one fewer random draw anywhere changes everything generated after it, glow traces
// included.
constexpr int boardSeed = 369;

// Rounds to the nearest multiple of 12: 17 becomes 12, 18 becomes 24.
float snap (float v) { return std::round (v / 12.0f) * 12.0f; }

// Directions run clockwise on screen from 0, right, through 1, down. Adding 1 turns right, adding
// 3 modulo 4 turns left, and adding 2 would reverse.
juce::Point<float> step (int direction, float length)
{
    switch (direction)
    {
        case 0:  return { length, 0.0f };
        case 1:  return { 0.0f, length };
        case 2:  return { -length, 0.0f };
        default: return { 0.0f, -length };
    }
}

juce::Point<float> randomGridPoint (juce::Random& random, int w, int h)
{
    // Rounding can carry a point up to 6 pixels past the edge: with a width of 92, a draw of 91
    // lands on 96.
    const auto x = snap (random.nextFloat() * (float) w);
    const auto y = snap (random.nextFloat() * (float) h);
    return { x, y };
}

/** A trace of the board: straight runs joined by 45-degree turns. */
juce::Path randomTrace (juce::Random& random, int w, int h, int minimumSegments)
{
    auto p = randomGridPoint (random, w, h);
    // nextInt (4) gives 0 to 3, so a minimum of 2 yields two to five segments.
    const auto segments = minimumSegments + random.nextInt (4);
    auto direction = random.nextInt (4);

    juce::Path path;
    path.startNewSubPath (p);
    for (int s = 0; s < segments; ++s)
    {
        // Runs are 36 to 192 pixels long in steps of 12, which keeps the corners on the grid.
        // Nothing holds the trace inside w by h, so it may leave the board.
        p += step (direction, 36.0f + 12.0f * (float) random.nextInt (14));
        path.lineTo (p);
        const auto old = direction;
        // Only a quarter turn either way is possible, so a trace never doubles straight back on
        // itself.
        direction = (direction + (random.nextBool() ? 1 : 3)) % 4;
        // Equal steps along the old and new directions make the 45-degree corner: from right to
        // down it moves 24 across and 24 down.
        p += step (old, 24.0f) + step (direction, 24.0f);
        path.lineTo (p);
    }
    return path;
}

juce::PathStrokeType traceStroke (float thickness)
{
    return { thickness, juce::PathStrokeType::mitered, juce::PathStrokeType::rounded };
}

void drawCopperTraces (juce::Graphics& g, juce::Random& random, int w, int h)
{
    for (int i = 0; i < 70; ++i)
    {
        auto path = randomTrace (random, w, h, 2);
        g.setColour (choc::trace.withAlpha ((juce::uint8) 0xCC));
        g.strokePath (path, traceStroke (i % 5 == 0 ? 4.0f : 2.0f));

        const auto end = path.getCurrentPosition();
        // The pad is a gold disc with a smaller dark one on top, leaving a ring 2 pixels wide.
        // Later traces may run over it.
        fillCircle (g, end, 7.0f, choc::gold.withAlpha ((juce::uint8) 0xD9));
        fillCircle (g, end, 3.0f, choc::maskDark);
    }
}

void drawResistor (juce::Graphics& g, juce::Point<float> c)
{
    g.setColour (choc::gold.withAlpha ((juce::uint8) 0xD9));
    g.fillRect (c.x - 8.0f, c.y - 3.5f, 3.0f, 7.0f);
    g.fillRect (c.x + 5.0f, c.y - 3.5f, 3.0f, 7.0f);
    g.setColour (juce::Colour (0xFFE9DCC4));
    g.fillRect (c.x - 5.0f, c.y - 3.5f, 10.0f, 7.0f);
}

void drawChip (juce::Graphics& g, juce::Point<float> c)
{
    // b is the top left of the 46 by 30 body, so the chip is centred on c; the pins stick out 4
    // pixels above and below.
    const juce::Point<float> b { c.x - 23.0f, c.y - 15.0f };

    g.setColour (choc::gold.withAlpha ((juce::uint8) 0xCC));
    for (auto dx : { 6.0f, 14.0f, 22.0f, 30.0f, 38.0f })
    {
        g.fillRect (b.x + dx, b.y - 4.0f, 3.0f, 4.0f);
        g.fillRect (b.x + dx, b.y + 30.0f, 3.0f, 4.0f);
    }

    g.setColour (juce::Colour (0xFF1B1A20));
    g.fillRoundedRectangle (b.x, b.y, 46.0f, 30.0f, 3.0f);

    const auto face = white (0xBF);
    g.setColour (face);
    g.fillEllipse (c.x - 9.0f, c.y - 4.0f, 4.0f, 4.0f);
    g.fillEllipse (c.x + 5.0f, c.y - 4.0f, 4.0f, 4.0f);

    juce::Path smile;
    // JUCE measures arc angles clockwise from the top, so 108 to 252 degrees passes through the
    // bottom and curves upwards at both ends.
    smile.addCentredArc (c.x, c.y + 2.0f, 4.0f, 3.0f, 0.0f, 1.88496f, 4.39823f, true);
    g.strokePath (smile, juce::PathStrokeType (1.2f));

    g.setColour (col::pink.withAlpha ((juce::uint8) 0x80));
    g.fillEllipse (c.x - 15.0f, c.y + 1.0f, 5.0f, 3.0f);
    g.fillEllipse (c.x + 10.0f, c.y + 1.0f, 5.0f, 3.0f);
}

void drawParts (juce::Graphics& g, juce::Random& random, int w, int h)
{
    for (int i = 0; i < 28; ++i)
    {
        const auto c = randomGridPoint (random, w, h);
        // Multiples of 4 become chips: 7 of the 28 parts, the other 21 being resistors.
        if (i % 4 != 0)
            drawResistor (g, c);
        else
            drawChip (g, c);
    }
}

void drawSilkscreen (juce::Graphics& g, juce::Random& random, int w, int h)
{
    const auto ink = white (0x59);
    g.setColour (ink);
    g.setFont (quento::art::gothic (10.0f));

    static const char* const prefixes[] { "U", "R", "C" };
    for (int i = 0; i < 14; ++i)
    {
        const auto text = juce::String (prefixes[i % 3]) + juce::String (1 + random.nextInt (69));
        const auto p = randomGridPoint (random, w, h);
        g.drawText (text, (int) p.x, (int) p.y, 40, 12, juce::Justification::centredLeft, false);
    }

    g.setFont (quento::art::gothic (11.0f));
    g.drawText ("MURMEL MIDI  rev 3.6.9  <3", w - 230, h - 16, 220, 14, juce::Justification::centredRight, false);
}

void drawMountingHoles (juce::Graphics& g, int w, int h)
{
    const auto fw = (float) w, fh = (float) h;
    for (auto centre : { juce::Point<float> { 12.0f, 12.0f }, { fw - 12.0f, 12.0f },
                         { 12.0f, fh - 12.0f }, { fw - 12.0f, fh - 12.0f } })
    {
        fillCircle (g, centre, 16.0f, choc::gold);
        fillCircle (g, centre, 8.0f, juce::Colour (0xFF050807));
    }
}
} // namespace

Pcb generateBoard (int width, int height)
{
    // A width or height of zero or less becomes 1, so the image has a real size to draw into.
    const auto w = juce::jmax (width, 1), h = juce::jmax (height, 1);
    Pcb board;
    board.image = juce::Image (juce::Image::ARGB, w, h, true);
    juce::Graphics g (board.image);
    juce::Random random (boardSeed);

    g.setGradientFill (juce::ColourGradient (choc::mask, 0.0f, 0.0f, choc::maskDark, (float) w, (float) h, false));
    g.fillAll();

    drawCopperTraces (g, random, w, h);
    drawParts (g, random, w, h);
    drawSilkscreen (g, random, w, h);
    drawMountingHoles (g, w, h);

    // These paths come last from the generator and are stored, not drawn into the image. With i %
    // 4 each of the four colours gets four traces.
    for (int i = 0; i < 16; ++i)
    {
        auto path = randomTrace (random, w, h, 3);
        board.glowTraces.emplace_back (std::move (path), candies[(size_t) (i % 4)]);
    }
    return board;
}

void GlowTraces::build (const Pcb& board, float scale)
{
    strokes.clear();
    for (const auto& [path, colour] : board.glowTraces)
    {
        // Graphics::strokePath builds the same outline at the context's pixel scale;
        // building it once here leaves every frame only the fills.
        Strokes s;
        traceStroke (9.0f).createStrokedPath (s.wide, path, {}, scale);
        traceStroke (4.0f).createStrokedPath (s.middle, path, {}, scale);
        traceStroke (1.6f).createStrokedPath (s.core, path, {}, scale);
        // The 9-pixel stroke is the widest, so its bounds also cover the other two; the extra
        // pixel leaves room for smoothed edges.
        s.bounds = s.wide.getBounds().getSmallestIntegerContainer().expanded (1);
        strokes.push_back (std::move (s));
    }
    // Only the address is kept, for comparison; it does not keep the image alive.
    builtFor = board.image.getPixelData();
    builtScale = scale;
}

void GlowTraces::paint (juce::Graphics& g, const Pcb& board, float phase, bool sparks)
{
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // Comparing the counts as well keeps index i valid for both strokes and glowTraces in the loop
    // below.
    if (builtFor != board.image.getPixelData() || builtScale != scale || strokes.size() != board.glowTraces.size())
        build (board, scale);

    const auto clip = g.getClipBounds();
    const auto& placed = sparksAt (board, phase);
    for (size_t i = 0; i < board.glowTraces.size(); ++i)
    {
        const auto& c = board.glowTraces[i].second;
        // Only the glow is skipped here. A spark reaches 14 pixels from the path and the glow 4.5,
        // so the spark needs its own clip test.
        if (strokes[i].bounds.intersects (clip))
        {
            g.setColour (c.withAlpha ((juce::uint8) 0x29));
            g.fillPath (strokes[i].wide);
            g.setColour (c.withAlpha ((juce::uint8) 0x59));
            g.fillPath (strokes[i].middle);
            g.setColour (c.brighter (0.3f).withAlpha (c.getAlpha()));
            g.fillPath (strokes[i].core);
        }

        const auto& [exists, p] = placed[i];
        if (! sparks || ! exists)
            continue;

        // A spark outside the clip would change no pixel.
        const juce::Rectangle<float> disc (p.x - 14.0f, p.y - 14.0f, 28.0f, 28.0f);
        if (! clip.intersects (disc.getSmallestIntegerContainer().expanded (1)))
            continue;
        // The gradient turns transparent 14 pixels out, exactly at the disc's rim, so no hard edge
        // shows.
        g.setGradientFill (juce::ColourGradient (white (0xE6), p, c.withAlpha ((juce::uint8) 0), p.translated (14.0f, 0.0f), true));
        g.fillEllipse (disc);
    }
}

const std::vector<std::pair<bool, juce::Point<float>>>& GlowTraces::sparksAt (const Pcb& board, float phase)
{
    if (placedFor == board.image.getPixelData() && placedPhase == phase && sparks.size() == board.glowTraces.size())
        return sparks;

    // Lengths don't depend on phase, so they survive from frame to frame. This test must run
    // before placedFor is updated below.
    if (placedFor != board.image.getPixelData() || lengths.size() != board.glowTraces.size())
    {
        lengths.clear();
        for (const auto& trace : board.glowTraces)
            lengths.push_back (trace.first.getLength());
    }

    sparks.clear();
    for (size_t i = 0; i < board.glowTraces.size(); ++i)
    {
        const auto length = lengths[i];
        if (length < 1.0f)
        {
            // The placeholder keeps sparks in step with glowTraces by index, and leaving here
            // keeps a zero length out of fmod.
            sparks.emplace_back (false, juce::Point<float>());
            continue;
        }
        // Each trace starts 97 pixels further along than the one before, and a spark moves 140
        // pixels per unit of phase, wrapping at the end. For i = 2, phase 1.5 and length 300, 194
        // + 210 = 404 gives 104.
        const auto d = std::fmod (97.0f * (float) i + 140.0f * phase, length);
        sparks.emplace_back (true, board.glowTraces[i].first.getPointAlongPath (d));
    }
    placedFor = board.image.getPixelData();
    placedPhase = phase;
    return sparks;
}

// The box and margin must match those in paint, or the reported areas no longer cover the sparks
// drawn. Traces without a spark are left out, so positions in the result are not trace indices.
std::vector<juce::Rectangle<int>> GlowTraces::sparkBounds (const Pcb& board, float phase)
{
    std::vector<juce::Rectangle<int>> discs;
    for (const auto& [exists, p] : sparksAt (board, phase))
        if (exists)
            discs.push_back (juce::Rectangle<float> (p.x - 14.0f, p.y - 14.0f, 28.0f, 28.0f).getSmallestIntegerContainer().expanded (1));
    return discs;
}

} // namespace murmel
