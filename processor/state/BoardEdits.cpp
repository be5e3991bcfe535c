/*
 * Builds board items and applies menu choices to them as direct edits of the value tree. A
 * ValueTree is a handle to shared data, so the trees passed by value here still change the board
 * itself. The null undo manager means that no edit can be undone from here.
 */
#include "BoardEdits.h"

namespace murmel
{

juce::String boardColourText (juce::Colour colour)
{
    return juce::String::toHexString (colour.getARGB());
}

juce::Colour boardColourOf (const juce::String& text)
{
    return juce::Colour ((juce::uint32) text.getHexValue32());
}

juce::ValueTree makeBoardItem (const juce::String& type, const juce::String& param, juce::Colour colour)
{
    // These sizes match the fallbacks in itemPageBounds. A new fader at y 380 spans 430 to 630 on
    // the page, just above boardBottom.
    const bool fader = type == "fader";
    juce::ValueTree item ("ITEM");
    item.setProperty ("type", type, nullptr);
    item.setProperty ("param", param, nullptr);
    item.setProperty ("x", 40, nullptr);
    item.setProperty ("y", 380, nullptr);
    item.setProperty ("w", fader ? 60 : 110, nullptr);
    item.setProperty ("h", fader ? 200 : 130, nullptr);
    item.setProperty ("colour", boardColourText (colour), nullptr);
    return item;
}

bool isOnBoard (const juce::ValueTree& item, const juce::ValueTree& board)
{
    // Both validity checks matter: a detached item has an invalid parent, which would compare
    // equal to an invalid board.
    return board.isValid() && item.isValid() && item.getParent() == board;
}

bool applyBoardMenuResult (juce::ValueTree board, juce::ValueTree item, int result,
                           const juce::StringArray& parameterIds, const std::array<juce::Colour, boardMenu::numColours>& colours)
{
    if (result <= 0 || ! isOnBoard (item, board))
        return false;

    if (result == boardMenu::remove)
    {
        board.removeChild (item, nullptr);
        return true;
    }

    if (result >= boardMenu::firstColour && result < boardMenu::firstColour + boardMenu::numColours)
    {
        item.setProperty ("colour", boardColourText (colours[(size_t) (result - boardMenu::firstColour)]), nullptr);
        return true;
    }

    if (result < boardMenu::firstColour)
    {
        // Parameter results count from 1, as 0 means no choice: result 1 takes parameterIds[0].
        item.setProperty ("param", parameterIds[result - 1], nullptr);
        return true;
    }
    return false;
}

} // namespace murmel
