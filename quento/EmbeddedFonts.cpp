#include "EmbeddedFonts.h"

#include <MurmelFonts.h>

namespace quento::art
{

namespace
{
juce::Typeface::Ptr load (const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor (data, static_cast<size_t> (size));
}
} // namespace

juce::Typeface::Ptr roundedTypeface()
{
    static const auto face = load (MurmelFonts::ComfortaaBold_ttf, MurmelFonts::ComfortaaBold_ttfSize);
    return face;
}

juce::Typeface::Ptr gothicTypeface()
{
    static const auto face = load (MurmelFonts::InterBold_otf, MurmelFonts::InterBold_otfSize);
    return face;
}

juce::Typeface::Ptr embeddedTypefaceFor (const juce::Font& font)
{
    // The embedded faces also answer for the faces they replace, so a font
    // asked for by its original family name still finds them.
    const auto family = font.getTypefaceName();

    if (family == roundedTypeface()->getName() || family == "Arial Rounded MT Bold")
        return roundedTypeface();

    if (family == gothicTypeface()->getName() || family == "Helvetica Neue")
        return gothicTypeface();

    return nullptr;
}

} // namespace quento::art
