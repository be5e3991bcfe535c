#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace murmel
{

/** One tab of the editor: its button text (also the page's card title) and accent. */
struct TabSpec
{
    const char* name;
    juce::Colour accent;
};

constexpr int numTabs = 5;

/** VOICE, SAMPLER, FX, BOARD and STATION, in page order. */
const std::array<TabSpec, numTabs>& tabSpecs();

/** The card a page sits on, titled and coloured as its tab, 10 pixels inside the page. */
void paintEmptyCard (juce::Graphics&, juce::Rectangle<int> pageBounds, const TabSpec&);

} // namespace murmel
