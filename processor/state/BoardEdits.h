#pragma once

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <array>

namespace murmel
{

/** A colour as the board stores it: lower-case hexadecimal ARGB without leading zeros. */
juce::String boardColourText (juce::Colour colour);

/** The colour of a stored text; characters that are not hexadecimal digits are ignored. */
juce::Colour boardColourOf (const juce::String& text);

/** A new ITEM tree for a control of this type ("knob" or "fader") at the spot where
    new controls appear. */
juce::ValueTree makeBoardItem (const juce::String& type, const juce::String& param, juce::Colour colour);

/** True while the item is still one of the board's children: an item of a board that
    a state restore or a pack has replaced is detached, and edits to it would be lost. */
bool isOnBoard (const juce::ValueTree& item, const juce::ValueTree& board);

/** The item menu's choices, by result number. */
namespace boardMenu
{
constexpr int firstColour = 1000;
constexpr int numColours = 4;
constexpr int remove = 2000;
} // namespace boardMenu

/** Applies the item menu's result to the item it was opened for, as long as the item
    is still on the board: 1.. for the parameterIds in order, the colour results for
    the colours in order, remove. Returns whether the board changed. */
bool applyBoardMenuResult (juce::ValueTree board, juce::ValueTree item, int result,
                           const juce::StringArray& parameterIds, const std::array<juce::Colour, boardMenu::numColours>& colours);

} // namespace murmel
