/*
 * Converts the controller map to text and back by parameter ID, so a saved mapping survives a
 * reordered parameter list. In memory an entry is an index into that list, or -1, so map and list
 * must belong together. Entries are atomic one by one, so a reader on another thread can see a
 * half-rebuilt map during a parse.
 */
#include "processor/state/ControllerMap.h"

#include <cstdlib>

namespace murmel
{

int learnableIndexOf (const juce::String& parameterId, const LearnableParameters& learnable)
{
    for (size_t i = 0; i < learnable.size(); ++i)
        if (learnable[i]->getParameterID() == parameterId)
            return (int) i;
    return -1;
}

juce::String controllerMapText (const ControllerMap& map, const LearnableParameters& learnable)
{
    juce::StringArray items;
    for (int c = 0; c < numControllers; ++c)
    {
        auto index = map[(size_t) c].load();
        if (index >= 0 && index < (int) learnable.size())
            items.add (juce::String (c) + ":" + learnable[(size_t) index]->getParameterID());
    }
    return items.isEmpty() ? juce::String ("none") : items.joinIntoString (",");
}

namespace
{
// The controller number is read like the C library's integer conversion (leading
// blanks, optional sign, digits, 0 when there are none) and then taken as unsigned,
// so a negative number can never land inside the map.
bool controllerNumberOf (const juce::String& text, int& controller)
{
    auto trimmed = text.trimStart();
    auto p = trimmed.getCharPointer();
    bool negative = false;
    if (*p == '+' || *p == '-')
        negative = (p.getAndAdvance() == '-');

    long long value = 0;
    // Stopping once value reaches 128 keeps long digit runs from overflowing: "99999" ends at 999
    // and is refused below.
    while (p.isDigit() && value < numControllers)
        value = value * 10 + (p.getAndAdvance() - '0');

    // "-0" still counts as controller 0, while "-5" is refused.
    if (negative && value != 0)
        return false;
    if (value >= numControllers)
        return false;
    controller = (int) value;
    return true;
}
} // namespace

void parseControllerMapText (const juce::String& text, ControllerMap& map, const LearnableParameters& learnable)
{
    // Pieces only add mappings, so without this reset old ones missing from the text would remain.
    for (auto& entry : map)
        entry.store (-1);

    auto pieces = juce::StringArray::fromTokens (text, ",", "");
    for (auto& piece : pieces)
    {
        // Splits at the first colon, so "7:a:b" maps controller 7 to the ID "a:b".
        auto number = piece.containsChar (':') ? piece.upToFirstOccurrenceOf (":", false, false) : piece;
        auto parameterId = piece.containsChar (':') ? piece.fromFirstOccurrenceOf (":", false, false) : juce::String();

        int controller = 0;
        auto index = learnableIndexOf (parameterId, learnable);
        if (controllerNumberOf (number, controller) && index >= 0)
            map[(size_t) controller].store (index);
    }
}

} // namespace murmel
