/*
 * Paints the drawing helpers onto transparent in-memory images and compares whole images or chosen
 * pixels. The tests cover repeatable output, the effect of seeds and positions, the parts a title
 * adds to a card, the graphics state left behind, and the strength of the light beams. Most go
 * through render(), which gives each painter a fresh canvas, so nothing carries over from one
 * picture to the next except state kept by the helpers themselves.
 */
#include "ArtTestSupport.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "quento/QuentoArt.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace murmel;
using murmel::test::blank;
using murmel::test::samePixels;

using Painter = std::function<void (juce::Graphics&)>;

// The canvas starts fully transparent, so any pixel with alpha above zero was put there by the
// painter.
juce::Image render (const Painter& paint, int w = 520, int h = 360)
{
    auto image = blank (w, h);
    juce::Graphics g (image);
    paint (g);
    return image;
}

TEST (DrawingHelpers, SameInputsPaintTheSamePixels)
{
    const struct
    {
        const char* what;
        Painter paint;
    } cases[] = {
        { "cardBox", [] (juce::Graphics& g) { cardBox (g, { 20.0f, 20.0f, 450.0f, 260.0f }, "PITCH", col::pink); } },
        { "glueBlob", [] (juce::Graphics& g) { glueBlob (g, { 60.0f, 60.0f }, 30.0f, 1234); } },
        { "glowLed", [] (juce::Graphics& g) { glowLed (g, { 60.0f, 60.0f }, col::mint, 6.0f); } },
        { "candyTitle", [] (juce::Graphics& g) { candyTitle (g, "Murmel", { 10.0f, 10.0f, 300.0f, 60.0f }, 40.0f); } },
        { "candyButton", [] (juce::Graphics& g) { quento::art::candyButton (g, { 3.0f, 4.0f, 120.0f, 34.0f }, col::peri, true, false, col::peri.brighter (0.4f)); } },
        { "paintLightBeams", [] (juce::Graphics& g) { paintLightBeams (g, { 120.0f, 160.0f, 400.0f, 200.0f }, 1.0f, true); } },
    };

    for (const auto& c : cases)
    {
        const auto first = render (c.paint);
        // Painting twice catches a pattern drawn from an unseeded random source or from state that
        // moves on between calls. Repaints would then make the texture flicker.
        EXPECT_TRUE (samePixels (first, render (c.paint))) << c.what;
        // Two empty images would pass the check above. The blank must have render()'s default
        // size, because samePixels returns false for different sizes and this check would then
        // pass for a painter that drew nothing.
        EXPECT_FALSE (samePixels (first, blank (520, 360))) << c.what << " painted nothing";
    }
}

TEST (DrawingHelpers, SeedsAndPlacesChangeThePattern)
{
    const auto blob = [] (int seed) { return render ([seed] (juce::Graphics& g) { glueBlob (g, { 60.0f, 60.0f }, 30.0f, seed); }); };
    EXPECT_FALSE (samePixels (blob (7), blob (8)));

    // The drips follow the card's place and width, so two cards differ below their edge.
    const auto card = [] (float x) { return render ([x] (juce::Graphics& g) { cardBox (g, { x, 20.0f, 300.0f, 200.0f }, {}, col::mint); }); };
    const auto a = card (20.0f), b = card (21.0f);
    EXPECT_FALSE (samePixels (a, b));
}

TEST (DrawingHelpers, OnlyATitledCardGetsALabelAndAnLed)
{
    // The label starts 22 right of the card's left edge; its LED follows the label.
    const auto card = [] (const juce::String& title)
    { return render ([title] (juce::Graphics& g) { cardBox (g, { 20.0f, 20.0f, 300.0f, 200.0f }, title, col::mint); }); };
    const auto titled = card ("FX"), untitled = card ({});

    const auto labelColour = [] (const juce::Image& image)
    {
        // Inside the label, below its shine and left of the lettering.
        return image.getPixelAt (48, 38);
    };
    EXPECT_TRUE (murmel::test::near (labelColour (titled), col::mint, 8)) << labelColour (titled).toDisplayString (true);
    // The wide tolerance demands a clear difference: at least one channel must be more than 40
    // away from mint.
    EXPECT_FALSE (murmel::test::near (labelColour (untitled), col::mint, 40)) << labelColour (untitled).toDisplayString (true);

    // Everything else of the card is the same, so the two differ only around the label and LED.
    for (int y = 0; y < 360; ++y)
        for (int x = 0; x < 520; ++x)
        {
            if (titled.getPixelAt (x, y) != untitled.getPixelAt (x, y))
            {
                // Covers x from 40 to 179 and y from 20 to 59. ASSERT ends the test at the first
                // stray pixel; EXPECT could report up to 520 * 360 = 187200 of them.
                ASSERT_TRUE (juce::Rectangle<int> (40, 20, 140, 40).contains (x, y)) << x << ", " << y;
            }
        }
}

TEST (DrawingHelpers, LeaveClipAndOriginAsTheyFoundThem)
{
    // Includes a card of only 12 by 12 pixels, so the state must also be restored when there is
    // hardly room to draw.
    const Painter painters[] = {
        [] (juce::Graphics& g) { cardBox (g, { 10.0f, 10.0f, 200.0f, 120.0f }, "FX", col::yellow); },
        [] (juce::Graphics& g) { cardBox (g, { 10.0f, 10.0f, 12.0f, 12.0f }, {}, col::yellow); },
        [] (juce::Graphics& g) { glueBlob (g, { 30.0f, 30.0f }, 9.0f, 3); },
        [] (juce::Graphics& g) { candyTitle (g, "Take", { 0.0f, 0.0f, 100.0f, 30.0f }, 20.0f); },
        [] (juce::Graphics& g) { paintLightBeams (g, { 0.0f, 0.0f, 200.0f, 100.0f }, 2.0f, true); },
        [] (juce::Graphics& g) { quento::art::candyButton (g, { 3.0f, 4.0f, 60.0f, 24.0f }, col::pink, false, true, col::pink); },
    };

    for (const auto& paint : painters)
    {
        auto image = blank (300, 200);
        juce::Graphics g (image);
        g.setOrigin (5, 7);
        // The rectangle is relative to the shifted origin, so in the image it covers x from 5 to
        // 254 and y from 7 to 156. A clip and origin that differ from the defaults make a helper
        // that resets them, rather than restoring them, fail.
        g.reduceClipRegion (0, 0, 250, 150);
        const auto clip = g.getClipBounds();
        paint (g);
        // Clip bounds are given relative to the current origin, so a leftover shift shows here as
        // well as a leftover clip.
        EXPECT_EQ (g.getClipBounds(), clip);
        // Still drawing through the same origin: a pixel filled at (0, 0) lands at (5, 7).
        g.setColour (juce::Colours::red);
        g.fillRect (0, 0, 1, 1);
        EXPECT_EQ (image.getPixelAt (5, 7), juce::Colours::red);
    }
}

TEST (LightBeams, StrengthScalesTheBeamsAndSparklesStayFaint)
{
    // Area placed so that the beams' origin is the image's top-left corner.
    const juce::Rectangle<float> area { 120.0f, 160.0f, 400.0f, 300.0f };
    const auto beams = [&] (float strength, bool sparkle)
    { return render ([&] (juce::Graphics& g) { paintLightBeams (g, area, strength, sparkle); }, 600, 500); };

    // Strength 0 must leave no trace at all, which lets the sparkles be measured alone further
    // down.
    EXPECT_TRUE (samePixels (beams (0.0f, false), blank (600, 500)));

    // Ten pixels out along the middle beam's centre line.
    const auto strong = beams (8.0f, false).getPixelAt (juce::roundToInt (10.0f * std::cos (0.77f)),
                                                        juce::roundToInt (10.0f * std::sin (0.77f)));
    // Strength 8 drives the beam nearly opaque. Colours are stored multiplied by alpha, so a faint
    // pixel would lose too much precision for the colour check.
    EXPECT_GE (strong.getAlpha(), 240);
    // Alpha is set to 255 first because near() compares it too: an accepted alpha of 240 would be
    // 15 off, beyond the tolerance of 3.
    EXPECT_TRUE (murmel::test::near (strong.withAlpha ((juce::uint8) 255), juce::Colour (0xFFFFF0D8), 3));

    const auto sparkles = beams (0.0f, true);
    int maxAlpha = 0, touched = 0;
    for (int y = 0; y < sparkles.getHeight(); ++y)
        for (int x = 0; x < sparkles.getWidth(); ++x)
        {
            const auto a = sparkles.getPixelAt (x, y).getAlpha();
            maxAlpha = juce::jmax (maxAlpha, static_cast<int> (a));
            touched += a > 0 ? 1 : 0;
        }
    // Without this, an image with no sparkles would pass the upper limit below, which is 0.3 of
    // full opacity, or 76.5 of 255 before rounding.
    EXPECT_GT (touched, 0);
    EXPECT_LE (maxAlpha, juce::roundToInt (0.3f * 255.0f));
}
} // namespace
