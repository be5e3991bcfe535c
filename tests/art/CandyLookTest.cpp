/*
 * Checks the look and feel by calling its drawing methods directly on in-memory images and reading
 * single pixels back, so no window is needed. The sliders and buttons only supply state and
 * colours; position and geometry come in as arguments where the drawing method takes them. Knob
 * tests share a fixture that paints a knob, finds its dots and draws a lone strip frame for
 * comparison. Most tests walk a table of cases and name the failing one in the message. The
 * sampled coordinates depend on the painted geometry, so a change of layout in the look means
 * moving them too.
 */
#include "ArtTestSupport.h"

#include "assets/MurmelAsset.h"
#include "editor/look/CandyLook.h"
#include "editor/look/Palettes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murmel;
using murmel::test::blank;
using murmel::test::near;

TEST (ChipStrip, PicksTheStripOfTheNearestCandy)
{
    const struct
    {
        juce::Colour colour;
        const char* strip;
    } cases[] = {
        { col::pink, "mrknob_pink_160.png" },   { col::yellow, "mrknob_yellow_160.png" },
        { col::peri, "mrknob_peri_160.png" },   { col::mint, "mrknob_mint_160.png" },
        { col::hot, "mrknob_pink_160.png" },    { juce::Colour (0xFF9EF0C9), "mrknob_mint_160.png" },
        { juce::Colour (0xFFFFEE99), "mrknob_yellow_160.png" }, { juce::Colour (0xFF0000FF), "mrknob_peri_160.png" },
        // Equally far from pink and yellow: the earlier candy wins.
        { juce::Colour (0xFFFFC5A9), "mrknob_pink_160.png" },
    };

    for (const auto& c : cases)
    {
        const auto strip = chipStrip (c.colour);
        ASSERT_TRUE (strip.isValid()) << c.colour.toDisplayString (true);
        // Image equality in JUCE means the same shared pixel data, not equal pixels. This
        // therefore also requires chipStrip and murmelAsset to hand out one shared image for a
        // strip.
        EXPECT_TRUE (strip == murmelAsset (c.strip)) << c.colour.toDisplayString (true) << " should pick " << c.strip;
    }
}

// A 200-pixel knob (s = 200) painted by the look and feel.
struct KnobFixture : ::testing::Test
{
    // Leaves a margin of 2 pixels on each side of the 200-pixel knob, which puts its centre at
    // 102.
    static constexpr int size = 204;
    const juce::Point<float> centre { 102.0f, 102.0f };
    // Comes to 96.5, the radius of the ring on which the dots are sampled.
    const float dotDistance = 200.0f / 2.0f - 3.5f;
    juce::Slider slider;

    KnobFixture()
    {
        slider.setSliderStyle (juce::Slider::RotaryHorizontalVerticalDrag);
        slider.setColour (juce::Slider::rotarySliderFillColourId, col::mint);
    }

    // Position is the proportion from 0 to 1 and is passed straight in, so the slider's own value
    // plays no part. The angles come from the slider, as they do in dot(), so both agree on the
    // sweep.
    juce::Image paint (float position)
    {
        auto image = blank (size, size);
        juce::Graphics g (image);
        const auto range = slider.getRotaryParameters();
        look().drawRotarySlider (g, 0, 0, size, size, position, range.startAngleRadians, range.endAngleRadians, slider);
        return image;
    }

    // Dot i of 13, counted from 0, at i twelfths of the sweep. Rotary angles run clockwise from
    // the top, hence sine for x and minus cosine for y. With JUCE's default sweep of 1.2 pi to 2.8
    // pi, dot 6 lies at 2 pi, straight up, near (102, 6).
    juce::Colour dot (const juce::Image& image, int i) const
    {
        const auto range = slider.getRotaryParameters();
        const auto a = range.startAngleRadians + static_cast<float> (i) / 12.0f
                                                     * (range.endAngleRadians - range.startAngleRadians);
        return image.getPixelAt (juce::roundToInt (centre.x + dotDistance * std::sin (a)),
                                 juce::roundToInt (centre.y - dotDistance * std::cos (a)));
    }

    // Frame k of the mint strip drawn where the knob puts its strip.
    static juce::Image frameAlone (int k)
    {
        auto image = blank (size, size);
        juce::Graphics g (image);
        // Frames are 160 pixels square and stacked downwards, so frame 24 starts at source row
        // 3840. The target square is centred on the knob: 14 + 176 / 2 = 102. Scale and place must
        // equal those of the look, or the exact comparison in domeMatches fails.
        g.drawImage (murmelAsset ("mrknob_mint_160.png"), 14, 14, 176, 176, 0, 160 * k, 160, 160);
        return image;
    }

    // Pixels well inside the dome, where the opaque strip covers every layer below.
    static bool domeMatches (const juce::Image& a, const juce::Image& b)
    {
        // An 80-pixel square around the centre, 62 to 141 each way. It stays clear of the dots,
        // which sit 96.5 pixels out.
        for (int y = 62; y < 142; ++y)
            for (int x = 62; x < 142; ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }
};

TEST_F (KnobFixture, LightsTheDotsUpToThePosition)
{
    const juce::Colour lit = col::mint.brighter (0.5f), unlit { 0xFF1B1310 };
    const struct
    {
        float position;
        // Index of the last lit dot: 0.2 * 12 = 2.4 lights dots 0 to 2. Position 0.9995 gives
        // 11.994 and must still light dot 12, so a value a hair below the maximum looks full. Dot
        // 0 is lit even at position 0.
        int lastLit;
    } cases[] = { { 0.0f, 0 }, { 0.5f, 6 }, { 1.0f, 12 }, { 0.2f, 2 }, { 0.9995f, 12 } };

    for (const auto& c : cases)
    {
        const auto image = paint (c.position);
        for (int i = 0; i <= 12; ++i)
            EXPECT_TRUE (near (dot (image, i), i <= c.lastLit ? lit : unlit, 12))
                << "position " << c.position << " dot " << i << " is " << dot (image, i).toDisplayString (true);
    }
}

TEST_F (KnobFixture, ShowsTheNearestFrameOfTheStrip)
{
    const struct
    {
        float position;
        // The strip is addressed as frames 0 to 47, and the nearest one counts: 0.25 * 47 = 11.75
        // shows frame 12, and 0.5 * 47 = 23.5 rounds up to 24.
        int frame;
    } cases[] = { { 0.0f, 0 }, { 0.5f, 24 }, { 1.0f, 47 }, { 0.25f, 12 } };

    for (const auto& c : cases)
    {
        const auto knob = paint (c.position);
        EXPECT_TRUE (domeMatches (knob, frameAlone (c.frame))) << "position " << c.position;
        // The neighbouring frame must not match, which proves that the compared square can tell
        // adjacent frames apart. Frame 0 has none before it, so frame 1 is used.
        EXPECT_FALSE (domeMatches (knob, frameAlone (c.frame == 0 ? 1 : c.frame - 1))) << "position " << c.position;
    }
}

TEST_F (KnobFixture, DisabledKnobLightsNothingAndFadesItsStrip)
{
    slider.setEnabled (false);
    // At full position an enabled knob would light all 13 dots, so any dot that ignores the
    // disabled state shows up here.
    const auto image = paint (1.0f);
    for (int i = 0; i <= 12; ++i)
        EXPECT_TRUE (near (dot (image, i), juce::Colour (0xFF1B1310), 12)) << "dot " << i;

    // At 0.45 opacity the chocolate base shows through the dome.
    const auto dome = frameAlone (47).getPixelAt (100, 80);
    const auto shown = image.getPixelAt (100, 80);
    // False as soon as one channel is more than 20 apart. The brightness check below adds the
    // direction: the faded dome must be darker, not merely different.
    EXPECT_FALSE (near (shown, dome, 20)) << shown.toDisplayString (true);
    EXPECT_LT (shown.getBrightness(), dome.getBrightness());
}

TEST (CandyLookSliders, FillRunsFromTheStartOfTheTrackToThePosition)
{
    const struct
    {
        juce::Slider::SliderStyle style;
        // With the thumb at 100 of 200, the vertical track fills from the bottom, so y = 170 is
        // filled and y = 30 empty. The horizontal styles fill from the left.
        juce::Point<int> filled, empty; // both on the track, clear of the thumb
    } cases[] = { { juce::Slider::LinearVertical, { 20, 170 }, { 20, 30 } },
                  { juce::Slider::LinearHorizontal, { 30, 20 }, { 170, 20 } },
                  { juce::Slider::LinearBar, { 30, 20 }, { 170, 20 } } };

    for (const auto& c : cases)
    {
        juce::Slider slider (c.style, juce::Slider::NoTextBox);
        slider.setColour (juce::Slider::trackColourId, col::peri);
        const bool vertical = c.style == juce::Slider::LinearVertical;

        auto image = blank (200, 200);
        juce::Graphics g (image);
        // The 20-pixel-wide track area starts at 10 across its short side, so its centre line is
        // at 20, where both sample points lie.
        look().drawLinearSlider (g, vertical ? 10 : 0, vertical ? 0 : 10, vertical ? 20 : 200, vertical ? 200 : 20,
                                 100.0f, 0.0f, 200.0f, c.style, slider);
        EXPECT_TRUE (near (image.getPixelAt (c.filled.x, c.filled.y), col::peri, 3)) << "style " << c.style;
        EXPECT_TRUE (near (image.getPixelAt (c.empty.x, c.empty.y), col::card2, 3)) << "style " << c.style;
    }
}

struct ButtonCase
{
    const char* what;
    // A plain button and a toggle that is off both have a toggle state of false; only the toggles
    // flag separates them, and they must look different.
    bool toggles, on, enabled;
    bool candy; // a candy pill rather than the dark one
};

TEST (CandyLookButtons, TogglesOffAndDisabledButtonsAreDarkPills)
{
    const ButtonCase cases[] = { { "plain", false, false, true, true },
                                 { "toggle on", true, true, true, true },
                                 { "toggle off", true, false, true, false },
                                 { "disabled", false, false, false, false } };
    for (const auto& c : cases)
    {
        juce::TextButton button;
        button.setClickingTogglesState (c.toggles);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        button.setColour (juce::TextButton::buttonColourId, col::yellow);
        button.setSize (120, 40);

        auto image = blank (120, 40);
        juce::Graphics g (image);
        look().drawButtonBackground (g, button, juce::Colours::red, false, false);
        // Left of the centre, below the gloss: the pill's body.
        const auto body = image.getPixelAt (30, 28);
        // Checks both directions at once: dark cases must be card2 and candy cases must not. The
        // candy hue itself is not compared.
        EXPECT_EQ (near (body, col::card2, 3), ! c.candy) << c.what << ": " << body.toDisplayString (true);
    }
}

TEST (CandyLookButtons, LetteringIsLightOnDarkPillsAndInkOnCandy)
{
    const struct
    {
        const char* what;
        bool toggles, on, enabled;
        // Alpha is compared as well, so the disabled case requires lettering at 0x99, which is 153
        // of 255 or 60 percent.
        juce::Colour lettering;
    } cases[] = { { "plain", false, false, true, col::ink },
                  { "toggle on", true, true, true, col::ink },
                  { "toggle off", true, false, true, col::text },
                  { "disabled", false, false, false, col::muted.withAlpha ((juce::uint8) 0x99) } };

    for (const auto& c : cases)
    {
        // Wide letters with upright stems give strokes broad enough to cover whole pixels.
        juce::TextButton button ("MMMM");
        button.setClickingTogglesState (c.toggles);
        button.setToggleState (c.on, juce::dontSendNotification);
        button.setEnabled (c.enabled);
        button.setSize (120, 40);

        // Only the text is drawn, on a transparent image, so a pixel's alpha tells how fully a
        // stroke covers it.
        auto image = blank (120, 40);
        juce::Graphics g (image);
        look().drawButtonText (g, button, false, false);

        // The most opaque pixel sits inside a stroke and shows the lettering's own colour.
        juce::Colour strongest;
        // Starts from a transparent colour, so any painted pixel beats it. Among equally opaque
        // pixels the first one in reading order stays.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 120; ++x)
                if (image.getPixelAt (x, y).getAlpha() > strongest.getAlpha())
                    strongest = image.getPixelAt (x, y);
        EXPECT_TRUE (near (strongest, c.lettering, 4)) << c.what << ": " << strongest.toDisplayString (true);
    }
}

TEST (CandyLookButtons, HoverDoesNotAddHalosToAPressedPill)
{
    juce::TextButton button;
    button.setColour (juce::TextButton::buttonColourId, col::pink);
    button.setSize (120, 40);

    auto pressed = blank (120, 40), pressedHover = blank (120, 40), hover = blank (120, 40);
    {
        juce::Graphics g1 (pressed), g2 (pressedHover), g3 (hover);
        // The last two arguments are hover and pressed, in that order.
        look().drawButtonBackground (g1, button, {}, false, true);
        look().drawButtonBackground (g2, button, {}, true, true);
        look().drawButtonBackground (g3, button, {}, true, false);
    }
    EXPECT_TRUE (murmel::test::samePixels (pressed, pressedHover));
    // A halo reaches outside the pill (which starts at x = 3).
    EXPECT_GT (hover.getPixelAt (1, 20).getAlpha(), 0);
    // Together with the equality above, this shows that neither pressed image has a halo at this
    // point.
    EXPECT_EQ (pressed.getPixelAt (1, 20).getAlpha(), 0);
}
} // namespace
