#pragma once

#include <juce_graphics/juce_graphics.h>

#include <vector>

namespace murmel
{

/** Where each part of an effect card sits inside a card of the given size: the
    switch, the two arrows, the LOAD IR button (empty unless asked for) and one
    rectangle per knob. */
struct FxCardLayout
{
    juce::Rectangle<int> toggle, earlier, later, load;
    std::vector<juce::Rectangle<int>> knobs;
};

FxCardLayout fxCardLayout (int width, int height, int numKnobs, bool withLoadButton);

/** The card of the module in this slot of the chain: rows of five, left to right,
    slot 0 at the top left. */
juce::Rectangle<int> fxCardSlot (int slot);

} // namespace murmel
