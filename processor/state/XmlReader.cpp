/*
 * Turns XML text into a tree of juce::XmlElement in a single pass of recursive descent. One Reader
 * moves a shared cursor, input, through the text: document() asks for the root, and an element
 * that has content reads its children, which are elements, CDATA or text and may nest in turn.
 * Attribute values and entities are collected as bytes and become a string when complete. Two
 * flags travel with the cursor: outOfData says the text ran out, and errorOccurred decides at the
 * very end whether the finished tree is returned or dropped. The order of steps and the places
 * where an error is marked decide which damaged texts are still accepted, so neither can be moved
 * freely.
 */
#include "processor/state/XmlReader.h"

#include <cstdint>
#include <string>
#include <vector>

namespace murmel
{
namespace
{
using Text = juce::String::CharPointerType;

// Characters below 160 (five words of 32 bits) are looked up in the bit table: c >> 5 picks the
// word and c & 31 the bit, so '-' (45) is bit 13 of word 1. Higher ones go through the general
// letter-or-digit test.
bool isIdentifierChar (juce::juce_wchar c)
{
    static const juce::uint32 legalChars[] = { 0, 0x7ff6000, 0x87fffffe, 0x7fffffe, 0 };
    if ((int) c < (int) juce::numElementsInArray (legalChars) * 32)
        return (legalChars[c >> 5] & (juce::uint32) (1 << (c & 31))) != 0;
    return juce::CharacterFunctions::isLetterOrDigit (c) || c == '_' || c == '-' || c == ':' || c == '.';
}

// Returns p itself when no identifier character stands there; readNextElement relies on that to
// notice a missing tag name. The terminator has to count as no identifier character, or the loop
// would run past the text.
Text endOfToken (Text p)
{
    while (isIdentifierChar (*p))
        ++p;
    return p;
}

/** An attribute value's bytes, gathered whole and made into a string once. */
class ValueBytes
{
public:
    // Copies the source bytes as they stand, without decoding them, so a long run between two
    // entities costs one append.
    void append (Text start, Text end)
    {
        bytes.append (start.getAddress(), (size_t) (end.getAddress() - start.getAddress()));
    }

    void append (const juce::String& s) { bytes.append (s.toRawUTF8(), s.getNumBytesAsUTF8()); }

    void append (juce::juce_wchar c)
    {
        // As the framework's string appends it: a zero adds nothing, and every other
        // value is written in the same (possibly overlong) form.
        if (c == 0)
            return;
        char encoded[8] {};
        juce::CharPointer_UTF8 (encoded).write (c);
        bytes.append (encoded, juce::CharPointer_UTF8::getBytesRequiredFor (c));
    }

    // The end is passed explicitly, so the string is built from a known length in one go.
    juce::String toString() const
    {
        return juce::String (juce::CharPointer_UTF8 (bytes.c_str()), juce::CharPointer_UTF8 (bytes.c_str() + bytes.size()));
    }

private:
    std::string bytes;
};

/** Follows the framework's XmlDocument step for step (so it accepts, refuses and
    recovers exactly where that does), but gathers values in growing buffers and
    appends children without walking the list. */
class Reader
{
public:
    // Keeps only a pointer into the caller's string, which must outlive the Reader.
    explicit Reader (Text text) : input (text) {}

    std::unique_ptr<juce::XmlElement> document()
    {
        if (input.isEmpty() || ! skipHeader())
            return nullptr;

        // A document type may define entities that expand into more markup; none of
        // the files read here has one.
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<!DOCTYPE"), 9) == 0)
            return nullptr;

        // Only the root is read; whatever follows its end is never looked at.
        std::unique_ptr<juce::XmlElement> result (readNextElement (true));
        // errorOccurred is looked at only here, so marking an error does not by itself stop the
        // reading. A refused tree is freed along with result.
        return errorOccurred ? nullptr : std::move (result);
    }

private:
    Text input;
    bool outOfData = false, errorOccurred = false;

    // The framework keeps only the last error's kind: an error it carries on after
    // clears the mark of an earlier one that stops the document.
    void error (bool carryOn) { errorOccurred = ! carryOn; }

    // At the terminator the cursor steps back onto it, so a later read meets the zero again
    // instead of running past the end.
    juce::juce_wchar readNextChar()
    {
        auto c = input.getAndAdvance();
        if (c == 0)
        {
            outOfData = true;
            --input;
        }
        return c;
    }

    bool skipHeader()
    {
        skipNextWhiteSpace();
        if (juce::CharacterFunctions::compareUpTo (input, juce::CharPointer_ASCII ("<?xml"), 5) == 0)
        {
            auto headerEnd = juce::CharacterFunctions::find (input, juce::CharPointer_ASCII ("?>"));
            if (headerEnd.isEmpty())
                return false;
            input = headerEnd + 2;
            skipNextWhiteSpace();
        }
        return true;
    }

    // Skips white space, comments and processing instructions in any mixture, and leaves input on
    // the first character of anything else. When a comment or instruction is never closed, input
    // stays just behind its opening mark and only outOfData tells that the text is used up.
    void skipNextWhiteSpace()
    {
        for (;;)
        {
            input.incrementToEndOfWhitespace();
            if (input.isEmpty())
            {
                outOfData = true;
                return;
            }

            if (*input != '<')
                return;

            // The tests run left to right and stop at the first mismatch, so a text ending in "<!"
            // is not read beyond its terminator.
            if (input[1] == '!' && input[2] == '-' && input[3] == '-')
            {
                input += 4;
                auto close = input.indexOf (juce::CharPointer_ASCII ("-->"));
                if (close < 0)
                {
                    outOfData = true;
                    return;
                }
                // close counts from behind the "<!--". For "<!-- a -->b" it is 3, and 3 + 3 steps
                // land on the 'b'.
                input += close + 3;
                continue;
            }

            if (input[1] == '?')
            {
                input += 2;
                auto close = input.indexOf (juce::CharPointer_ASCII ("?>"));
                if (close < 0)
                {
                    outOfData = true;
                    return;
                }
                input += close + 2;
                continue;
            }
            return;
        }
    }

    // Never steps past the text's terminator, where the framework's reader of a
    // character reference cut short at the very end does.
    void skipOne()
    {
        if (! input.isEmpty())
            ++input;
    }

    // Expects input on the ampersand and appends what the entity stands for. Serves attribute
    // values and element text alike.
    void readEntity (ValueBytes& result)
    {
        ++input; // the ampersand

        struct Named { const char* name; int length; char value; };
        static const Named named[] { { "amp;", 4, '&' }, { "quot;", 5, '"' }, { "apos;", 5, '\'' },
                                     { "lt;", 3, '<' }, { "gt;", 3, '>' } };
        // Case is ignored, so "&AMP;" gives '&' as well. The names include their semicolon, so
        // "&amp" without one is not matched here.
        for (const auto& n : named)
            if (input.compareIgnoreCaseUpTo (juce::CharPointer_ASCII (n.name), n.length) == 0)
            {
                input += n.length;
                result.append ((juce::juce_wchar) n.value);
                return;
            }

        if (*input == '#')
        {
            readCharacterReference (result);
            return;
        }

        // Any other name runs to the next ';' wherever that is. Without a document
        // type nothing defines it, and the framework keeps the name as the text.
        auto nameStart = input;
        auto semicolon = input.indexOf ((juce::juce_wchar) ';');
        if (semicolon < 0)
        {
            // No ';' is left in the whole text: the ampersand is kept as text and the cursor stays
            // right behind it. outOfData is set, but no error is marked here.
            outOfData = true;
            result.append ((juce::juce_wchar) '&');
            return;
        }
        input += semicolon + 1;
        error (true);
        result.append (juce::String (nameStart, (size_t) semicolon));
    }

    // Expects input on the '#'. "&#65;" gives 6, then 6 * 10 + 5 = 65, an 'A'; "&#x41;" gives 4,
    // then (4 << 4) | 1 = 65 too.
    void readCharacterReference (ValueBytes& result)
    {
        // Wrapping arithmetic: the framework's decimal form takes any twelve
        // characters as digits, and its sum may pass the 64-bit range.
        uint64_t code = 0;
        ++input;

        if (*input == 'x' || *input == 'X')
        {
            ++input;
            int numChars = 0;
            while (input[0] != ';')
            {
                auto hexValue = juce::CharacterFunctions::getHexDigitValue (input[0]);
                // A character that is no hex digit, or a ninth digit, ends the number, and
                // skipOne() then swallows that character instead of the ';'. So "&#x41g;" yields
                // 'A' and leaves the ';' to be read as ordinary text.
                if (hexValue < 0 || ++numChars > 8)
                {
                    error (true);
                    break;
                }
                code = (code << 4) | (uint64_t) hexValue;
                ++input;
            }
            skipOne();
        }
        else if (input[0] >= '0' && input[0] <= '9')
        {
            int numChars = 0;
            for (;;)
            {
                const auto c = input[0];
                if (c == 0)
                {
                    // The text ended inside the number: nothing is appended, and the caller meets
                    // the terminator next.
                    error (true);
                    return;
                }
                if (c == ';')
                    break;
                if (++numChars > 12)
                {
                    error (true);
                    break;
                }
                // Only the first character is known to be a digit. In "&#6A;" the 'A' counts as 65
                // - 48 = 17, giving 60 + 17 = 77, an 'M'. Characters below '0' count as negative,
                // hence the signed step before the unsigned sum.
                code = code * 10 + (uint64_t) (int64_t) ((int) c - '0');
                ++input;
            }
            skipOne();
        }
        else
        {
            // Neither a digit nor an 'x' follows: the '#' has been passed and is lost, so "&#z;"
            // reads as "&z;".
            error (true);
            result.append ((juce::juce_wchar) '&');
            return;
        }

        // A code of zero, as from "&#x;", adds nothing, because append() leaves zeros out.
        result.append ((juce::juce_wchar) (int64_t) code);
    }

    // Expects input on the opening quote. The value alternates between plain runs and entities:
    // "a&amp;b" is gathered as a, then &, then b. Line breaks inside it are kept as they are.
    juce::String readQuotedString()
    {
        ValueBytes result;
        // Only the same kind of quote closes the value, so an apostrophe may stand inside double
        // quotes.
        auto quote = readNextChar();

        while (! outOfData)
        {
            auto c = readNextChar();
            if (c == quote)
                break;

            // The character goes back because readEntity() expects to stand on the ampersand, and
            // a plain run must include its first character.
            --input;

            if (c == '&')
            {
                readEntity (result);
                continue;
            }

            auto start = input;
            for (;;)
            {
                auto character = *input;
                if (character == quote)
                {
                    result.append (start, input);
                    ++input;
                    return result.toString();
                }
                if (character == '&')
                {
                    result.append (start, input);
                    break;
                }
                if (character == 0)
                {
                    error (false);
                    outOfData = true;
                    break;
                }
                ++input;
            }
        }
        return result.toString();
    }

    // Returns null when no element starts here. Otherwise the caller owns the node, which is also
    // returned half read after an error so that it can still be freed with the tree.
    juce::XmlElement* readNextElement (bool alsoParseSubElements)
    {
        skipNextWhiteSpace();
        if (outOfData || *input != '<')
            return nullptr;

        ++input;
        auto tagEnd = endOfToken (input);
        if (tagEnd == input)
        {
            // No tag name; a gap after the '<' is allowed.
            skipNextWhiteSpace();
            tagEnd = endOfToken (input);
            if (tagEnd == input)
            {
                error (false);
                return nullptr;
            }
        }

        auto* node = new juce::XmlElement (input, tagEnd);
        input = tagEnd;

        for (;;)
        {
            skipNextWhiteSpace();
            auto c = *input;

            if (c == '/' && input[1] == '>')
            {
                input += 2;
                break;
            }

            if (c == '>')
            {
                ++input;
                if (alsoParseSubElements)
                    readChildElements (*node);
                break;
            }

            if (isIdentifierChar (c))
            {
                auto nameStart = input;
                auto nameEnd = endOfToken (input);
                input = nameEnd;
                skipNextWhiteSpace();

                // A name without '=' is a stopping error; attributes need a value.
                if (readNextChar() != '=')
                {
                    error (false);
                    return node;
                }

                skipNextWhiteSpace();
                if (*input == '"' || *input == '\'')
                {
                    const juce::Identifier name (nameStart, nameEnd);
                    // The value is read before the check for a repeated name, so the cursor moves
                    // past a repeated attribute as well.
                    auto value = readQuotedString();
                    if (! node->hasAttribute (name.toString()))
                        node->setAttribute (name, value);
                    continue;
                }
            }
            else if (! outOfData)
            {
                error (false);
            }
            // A value without quotes also ends the element here, with no error marked and input on
            // the value's first character.
            break;
        }
        return node;
    }

    void readChildElements (juce::XmlElement& parent)
    {
        // Gathered here and put in place once: adding each at the end walks the list.
        std::vector<juce::XmlElement*> children;
        // However readChildren() ends, the nodes gathered so far are attached below, so parent
        // owns them even after an error.
        readChildren (children);
        // Prepending from the last to the first restores document order: c, b, a becomes a, b, c.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            parent.prependChildElement (*it);
    }

    void readChildren (std::vector<juce::XmlElement*>& children)
    {
        for (;;)
        {
            auto beforeWhitespace = input;
            skipNextWhiteSpace();

            if (outOfData)
            {
                // The elements around this one find outOfData set as well and return the same way.
                error (false);
                return;
            }

            if (*input == '<')
            {
                auto c1 = input[1];
                if (c1 == '/')
                {
                    // Our close tag, whatever name it gives.
                    auto close = input.indexOf ((juce::juce_wchar) '>');
                    // Without a '>' the cursor stays on the "</", so the enclosing elements close
                    // on it too.
                    if (close >= 0)
                        input += close + 1;
                    return;
                }

                if (c1 == '!' && juce::CharacterFunctions::compareUpTo (input + 2, juce::CharPointer_ASCII ("[CDATA["), 7) == 0)
                {
                    // Steps over "<!" and "[CDATA[", 2 + 7 characters. The content up to "]]>" is
                    // taken literally, with no entities resolved.
                    input += 9;
                    auto start = input;
                    for (;;)
                    {
                        auto c0 = *input;
                        if (c0 == 0)
                        {
                            error (false);
                            outOfData = true;
                            break;
                        }
                        if (c0 == ']' && input[1] == ']' && input[2] == '>')
                        {
                            children.push_back (juce::XmlElement::createTextElement (juce::String (start, input)));
                            input += 3;
                            break;
                        }
                        ++input;
                    }
                }
                else if (auto* n = readNextElement (true))
                {
                    children.push_back (n);
                }
                else
                {
                    // The cursor stood on a '<' that opens no comment or instruction, so null
                    // means that no tag name followed, and the error is already marked.
                    return;
                }
            }
            else
            {
                // White space in front of text belongs to it, so the cursor goes back: "<a>
                // hi</a>" holds " hi".
                input = beforeWhitespace;
                if (! readCharacterBlock (children))
                    return;
            }
        }
    }

    // Text up to the next markup; false when the text ends inside it.
    bool readCharacterBlock (std::vector<juce::XmlElement*>& children)
    {
        juce::MemoryOutputStream content;
        bool contentShouldBeUsed = false; // text of only white space is left out

        for (;;)
        {
            auto c = *input;

            if (c == '<')
            {
                // A comment does not split the text around it: "a<!-- x -->b" becomes the single
                // text "ab".
                if (input[1] == '!' && input[2] == '-' && input[3] == '-')
                {
                    input += 4;
                    auto close = input.indexOf (juce::CharPointer_ASCII ("-->"));
                    if (close < 0)
                    {
                        error (false);
                        outOfData = true;
                        return false;
                    }
                    input += close + 3;
                    continue;
                }
                break;
            }

            if (c == 0)
            {
                error (false);
                outOfData = true;
                return false;
            }

            if (c == '&')
            {
                ValueBytes bytes;
                readEntity (bytes);
                const auto entity = bytes.toString();

                // A lone '<' from "&lt;" has nothing after it and stays text, so escaped markup is
                // never read as elements.
                if (entity.startsWithChar ('<') && entity[1] != 0)
                {
                    // An undefined entity whose name is markup: the framework reads it
                    // as elements, and so must we.
                    auto resumeAt = input;
                    auto resumeOutOfData = outOfData;
                    // The cursor moves into entity's own characters, so it must be put back before
                    // entity goes out of scope.
                    input = entity.getCharPointer();
                    outOfData = false;

                    // Ends when the entity's text runs out. These elements are added at once, the
                    // surrounding text only at the end, so "a&<b/>;c" gives the element b followed
                    // by the text "ac".
                    while (auto* n = readNextElement (true))
                        children.push_back (n);

                    input = resumeAt;
                    // Running out of the entity's text must not count as the end of the document.
                    // Errors marked in the meantime stay marked.
                    outOfData = resumeOutOfData;
                }
                else
                {
                    content << entity;
                    contentShouldBeUsed = contentShouldBeUsed || entity.containsNonWhitespaceChars();
                }
                continue;
            }

            for (;; ++input)
            {
                auto nextChar = *input;
                // Line ends become '\n': in "\r\n" the '\r' is skipped and the '\n' follows by
                // itself, while a lone '\r' is replaced.
                if (nextChar == '\r')
                {
                    nextChar = '\n';
                    if (input[1] == '\n')
                        continue;
                }

                if (nextChar == '<' || nextChar == '&')
                    break;

                if (nextChar == 0)
                {
                    error (false);
                    outOfData = true;
                    return false;
                }

                content.appendUTF8Char (nextChar);
                contentShouldBeUsed = contentShouldBeUsed || ! juce::CharacterFunctions::isWhitespace (nextChar);
            }
        }

        if (contentShouldBeUsed)
            children.push_back (juce::XmlElement::createTextElement (content.toUTF8()));
        return true;
    }
};
} // namespace

std::unique_ptr<juce::XmlElement> readXml (const juce::String& text)
{
    // The Reader lives only for this call, so its pointer into text stays valid throughout.
    return Reader (text.getCharPointer()).document();
}

} // namespace murmel
