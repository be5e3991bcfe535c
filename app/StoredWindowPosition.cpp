#include "StoredWindowPosition.h"

#include <cstdlib>

namespace murmel
{
namespace
{
/** The coordinate as the framework reads the text (blanks, a minus sign, digits up to
    the first other character), without its wrap-around: a number beyond the bound
    stops counting there. */
juce::int64 storedCoordinate (const juce::String& text)
{
    auto p = text.getCharPointer().findEndOfWhitespace();
    const bool negative = *p == '-';
    if (negative)
        ++p;

    juce::int64 magnitude = 0;
    for (; *p >= '0' && *p <= '9' && magnitude <= farthestWindowPosition; ++p)
        magnitude = magnitude * 10 + (*p - '0');
    return negative ? -magnitude : magnitude;
}
} // namespace

void keepStoredWindowPositionInRange (juce::PropertySet& settings)
{
    for (auto* key : { "windowX", "windowY" })
    {
        if (! settings.containsKey (key))
            continue;
        const auto coordinate = storedCoordinate (settings.getValue (key));
        if (std::abs (coordinate) > farthestWindowPosition)
            settings.setValue (key, (int) juce::jlimit<juce::int64> (-farthestWindowPosition, farthestWindowPosition, coordinate));
    }
}

} // namespace murmel
