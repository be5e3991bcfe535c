#include "GuardedParse.h"

namespace murmel
{
namespace
{
bool jsonNestsTooDeeply (const juce::String& text, int maxDepth)
{
    // The parser also takes single-quoted strings, and a double quote inside one
    // (or a single quote inside a double-quoted one) is plain text.
    int depth = 0;
    juce::juce_wchar quote = 0;
    bool escaped = false;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        if (quote != 0)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == quote)
                quote = 0;
        }
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '{' || c == '[')
        {
            if (++depth > maxDepth)
                return true;
        }
        else if (c == '}' || c == ']')
            --depth;
    }
    return false;
}

// Counts element nesting the way a parser would meet it. It may count a little
// too deep (a '<' inside a comment), never too shallow, which is the safe side.
bool xmlNestsTooDeeply (const juce::String& text, int maxDepth)
{
    int depth = 0;
    auto p = text.getCharPointer();
    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        const auto first = *p;
        bool closing = first == '/';
        bool declaration = first == '?' || first == '!';
        juce::juce_wchar quote = 0, previous = 0;
        while (! p.isEmpty())
        {
            const auto c = p.getAndAdvance();
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (! declaration && (c == '"' || c == '\''))
                quote = c;
            else if (c == '>')
                break;
            previous = c;
        }

        if (declaration)
            continue;
        if (closing)
            --depth;
        else if (++depth > maxDepth)
            return true;
        else if (previous == '/')
            --depth; // an empty element is still one level for the parser, but ends at once
    }
    return false;
}
} // namespace

juce::var parseGuardedJson (const juce::String& text, int maxDepth)
{
    if (jsonNestsTooDeeply (text, maxDepth))
        return {};
    return juce::JSON::parse (text);
}

std::unique_ptr<juce::XmlElement> parseGuardedXml (const juce::String& text, int maxDepth)
{
    if (xmlNestsTooDeeply (text, maxDepth))
        return nullptr;
    return juce::parseXML (text);
}

} // namespace murmel
