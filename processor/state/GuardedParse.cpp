#include "processor/state/GuardedParse.h"

#include "processor/state/XmlReader.h"

#include <cstring>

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

bool startsWith (juce::String::CharPointerType p, const char* prefix)
{
    return juce::CharacterFunctions::compareUpTo (p, juce::CharPointer_ASCII (prefix), (int) std::strlen (prefix)) == 0;
}

// Moves p past the next terminator, or to the end of the text when there is none.
void skipPast (juce::String::CharPointerType& p, const char* terminator)
{
    const auto at = p.indexOf (juce::CharPointer_ASCII (terminator));
    if (at < 0)
        p = p.findTerminatingNull();
    else
        p += at + (int) std::strlen (terminator);
}

// Counts element nesting the way a parser would meet it. It may count a little
// too deep, never too shallow, which is the safe side: comments, processing
// instructions and CDATA sections are skipped whole, as the parser skips them, so
// a "</" inside one never counts as a close the parser does not make.
bool xmlNestsTooDeeply (const juce::String& text, int maxDepth)
{
    int depth = 0;
    auto p = text.getCharPointer();
    while (! p.isEmpty())
    {
        if (p.getAndAdvance() != '<')
            continue;

        if (startsWith (p, "!--"))
        {
            skipPast (p, "-->");
            continue;
        }
        if (startsWith (p, "![CDATA["))
        {
            skipPast (p, "]]>");
            continue;
        }
        if (*p == '?')
        {
            skipPast (p, "?>");
            continue;
        }
        // Anything else after "<!" is a document type (whose entities the parser
        // expands into more markup) or no markup at all: never in our own files.
        if (*p == '!')
            return true;

        const auto first = *p;
        bool closing = first == '/';
        juce::juce_wchar quote = 0, previous = 0;
        while (! p.isEmpty())
        {
            const auto c = p.getAndAdvance();
            if (quote != 0)
            {
                if (c == quote)
                    quote = 0;
            }
            else if (! closing && (c == '"' || c == '\''))
                quote = c;
            else if (c == '>')
                break;
            previous = c;
        }

        if (closing)
            --depth;
        else if (++depth > maxDepth)
            return true;
        else if (previous == '/')
            --depth; // an empty element is still one level for the parser, but ends at once
    }
    return false;
}

// Whatever the scan above misjudges, the parser cannot go deeper than the number
// of '<' in the text, and this many levels fit easily on any thread's stack.
constexpr int maxXmlMarkup = 4096;

bool hasTooMuchMarkup (const juce::String& text)
{
    int count = 0;
    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
        if (*p == '<' && ++count > maxXmlMarkup)
            return true;
    return false;
}

// Text read from a file keeps its bytes as they were, and the framework's
// character stepping trusts a lead byte's length, so a truncated sequence at the
// end walks past the terminator. Decoding (which checks every continuation byte)
// and encoding again gives text every later step can walk safely.
juce::String wellFormed (const juce::String& text)
{
    return juce::String (text.toUTF32());
}
} // namespace

juce::var parseGuardedJson (const juce::String& untrusted, int maxDepth)
{
    const auto text = wellFormed (untrusted);
    if (jsonNestsTooDeeply (text, maxDepth))
        return {};
    return juce::JSON::parse (text);
}

bool xmlSafeToParse (const juce::String& untrusted, int maxDepth)
{
    const auto text = wellFormed (untrusted);
    return ! hasTooMuchMarkup (text) && ! xmlNestsTooDeeply (text, maxDepth);
}

std::unique_ptr<juce::XmlElement> parseGuardedXml (const juce::String& untrusted, int maxDepth)
{
    const auto text = wellFormed (untrusted);
    if (hasTooMuchMarkup (text) || xmlNestsTooDeeply (text, maxDepth))
        return nullptr;
    return readXml (text);
}

} // namespace murmel
