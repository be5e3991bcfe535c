/*
 * Holds the fixed table of tabs, built on the first call and shared by reference afterwards, and
 * draws a page's titled card from the entry it is given.
 */
#include "editor/Tabs.h"

#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"

namespace murmel
{

const std::array<TabSpec, numTabs>& tabSpecs()
{
    static const std::array<TabSpec, numTabs> specs { {
        { "VOICE", candies[0] },
        { "SAMPLER", candies[1] },
        { "FX", candies[2] },
        { "BOARD", candies[3] },
        { "STATION", col::hot },
    } };
    return specs;
}

void paintEmptyCard (juce::Graphics& g, juce::Rectangle<int> pageBounds, const TabSpec& tab)
{
    cardBox (g, pageBounds.reduced (10).toFloat(), tab.name, tab.accent);
}

} // namespace murmel
