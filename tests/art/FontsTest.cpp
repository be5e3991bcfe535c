/*
 * Checks that the two embedded typefaces load, that the font helpers use them at the requested
 * height and that the look-and-feel returns them for certain family names. roundedTypeface and
 * gothicTypeface serve as the reference: the later tests compare typeface pointers with what these
 * return, so each must hand out the same shared object on every call.
 */
#include "editor/look/CandyLook.h"
#include "quento/EmbeddedFonts.h"
#include "quento/QuentoArt.h"

#include <gtest/gtest.h>

namespace
{
using namespace quento::art;

float widthOf (const juce::Font& font, const juce::String& text) { return font.getStringWidthFloat (text); }

TEST (Fonts, LoadFromTheEmbeddedData)
{
    const struct
    {
        juce::Typeface::Ptr face;
        const char* family;
    } cases[] = { { roundedTypeface(), "Comfortaa" }, { gothicTypeface(), "Inter" } };

    for (const auto& c : cases)
    {
        ASSERT_NE (c.face, nullptr) << c.family;
        EXPECT_EQ (c.face->getName(), c.family);
        EXPECT_EQ (c.face->getStyle(), "Bold");

        juce::Array<int> glyphs;
        juce::Array<float> offsets;
        // A matching name alone does not show that the font data is usable, so one letter is taken
        // through to its glyph and a non-empty outline.
        c.face->getGlyphPositions ("A", glyphs, offsets);
        ASSERT_EQ (glyphs.size(), 1) << c.family;
        juce::Path glyph;
        EXPECT_TRUE (c.face->getOutlineForGlyph (glyphs[0], glyph)) << c.family;
        EXPECT_FALSE (glyph.isEmpty()) << c.family;
    }
    EXPECT_NE (roundedTypeface(), gothicTypeface());
}

TEST (Fonts, HelpersCarryTheEmbeddedFaceAtTheAskedHeight)
{
    for (float height : { 10.0f, 13.5f, 15.0f, 40.0f })
    {
        const auto r = rounded (height), g = gothic (height);
        EXPECT_FLOAT_EQ (r.getHeight(), height);
        EXPECT_FLOAT_EQ (g.getHeight(), height);
        EXPECT_EQ (r.getTypefacePtr(), roundedTypeface());
        EXPECT_EQ (g.getTypefacePtr(), gothicTypeface());
        EXPECT_EQ (r.getTypefaceName(), "Comfortaa");
        EXPECT_EQ (g.getTypefaceName(), "Inter");
        EXPECT_TRUE (g.isBold());
    }
    // Text measures in proportion to the height, so layouts scale.
    EXPECT_NEAR (widthOf (rounded (30.0f), "Murmel"), 2.0f * widthOf (rounded (15.0f), "Murmel"), 0.5f);
    EXPECT_NE (widthOf (rounded (15.0f), "Murmel MIDI"), widthOf (gothic (15.0f), "Murmel MIDI"));
}

TEST (Fonts, LookAndFeelHandsOutTheEmbeddedFacesByFamily)
{
    auto& lf = murmel::look();
    const struct
    {
        const char* family;
        juce::Typeface::Ptr expected;
    } cases[] = { { "Comfortaa", roundedTypeface() }, { "Arial Rounded MT Bold", roundedTypeface() },
                  { "Inter", gothicTypeface() }, { "Helvetica Neue", gothicTypeface() } };

    // Plain is requested, yet the bold embedded face must come back, also for the two other family
    // names mapped to it.
    for (const auto& c : cases)
        EXPECT_EQ (lf.getTypefaceForFont (juce::Font (c.family, 14.0f, juce::Font::plain)), c.expected) << c.family;

    const auto other = lf.getTypefaceForFont (juce::Font (juce::Font::getDefaultSansSerifFontName(), 14.0f, juce::Font::plain));
    // A family outside the mapping must not be replaced, or text in the default font would turn
    // into an embedded face.
    EXPECT_NE (other, roundedTypeface());
    EXPECT_NE (other, gothicTypeface());
}
} // namespace
