#include "common/ProcessorFixture.h"
#include "processor/state/GuardedParse.h"
#include "processor/state/XmlReader.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

// Saved states, settings files and pack boards are read with our own XML reader;
// whatever the framework's parser makes of a text, ours must make the same.
namespace
{
/** The element as every lookup sees it: of an attribute named twice, the first. */
std::unique_ptr<juce::XmlElement> firstOfEachName (const juce::XmlElement& e)
{
    if (e.isTextElement())
        return std::unique_ptr<juce::XmlElement> (juce::XmlElement::createTextElement (e.getText()));

    auto copy = std::make_unique<juce::XmlElement> (e.getTagName());
    for (int i = 0; i < e.getNumAttributes(); ++i)
        if (! copy->hasAttribute (e.getAttributeName (i)))
            copy->setAttribute (e.getAttributeName (i), e.getAttributeValue (i));
    for (auto* child = e.getFirstChildElement(); child != nullptr; child = child->getNextElement())
        copy->addChildElement (firstOfEachName (*child).release());
    return copy;
}

bool endsInsideHexReference (const juce::String& text)
{
    auto at = text.lastIndexOfIgnoreCase ("&#x");
    auto digits = text.substring (at + 3);
    return at >= 0 && digits.length() <= 8 && digits.containsOnly ("0123456789abcdefABCDEF");
}

// The framework's reader of a hexadecimal reference steps past the end of the text
// it reads when that stops inside one: the document, or the name of an undefined
// entity beginning with '<', which it reads as markup up to the name's ';'. Such
// texts cannot be handed to it to compare.
bool frameworkReadsPastTheEnd (const juce::String& text)
{
    if (endsInsideHexReference (text))
        return true;
    for (int at = text.indexOf ("&<"); at >= 0; at = text.indexOf (at + 1, "&<"))
    {
        const auto end = text.indexOfChar (at, ';');
        if (endsInsideHexReference (text.substring (at + 1, end < 0 ? text.length() : end)))
            return true;
    }
    return false;
}

::testing::AssertionResult readsAsTheFrameworkDoes (const juce::String& text)
{
    auto ours = readXml (text);
    auto theirs = juce::parseXML (text);
    if ((ours == nullptr) != (theirs == nullptr))
        return ::testing::AssertionFailure() << (ours == nullptr ? "refused" : "accepted") << ": " << text;
    if (ours != nullptr && ours->toString() != firstOfEachName (*theirs)->toString())
        return ::testing::AssertionFailure() << ours->toString() << "\nwhere the framework reads\n"
                                             << theirs->toString() << "\nfor " << text;
    return ::testing::AssertionSuccess();
}

juce::String savedStateText()
{
    auto p = makeStandaloneProcessor();
    SampleMap map;
    SampleZone z;
    z.file = "/S\xc3\xa4mples/\"Grand\" & <Bob's>/\xf0\x9f\x8e\xb9 C3.wav";
    map.zones.push_back ({ z, nullptr, 44100.0 });
    p->sampler.installMap (map);
    auto block = saveState (*p);
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}
} // namespace

TEST (XmlReader, readsEachFormAsTheFrameworkDoes)
{
    const char* cases[] {
        "", "   ", "hello", "<", "<>", "< a/>", "<a", "<a/>", "<a/><b/>", "<a/>trailing", "  <a x='1'/>  ",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a/>", "<?xml version=\"1.0\"", "<?pi x?><!-- c --><a/>",
        "<!-- open <a/>", "<?open <a/>",
        // attributes
        "<a b=\"1\" c='2' d = \"3\"/>", "<a b='x\"y' c=\"x'y\"/>", "<a b=c/>", "<a b/>", "<a b c=\"1\"/>",
        "<a b=\"unterminated/>", "<a b=\"", "<a b='", "<a b=\"x", "<a b=\"\" />", "<a 1b=\"x\"/>", "<a b=\"1\"c=\"2\"/>",
        "<a b=\"x\" c=\"y\" b=\"z\"/>", "<a b=\"1\" $/>",
        // entities
        "<a b=\"&amp;&quot;&apos;&lt;&gt;\"/>", "<a b=\"&AMP;&Quot;&APOS;&LT;&Gt;\"/>",
        "<a b=\"&#65;&#x42;&#X43;&#x1F600;&#0;&#x0;\"/>", "<a b=\"&#xFFFFFFFF;&#x110000;&#xD800;\"/>",
        "<a b=\"&#123456789012345;\"/>", "<a b=\"&#99999999999;\"/>", "<a b=\"&#1a2;\"/>", "<a b=\"&#;&#x;\"/>",
        "<a b=\"&#xZZ;\"/>", "<a b=\"&#x123456789;\"/>", "<a b=\"&#q\"/>", "<a b=\"&#1", "<a b=\"&#12\"/>",
        "<a b=\"&nbsp;\"/>", "<a b=\"&nbsp\"/>", "<a b=\"x&y\" c=\"z;\"/>", "<a b=\"&\"/>", "<a b=\"x&amp;\"",
        "<a b=\"&amp\"/>", "<a b c=\"&x;\"/>", "<a><b c/><d e=\"&x;\"/></a>",
        // children and text
        "<a>  </a>", "<a> x &amp; y </a>", "<a>x&lt;b&gt;</a>", "<a>&<b/>;</a>", "<a>&<b x='1'><c/></b>;</a>",
        "<a>&<b>;</a>", "<a>&<;</a>", "<a>x\r\ny\rz\n</a>", "<a>x<!-- c -->y</a>", "<a>x<!-- c</a>",
        "<a><![CDATA[<&>]]>tail</a>", "<a><![CDATA[open</a>", "<a><b>text</b><c/>\n  <d>1</d></a>",
        "<a></b>", "<a><b></a>", "<a><b>", "<a>text", "<a>&#65;&#x3c;b/&#x3e;</a>", "<a>&nbsp;&foo</a>",
        "<a>&#1</a>", "<a><!x></a>", "<a><!DOCTYPE x></a>", "<a>\xc3\xbc\xf0\x9f\x8e\xb9 &#xfc;</a>",
    };
    for (auto* text : cases)
        EXPECT_TRUE (readsAsTheFrameworkDoes (juce::String::fromUTF8 (text)));

    EXPECT_TRUE (readsAsTheFrameworkDoes (savedStateText()));
}

TEST (XmlReader, readsChangedTextsAsTheFrameworkDoes)
{
    // Random edits of a saved state and of a text with every kind of markup, made of
    // the characters that steer a parser.
    const juce::String seeds[] {
        savedStateText(),
        "<?xml version=\"1.0\"?><!-- c --><r a=\"x&amp;y&#65;&#x42;\" b='&quot;q&quot;'>t &lt; u\r\n"
        "<c d=\"1\"/><![CDATA[<&]]><e>&#x1F600;&nbsp;</e></r>",
    };
    const juce::String alphabet ("<>&;#xX\"'/=!-?[]CDATA 0a9F\r\n\xc3\xbc");
    juce::Random random (20270105);

    int compared = 0;
    for (int round = 0; round < 10000; ++round)
    {
        auto text = seeds[round % 2];
        for (int edits = 1 + random.nextInt (4); --edits >= 0;)
        {
            const auto at = random.nextInt (text.length() + 1);
            const auto piece = juce::String::charToString (alphabet[random.nextInt (alphabet.length())]);
            switch (random.nextInt (3))
            {
                case 0:  text = text.substring (0, at) + piece + text.substring (at); break;
                case 1:  text = text.substring (0, at) + text.substring (at + 1 + random.nextInt (8)); break;
                default: text = text.substring (0, at) + piece + text.substring (at + 1); break;
            }
        }
        if (text.contains ("<!DOCTYPE") || frameworkReadsPastTheEnd (text))
            continue;

        ++compared;
        ASSERT_TRUE (readsAsTheFrameworkDoes (text)) << "round " << round;
    }
    EXPECT_GT (compared, 7500);
}

TEST (XmlReader, aReferenceCutShortAtTheEndIsReadWithinTheText)
{
    // Where the framework's reader runs on past the end of the document, or of an
    // entity name it reads as markup (the sanitizer build would report it), ours
    // stops: the document is unfinished and refused.
    for (auto* text : { "<a b=\"&#x", "<a b=\"&#x4", "<a b=\"&#X12345678", "<a>&#x", "<a>&#xf", "<a>&<b>&#x1F;</a>" })
        EXPECT_EQ (parseGuardedXml (text, 8), nullptr) << text;
}

TEST (XmlReader, aDocumentTypeIsRefused)
{
    EXPECT_EQ (readXml ("<!DOCTYPE a [ <!ENTITY e \"x\"> ]><a>&e;</a>"), nullptr);
    EXPECT_EQ (readXml ("<?xml version=\"1.0\"?>\n<!DOCTYPE a><a/>"), nullptr);
}
