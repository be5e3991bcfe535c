/*
 * Checks the processor's saved-state block from both sides: the bytes a save writes, and what a
 * restore takes over, leaves alone or refuses. Many tests save a block, open its text as an XML
 * tree, change one part, pack it again and hand it to setStateInformation, then look at parameters
 * or at a second save. Where a block must be refused, a fingerprint taken before the call is
 * compared with one taken after it. The GuardedParse tests at the end call the depth-limited
 * parsers directly, with no processor.
 */
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "processor/state/GuardedParse.h"

#include <gtest/gtest.h>

#include <random>

using namespace murmel;
using namespace murmel::test;

namespace
{
juce::String xmlTextOf (const juce::MemoryBlock& block)
{
    // Eight header bytes come before the text and one zero byte after it, so a block of 109 bytes
    // holds 100 bytes of text. A block shorter than 9 bytes would give a negative count.
    return juce::String::fromUTF8 (static_cast<const char*> (block.getData()) + 8, (int) block.getSize() - 9);
}

juce::MemoryBlock blockFromXml (const juce::String& xml)
{
    juce::MemoryBlock block;
    auto element = juce::parseXML (xml);
    // The parsed element is used without a null check, so the text must be well-formed XML;
    // blockOfText takes text that is not.
    juce::AudioProcessor::copyXmlToBinary (*element, block);
    return block;
}

/** A state block around any text, well formed or not. */
juce::MemoryBlock blockOfText (const juce::String& text)
{
    juce::MemoryBlock block;
    {
        // The inner scope matters: the stream trims the block to the bytes really written when it
        // is destroyed, and the length computed below relies on that size.
        juce::MemoryOutputStream out (block, false);
        // writeInt stores the lowest byte first, which gives the bytes 56 43 32 21 that a real
        // save starts with.
        out.writeInt (0x21324356);
        // Holds the place of the length, which is filled in once the size is known.
        out.writeInt (0);
        out << text;
        out.writeByte (0);
    }
    // Index 1 of the 32-bit view is bytes 4 to 7, the length field. It counts the text alone, so
    // the 8 header bytes and the closing zero are taken off.
    static_cast<juce::uint32*> (block.getData())[1] = (juce::uint32) block.getSize() - 9;
    return block;
}

/** Everything a restore can change, flattened for comparison. */
juce::String fingerprint (Processor& p)
{
    // An accepted restore sets skipMicApply, so the flag gives it away even when every saved value
    // comes out the same.
    return xmlTextOf (saveState (p)) + "|" + juce::String (p.micSlot.load()) + "|" + juce::String ((int) p.skipMicApply.load());
}
} // namespace

TEST (SavedState, blockIsTheFrameworksSingleLineXmlForm)
{
    auto p = makeStandaloneProcessor();
    auto block = saveState (*p);
    auto* bytes = static_cast<const juce::uint8*> (block.getData());
    ASSERT_GT (block.getSize(), 9u);
    EXPECT_EQ (bytes[0], 0x56);
    EXPECT_EQ (bytes[1], 0x43);
    EXPECT_EQ (bytes[2], 0x32);
    EXPECT_EQ (bytes[3], 0x21);
    // The length leaves out the header and the final zero, the same 9 bytes that xmlTextOf takes
    // off.
    EXPECT_EQ (juce::ByteOrder::littleEndianInt (bytes + 4), (juce::uint32) block.getSize() - 9);
    EXPECT_EQ (bytes[block.getSize() - 1], 0);

    auto text = xmlTextOf (block);
    EXPECT_FALSE (text.containsAnyOf ("\r\n"));
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?> <MURMEL "));
}

TEST (SavedState, freshSaveHoldsTheExtraPropertiesAndChildrenInOrder)
{
    auto p = makeStandaloneProcessor();
    auto xml = juce::parseXML (xmlTextOf (saveState (*p)));
    ASSERT_NE (xml, nullptr);
    EXPECT_EQ (xml->getTagName(), "MURMEL");
    EXPECT_EQ (xml->getStringAttribute ("program"), "0");
    // A missing attribute also reads as an empty string, so its presence has to be checked
    // separately from its value.
    EXPECT_TRUE (xml->hasAttribute ("pack"));
    EXPECT_EQ (xml->getStringAttribute ("pack"), "");
    EXPECT_EQ (xml->getStringAttribute ("ccmap"),
               "21:glide,22:snap,23:smpCut,24:smpRes,25:rvbMix,26:dlyMix,27:synthVol,28:smpVol");

    // 87 parameters fill places 0 to 86 in the processor's own order, then BOARD stands at 87 and
    // CALIB at 88. The count is asserted first because the lines below use the children by index
    // without null checks.
    ASSERT_EQ (xml->getNumChildElements(), 87 + 2);
    for (int i = 0; i < 87; ++i)
    {
        auto* child = xml->getChildElement (i);
        EXPECT_EQ (child->getTagName(), "PARAM");
        EXPECT_EQ (child->getStringAttribute ("id"),
                   dynamic_cast<juce::RangedAudioParameter*> (p->getParameters()[i])->getParameterID());
    }
    EXPECT_EQ (xml->getChildElement (87)->getTagName(), "BOARD");
    auto* calib = xml->getChildElement (88);
    EXPECT_EQ (calib->getTagName(), "CALIB");
    ASSERT_EQ (calib->getNumAttributes(), 16);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (calib->getAttributeName (i), "c" + juce::String (i));
    // 2300 is exact in floating point, but 0.55 as a float is off by about 1e-8, so the second
    // check needs the wider tolerance.
    EXPECT_NEAR (calib->getDoubleAttribute ("c7"), 2300.0, 1e-9);
    EXPECT_NEAR (calib->getDoubleAttribute ("c15"), 0.55, 1e-6);
}

TEST (SavedState, saveRestoreSaveGivesIdenticalBytes)
{
    auto source = makeStandaloneProcessor();
    setParameter (*source, ids::glide, 123.5f);
    setParameter (*source, ids::scale, 7.0f);
    setParameter (*source, ids::chordOn, 1.0f);
    source->setCurrentProgram (4);
    // snap is changed after program 4 is chosen. A restore that applied the program on top of the
    // stored parameters could overwrite the 77 expected below.
    setParameter (*source, ids::snap, 77.0f);
    // 512.25 is exact in binary, so a difference after the round trip would come from the state
    // code and not from rounding.
    source->calibration[3] = 512.25f;
    source->lastPackName = "Ocean Keys";
    source->board().getChild (0).setProperty ("x", 333, nullptr);
    parseControllerMapText ("2:tapeWow,21:glide", source->ccMap, source->learnParams);

    auto first = saveState (*source);
    auto target = makeStandaloneProcessor();
    target->setStateInformation (first.getData(), (int) first.getSize());
    auto second = saveState (*target);
    // Comparing the text first gives a readable difference when it fails; the line after it also
    // covers the header and the final zero.
    EXPECT_EQ (xmlTextOf (first), xmlTextOf (second));
    EXPECT_TRUE (first == second);
    EXPECT_EQ (target->getCurrentProgram(), 4);
    EXPECT_FLOAT_EQ (target->apvts.getRawParameterValue (ids::snap)->load(), 77.0f);
    EXPECT_EQ (target->lastPackName, "Ocean Keys");
    EXPECT_FLOAT_EQ (target->calibration[3].load(), 512.25f);
    EXPECT_TRUE (target->skipMicApply.load());
    EXPECT_TRUE (saveState (*target) == second); // saving twice changes nothing
}

TEST (SavedState, programNumberIsClampedAndNeverApplied)
{
    struct Case { const char* stored; int expected; };
    // Programs run from 0 to 6: 9 is pulled down to 6, -2 up to 0, 3 stays, and text that is no
    // number counts as 0.
    for (auto c : { Case { "9", 6 }, Case { "-2", 0 }, Case { "3", 3 }, Case { "abc", 0 } })
    {
        auto p = makeStandaloneProcessor();
        // This value is saved next to a program number that is swapped afterwards. If the restore
        // loaded that program's settings, glide could move away from 222.
        setParameter (*p, ids::glide, 222.0f);
        auto xml = juce::parseXML (xmlTextOf (saveState (*p)));
        xml->setAttribute ("program", c.stored);
        auto block = blockFromXml (xml->toString());
        p->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (p->getCurrentProgram(), c.expected) << c.stored;
        EXPECT_NEAR (p->apvts.getRawParameterValue (ids::glide)->load(), 222.0f, 1e-3f);
    }
}

TEST (SavedState, partialCalibrationChangesOnlyWhatItNames)
{
    auto p = makeStandaloneProcessor();
    auto xml = juce::parseXML (xmlTextOf (saveState (*p)));
    auto* calib = xml->getChildByName ("CALIB");
    // Leaves c0 to c4 as the block's only calibration values, 100 to 104; c5 to c15 are absent.
    calib->removeAllAttributes();
    for (int i = 0; i < 5; ++i)
        calib->setAttribute ("c" + juce::String (i), 100.0 + i);
    // Set after the save and absent from the block, so 999 can survive only if the restore skips
    // entries that are not named.
    p->calibration[9] = 999.0f;
    auto block = blockFromXml (xml->toString());
    p->setStateInformation (block.getData(), (int) block.getSize());
    for (int i = 0; i < 5; ++i)
        EXPECT_FLOAT_EQ (p->calibration[(size_t) i].load(), 100.0f + (float) i);
    // Nothing in this test sets entry 5, so 1250 is the value the processor started with.
    EXPECT_FLOAT_EQ (p->calibration[5].load(), 1250.0f);
    EXPECT_FLOAT_EQ (p->calibration[9].load(), 999.0f);
}

TEST (SavedState, missingMapAndEmptyBoardFallBackToDefaults)
{
    auto p = makeStandaloneProcessor();
    auto xml = juce::parseXML (xmlTextOf (saveState (*p)));
    xml->removeAttribute ("ccmap");
    xml->getChildByName ("BOARD")->deleteAllChildElements();
    // Empties the live map first, so the default map seen after the restore must come from the
    // restore itself and not be left over.
    parseControllerMapText ("none", p->ccMap, p->learnParams);
    auto block = blockFromXml (xml->toString());
    p->setStateInformation (block.getData(), (int) block.getSize());
    // A BOARD with no children is filled with the 12 default ones instead of being taken as an
    // empty board.
    EXPECT_EQ (p->board().getNumChildren(), 12);
    EXPECT_EQ (controllerMapText (p->ccMap, p->learnParams),
               "21:glide,22:snap,23:smpCut,24:smpRes,25:rvbMix,26:dlyMix,27:synthVol,28:smpVol");

    // "none" is a stored choice and differs from a missing attribute: it keeps the map empty,
    // where absence brings back the defaults.
    xml->setAttribute ("ccmap", "none");
    block = blockFromXml (xml->toString());
    p->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (controllerMapText (p->ccMap, p->learnParams), "none");
}

TEST (SavedState, restoredPropertiesKeepTheirPlaceAndCalibMovesLast)
{
    auto p = makeStandaloneProcessor();
    auto xml = juce::parseXML (xmlTextOf (saveState (*p)));
    auto* calib = xml->getChildByName ("CALIB");
    // The copy has to be made before the removal, because passing true to removeChildElement
    // deletes the original.
    auto calibCopy = std::make_unique<juce::XmlElement> (*calib);
    xml->removeChildElement (calib, true);
    // The parent takes ownership of the inserted element, hence release(). CALIB now comes before
    // the first PARAM.
    xml->insertChildElement (calibCopy.release(), 0);
    auto block = blockFromXml (xml->toString());
    p->setStateInformation (block.getData(), (int) block.getSize());

    auto again = juce::parseXML (xmlTextOf (saveState (*p)));
    EXPECT_EQ (again->getChildElement (again->getNumChildElements() - 1)->getTagName(), "CALIB");
    EXPECT_EQ (again->getChildElement (0)->getTagName(), "PARAM");
}

TEST (SavedState, badBlocksChangeNothing)
{
    auto p = makeStandaloneProcessor();
    setParameter (*p, ids::glide, 55.0f);
    auto good = saveState (*p);
    auto before = fingerprint (*p);

    // Takes the block by value, so good itself stays intact, and writes the length lowest byte
    // first. A length of -5 becomes fb ff ff ff.
    auto withLength = [] (juce::MemoryBlock b, juce::int32 length)
    {
        auto* bytes = static_cast<juce::uint8*> (b.getData());
        for (int i = 0; i < 4; ++i)
            bytes[4 + i] = (juce::uint8) (((juce::uint32) length >> (8 * i)) & 0xff);
        return b;
    };
    juce::MemoryBlock wrongMagic = good;
    static_cast<juce::uint8*> (wrongMagic.getData())[0] ^= 0xff;
    // The header alone, with no text and no final zero.
    juce::MemoryBlock shortBlock (good.getData(), 8);
    // The length field still names the full text. A length that is too large is not refused by
    // itself, as the next test shows, so here it is the XML cut off halfway that fails.
    juce::MemoryBlock truncated (good.getData(), good.getSize() / 2);
    auto otherRoot = blockFromXml ("<OTHER program=\"3\"/>");
    juce::MemoryBlock notXml;
    {
        juce::MemoryOutputStream out (notXml, false);
        out.writeInt (0x21324356);
        // 12 is the true byte count of the text, so the header is in order and the refusal has to
        // come from parsing.
        out.writeInt (12);
        out.write ("hello world!", 12);
        out.writeByte (0);
    }

    const std::pair<const char*, juce::MemoryBlock> cases[] {
        { "wrong magic", wrongMagic },
        { "eight bytes", shortBlock },
        { "truncated", truncated },
        { "zero length", withLength (good, 0) },
        { "negative length", withLength (good, -5) },
        { "other root", otherRoot },
        { "not xml", notXml },
        { "empty", juce::MemoryBlock() },
    };
    for (auto& [name, block] : cases)
    {
        // The same processor takes all the blocks in turn, so a change let through by one case
        // would also show in the cases after it.
        p->setStateInformation (block.getData(), (int) block.getSize());
        EXPECT_EQ (fingerprint (*p), before) << name;
    }
    // The size alone looks plausible here, so the pointer must be checked before a byte is read.
    p->setStateInformation (nullptr, 100);
    EXPECT_EQ (fingerprint (*p), before);
}

TEST (SavedState, lengthFieldBeyondTheBytesReadsOnlyWhatIsThere)
{
    auto p = makeStandaloneProcessor();
    setParameter (*p, ids::glide, 99.0f);
    auto block = saveState (*p);
    auto* bytes = static_cast<juce::uint8*> (block.getData());
    // A block of 1000 bytes claims 4000 bytes of text. The restore must cut the claim down to what
    // it was given.
    auto length = (juce::uint32) block.getSize() * 4;
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = (juce::uint8) ((length >> (8 * i)) & 0xff);

    auto q = makeStandaloneProcessor();
    q->setStateInformation (block.getData(), (int) block.getSize());
    // q starts fresh, so finding 99 there shows that the block was restored and not merely
    // survived.
    EXPECT_NEAR (q->apvts.getRawParameterValue (ids::glide)->load(), 99.0f, 1e-3f);
}

// A bounded, seeded mutation loop over a real saved block: whatever arrives, the
// processor must not crash, and a block that fails the checks changes nothing.
TEST (SavedState, survivesThousandsOfMutatedBlocks)
{
    auto p = makeStandaloneProcessor();
    auto seed = saveState (*p);
    // The fixed seed gives the same sequence on every run, so a failing round number can be
    // reproduced.
    std::mt19937 random (20261230);

    for (int round = 0; round < 3000; ++round)
    {
        // Each round mutates the original save, while p keeps whatever earlier accepted blocks
        // changed; that is why the fingerprint is taken anew every round.
        juce::MemoryBlock block = seed;
        auto* bytes = static_cast<juce::uint8*> (block.getData());
        auto mutations = 1 + (int) (random() % 8);
        for (int m = 0; m < mutations; ++m)
        {
            // Uses the current size, since an earlier mutation in this round may have shortened
            // the block.
            auto at = random() % block.getSize();
            switch (random() % 4)
            {
                case 0: bytes[at] = (juce::uint8) random(); break;
                case 1: bytes[at] ^= (juce::uint8) (1u << (random() % 8)); break;
                // Keeping at least one byte avoids a remainder by zero in the next pass. Resizing
                // may move the storage, so the pointer is fetched again.
                case 2: block.setSize (juce::jmax ((size_t) 1, (size_t) (random() % block.getSize())));
                        bytes = static_cast<juce::uint8*> (block.getData()); break;
                // Ten characters that matter to XML or to numbers, which reach the parser's
                // branches more often than random bytes do.
                default: bytes[at] = "<>\"&=/ 0-9"[random() % 10]; break;
            }
        }

        auto before = fingerprint (*p);
        p->setStateInformation (block.getData(), (int) block.getSize());
        // Reads and clears the flag in one step, so it tells about this round alone. When it was
        // not raised the block was refused, and the state must match the earlier fingerprint.
        auto accepted = p->skipMicApply.exchange (false);
        if (! accepted)
        {
            ASSERT_EQ (fingerprint (*p), before) << "round " << round;
        }
    }
}

// A state file someone sent may nest elements or zone lists absurdly deep; the
// parsers recurse per level, so such a block must be refused, not crash.
TEST (SavedState, absurdlyDeepNestingIsRefusedWithoutACrash)
{
    auto p = makeStandaloneProcessor();
    setParameter (*p, ids::glide, 77.0f);
    auto before = fingerprint (*p);

    // Each tag carries a '>' and the other kind of quote inside its attribute, so a depth count
    // that ended tags at the first '>' would go wrong. The program number 3 would show in the
    // fingerprint if the block were taken.
    auto block = blockOfText ("<MURMEL program=\"3\">" + juce::String::repeatedString ("<x a='>\"'>", 200000));
    p->setStateInformation (block.getData(), (int) block.getSize());
    EXPECT_EQ (fingerprint (*p), before);

    // The same depth behind a comment that seems to close every level first.
    auto hiddenCloses = "<MURMEL><!-- > " + juce::String::repeatedString ("</x>", 200000) + " -->"
                        + juce::String::repeatedString ("<x>", 200000);
    auto hidden = blockOfText (hiddenCloses);
    p->setStateInformation (hidden.getData(), (int) hidden.getSize());
    EXPECT_EQ (fingerprint (*p), before);

    // An entity reference runs on to the next ';', so the parser reads each "</x>"
    // below as part of an attribute value, where a scan of the text sees a close.
    auto swallowedCloses = "<MURMEL>" + juce::String::repeatedString ("<x a=\"&z\"></x>;\">", 200000);
    auto swallowed = blockOfText (swallowedCloses);
    p->setStateInformation (swallowed.getData(), (int) swallowed.getSize());
    EXPECT_EQ (fingerprint (*p), before);

    auto xml = juce::parseXML (xmlTextOf (saveState (*p)));
    // Here the XML is shallow and well formed, and the depth sits in the JSON text of one
    // attribute. The rest of the state is therefore restored, while the zone list ends up empty.
    xml->setAttribute ("map", juce::String::repeatedString ("[", 200000));
    auto deepMap = blockFromXml (xml->toString());
    p->setStateInformation (deepMap.getData(), (int) deepMap.getSize());
    // The reload of the zones is posted to the message thread, so the loop has to run before the
    // sampler is looked at.
    for (int i = 0; i < 20; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_TRUE (p->sampler.sharedMap->zones.empty());
    EXPECT_NEAR (p->apvts.getRawParameterValue (ids::glide)->load(), 77.0f, 1e-3f);
}

TEST (GuardedParse, xmlDepthIsCountedAsTheParserMeetsIt)
{
    struct Case { const char* text; bool parses; };
    // The limit passed below is 3, and the root counts as level one. In the last case the entity
    // expands to b, c and d inside a, which makes four levels although the body shows one.
    const Case cases[] {
        { "<a><b><c/></b></a>", true },
        { "<a><b><c><d/></c></b></a>", false },          // four levels, three allowed
        { "<a><b x='<<<<'><c/></b></a>", true },         // markup inside quotes is text
        { "<?xml version=\"1.0\"?> <a><b/><b/><b/></a>", true },
        { "<a><b/><b/><b/><b/><b/></a>", true },         // siblings are not depth
        // What the parser skips whole hides the closes inside it.
        { "<a><!-- > </x></x></x> --><b><c><d/></c></b></a>", false },
        { "<a><?note > </x></x></x> ?><b><c><d/></c></b></a>", false },
        { "<a><![CDATA[ > </x></x></x> ]]><b><c><d/></c></b></a>", false },
        { "<a><!-- a comment --><b><c/></b></a>", true },
        { "<a><b></b '><c><d><e/></d></c></a>", false }, // a close tag ends at its first '>'
        { "<!DOCTYPE a [ <!ENTITY e \"<b><c><d/></c></b>\"> ]><a>&e;</a>", false },
    };
    for (auto& c : cases)
        EXPECT_EQ (parseGuardedXml (c.text, 3) != nullptr, c.parses) << c.text;
}

TEST (GuardedParse, textEndingInsideAMultiByteCharacterIsReadSafely)
{
    // Lead bytes promising more bytes than the text has, right before its end.
    for (auto tail : { "\xe0", "\xf0\x9f", "\xff", "\xc3" })
    {
        auto bytes = juce::String ("<MURMEL a=\"1\"/>") + "";
        // The raw bytes carry no terminating zero, so the broken character really is the last
        // thing in the buffer.
        juce::MemoryBlock raw (bytes.toRawUTF8(), bytes.getNumBytesAsUTF8());
        raw.append (tail, std::strlen (tail));
        auto text = juce::String::fromUTF8 (static_cast<const char*> (raw.getData()), (int) raw.getSize());
        // The results are dropped because either answer will do; what counts is how far the
        // parsers read.
        parseGuardedXml (text, 8);
        parseGuardedJson (text, 8);
        SUCCEED(); // the sanitizer build reports any read past the end
    }
}
