#include "FxOrderMove.h"

#include <cstdlib>

namespace murmel
{
namespace
{
juce::StringArray tokensOf (const juce::String& order)
{
    // Empty pieces count, as they do for the rack's own reading of the text.
    juce::StringArray tokens;
    tokens.addTokens (order, ",", {});
    return tokens;
}
} // namespace

std::optional<juce::String> orderWithModuleMoved (const juce::String& order, int id, int delta)
{
    auto tokens = tokensOf (order);
    const int from = tokens.indexOf (juce::String (id));
    const int to = from + delta;
    if (from < 0 || to < 0 || to >= tokens.size())
        return std::nullopt;

    tokens.move (from, to);
    return tokens.joinIntoString (",");
}

std::vector<int> moduleIdsBySlot (const juce::String& order)
{
    std::vector<int> ids;
    for (auto& token : tokensOf (order))
        ids.push_back (std::atoi (token.toRawUTF8()));
    return ids;
}

} // namespace murmel
