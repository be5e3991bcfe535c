// Opening instrument packs someone else made: what a pack may change, and what a
// hostile one must not reach.
#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"
#include "params/ParameterIds.h"
#include "processor/state/PackReader.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace murmel;

namespace
{
// Mono sine with a peak of 0.3 and a phase step of 0.05 radians per frame. At 48 kHz that is about
// 382 Hz, and the 4800 frames used in SetUp last 0.1 s.
juce::AudioBuffer<float> tone (int frames)
{
    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.3f * std::sin (0.05f * (float) i));
    return buffer;
}

// getValue() gives the normalised 0..1 form; convertFrom0to1 turns it back into the parameter's
// own units, so tests can compare with figures such as 2500. The id must exist, because
// getParameter returns null for an unknown one.
float plainValue (Processor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Reads the requested zones, not the installed map, so it can be called straight after openPack
// without waiting for loads. The folder part of each path is lost here.
juce::StringArray zoneFileNames (Processor& p)
{
    juce::StringArray names;
    for (const auto& z : p.requestedZones)
        names.add (juce::File (z.file).getFileName());
    return names;
}

/** A pack exported by the app from two real samples ("Kit.murmel"), and a second
    processor, set apart from the pack's values, that opens it. */
class OpenPack : public ::testing::Test
{
protected:
    // The maker must have its zones loaded and its parameters and order set before the export,
    // since the pack records them at that moment. A failed ASSERT in here keeps the test body from
    // running.
    void SetUp() override
    {
        auto maker = test::makeStandaloneProcessor();
        for (auto* name : { "a.wav", "b.wav" })
            ASSERT_TRUE (maker->writeWav (temp / name, tone (4800), 48000.0).wasOk());
        // The source recording lies beside Kit.murmel, not in it. It is a real, readable WAV, so a
        // zone that points to it can only be dropped for where it lies, not for being missing.
        outside = temp / "a.wav";

        SampleZone a, b;
        a.file = (temp / "a.wav").getFullPathName();
        a.root = 48;
        b.file = (temp / "b.wav").getFullPathName();
        b.root = 72;
        b.gain = -6.0f;
        maker->setZones ({ a, b });
        // Loads finish through the message loop; the export needs the decoded samples.
        waitForLoads (*maker);
        test::setParameter (*maker, ids::smpCut, 2500.0f);
        test::setParameter (*maker, ids::gate, -30.0f);
        maker->rack.setOrder ("3,2,1,0,4,5,6,7,8,9");
        ASSERT_TRUE (maker->exportPack (temp.dir, "Kit").wasOk());
        pack = temp / "Kit.murmel";

        target = test::makeStandaloneProcessor();
        // Differs from the maker's -30, so a gate value taken over from the pack would show.
        test::setParameter (*target, ids::gate, -45.0f);
        // Taken after the last change to the target, as this is the state a refused pack is
        // compared with.
        original = test::saveState (*target);
    }

    // Runs the message loop for up to 500 turns of 10 ms, about five seconds, until no load is
    // pending. The closing ASSERT turns a timeout into a failure, but it returns only from this
    // helper: a calling test body carries on.
    static void waitForLoads (Processor& p)
    {
        for (int i = 0; i < 500 && p.pendingLoads.load() > 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        ASSERT_EQ (p.pendingLoads.load(), 0);
    }

    // Parses the file anew on each call, so edits made by earlier helpers are seen.
    juce::var packJson() const { return juce::JSON::parse (pack.getChildFile ("pack.json")); }

    void writePackJson (const juce::var& json) const
    {
        ASSERT_TRUE (pack.getChildFile ("pack.json").replaceWithText (juce::JSON::toString (json)));
    }

    // Replaces one top-level key and writes the rest back as it was. The var shares its object by
    // reference, so setting the property through the pointer changes json itself.
    void setKey (const char* key, const juce::var& value) const
    {
        auto json = packJson();
        json.getDynamicObject()->setProperty (key, value);
        writePackJson (json);
    }

    // Changes only the "file" of the first zones, by index; root, gain and the rest stay as
    // exported. The list must not be longer than the pack's zone array, which has two entries
    // after SetUp.
    void setZoneFiles (const juce::StringArray& files) const
    {
        auto json = packJson();
        auto* zones = json["zones"].getArray();
        for (int i = 0; i < files.size(); ++i)
            zones->getReference (i).getDynamicObject()->setProperty ("file", files[i]);
        writePackJson (json);
    }

    // Opens the pack as it now lies on disk and expects a refusal that leaves the saved state byte
    // for byte equal to the one from SetUp. Because nothing may change, one test can call this
    // many times in a row.
    void expectNotAPack()
    {
        const auto result = target->openPack (pack);
        EXPECT_EQ (result.getErrorMessage(), "That folder isn't a Murmel pack.");
        EXPECT_EQ (test::saveState (*target), original) << "a refused pack changes nothing";
        EXPECT_EQ (target->pendingLoads.load(), 0) << "and loads nothing";
    }

    // Declared first and so destroyed last: the target is gone before the folder object is.
    test::TempFolder temp;
    juce::File pack, outside;
    std::unique_ptr<Processor> target;
    juce::MemoryBlock original;
};
} // namespace

TEST_F (OpenPack, bringsBackZonesParametersOrderBoardAndName)
{
    // The maker exports an untouched board of 12 items, the same count the target starts with.
    // Only from an empty board does finding 12 afterwards prove that they came from the pack.
    target->board().removeAllChildren (nullptr);
    ASSERT_TRUE (target->openPack (pack).wasOk());
    waitForLoads (*target);

    // The shared map holds the new zones only once loading is done, hence the wait before it.
    const auto& zones = target->sampler.sharedMap->zones;
    ASSERT_EQ (zones.size(), 2u);
    // The pack stores a path relative to itself; the opened zone carries the full path of the copy
    // in the pack, not that of the maker's source file.
    EXPECT_EQ (zones[0].zone.file, pack.getChildFile ("samples/a.wav").getFullPathName());
    EXPECT_EQ (zones[0].zone.root, 48);
    EXPECT_EQ (zones[1].zone.root, 72);
    EXPECT_EQ (zones[1].zone.gain, -6.0f);
    EXPECT_NE (zones[1].buffer, nullptr);
    // The value passes through the normalised float form, so it may come back slightly off.
    EXPECT_NEAR (plainValue (*target, ids::smpCut), 2500.0f, 1.0f);
    EXPECT_EQ (target->rack.getOrder(), "3,2,1,0,4,5,6,7,8,9");
    EXPECT_EQ (target->board().getNumChildren(), 12) << "the exported board replaces the emptied one";
    EXPECT_EQ (target->lastPackName, "Kit");
}

TEST_F (OpenPack, neverTakesTheMicrophoneOrComputerSettingsFromAPack)
{
    auto json = packJson();
    auto* params = json["params"].getDynamicObject();
    params->setProperty (ids::mic, 2);
    params->setProperty (ids::input, 1);
    params->setProperty (ids::gate, -10.0);
    params->setProperty (ids::hp, 200.0);
    params->setProperty (ids::port, 0);
    // The counter-check: without an accepted parameter, a reader that ignored "params" altogether
    // would pass this test too.
    params->setProperty (ids::smpRes, 3.0);
    writePackJson (json);

    // Keyed by pointer, not by text. That is enough here, as the map is filled once and then only
    // walked.
    std::map<const char*, float> before;
    for (auto* id : { ids::mic, ids::input, ids::gate, ids::hp, ids::port })
        before[id] = plainValue (*target, id);

    ASSERT_TRUE (target->openPack (pack).wasOk());
    for (auto [id, value] : before)
        EXPECT_EQ (plainValue (*target, id), value) << id;
    EXPECT_NEAR (plainValue (*target, ids::smpRes), 3.0f, 0.01f) << "instrument parameters are taken";
}

TEST_F (OpenPack, valuesOfTheWrongKindOrSizeLandInsideTheParameterRanges)
{
    auto json = packJson();
    auto* params = json["params"].getDynamicObject();
    // Far beyond the largest float, about 3.4e38, so the value has to be limited before or while
    // it is narrowed.
    params->setProperty (ids::smpCut, 1.0e300);
    params->setProperty (ids::smpVol, "loud");
    params->setProperty (ids::lfoShape, -7);
    // An unknown id must not make the whole pack fail: openPack still has to succeed below.
    params->setProperty ("noSuchParameter", 5);
    writePackJson (json);

    ASSERT_TRUE (target->openPack (pack).wasOk());
    for (auto* id : { ids::smpCut, ids::smpVol, ids::lfoShape })
    {
        auto* parameter = target->apvts.getParameter (id);
        // The two comparisons also catch NaN, which fails both of them.
        EXPECT_GE (parameter->getValue(), 0.0f) << id;
        EXPECT_LE (parameter->getValue(), 1.0f) << id;
    }
}

TEST_F (OpenPack, keepsOnlyZonesWhoseFilesLieInsideThePackWithLinksFollowed)
{
    // The link's own path lies inside samples, so comparing path text would accept it; only
    // following it leads to the WAV outside.
    ASSERT_EQ (::symlink (outside.getFullPathName().toRawUTF8(),
                          pack.getChildFile ("samples/link-out.wav").getFullPathName().toRawUTF8()), 0);
    // A relative link target is resolved from the link's folder, so this one ends at
    // samples/a.wav, inside the pack.
    ASSERT_EQ (::symlink ("a.wav", pack.getChildFile ("samples/link-in.wav").getFullPathName().toRawUTF8()), 0);

    struct Case
    {
        const char* file;
        bool kept;
    };
    const std::vector<Case> cases {
        { "samples/a.wav", true },
        { "samples/link-in.wav", true },
        { "samples/link-out.wav", false },
        { "../a.wav", false },
        { "samples/../../a.wav", false },
        { "~/a.wav", false },
        { "", false },  // the pack folder itself
        { "samples/missing.wav", true }, // inside, only silent
    };
    // The second zone is good in every round, so two zones mean the first was kept and one means
    // it alone was dropped. "../a.wav", for example, resolves to the WAV beside the pack and
    // leaves just b.wav.
    for (const auto& c : cases)
    {
        setZoneFiles ({ c.file, "samples/b.wav" });
        ASSERT_TRUE (target->openPack (pack).wasOk()) << c.file;
        EXPECT_EQ (target->requestedZones.size(), c.kept ? 2u : 1u) << c.file;
        EXPECT_TRUE (zoneFileNames (*target).contains ("b.wav")) << c.file;
    }

    // An absolute path out of the pack is dropped like a relative one.
    setZoneFiles ({ outside.getFullPathName(), "samples/b.wav" });
    ASSERT_TRUE (target->openPack (pack).wasOk());
    EXPECT_EQ (zoneFileNames (*target), juce::StringArray ("b.wav"));
}

TEST_F (OpenPack, aSamplesFolderLinkedOutOfThePackGivesNoZones)
{
    // The zone paths in pack.json stay as they were and still lead to existing files, but through
    // a linked parent folder. Checking only whether the last path part is a link would miss this.
    const auto samples = pack.getChildFile ("samples");
    ASSERT_TRUE (samples.moveFileTo (temp / "elsewhere"));
    ASSERT_EQ (::symlink ((temp / "elsewhere").getFullPathName().toRawUTF8(), samples.getFullPathName().toRawUTF8()), 0);

    ASSERT_TRUE (target->openPack (pack).wasOk());
    EXPECT_TRUE (target->requestedZones.empty());
    EXPECT_EQ (target->lastPackName, "Kit") << "the rest of the pack is still opened";
}

TEST_F (OpenPack, aPackFileThatIsNoBoundedRegularFileIsNoPack)
{
    const auto file = pack.getChildFile ("pack.json");
    const auto path = file.getFullPathName();

    // Traces in one scope pile up, so a failure further down prints the earlier labels as well;
    // the latest label names the case.
    SCOPED_TRACE ("a FIFO, which would block a reader forever");
    file.deleteFile();
    ASSERT_EQ (::mkfifo (path.toRawUTF8(), 0600), 0);
    expectNotAPack();

    SCOPED_TRACE ("a link to a device");
    file.deleteFile();
    // /dev/zero never reaches an end, so reading until end of file would not stop.
    ASSERT_EQ (::symlink ("/dev/zero", path.toRawUTF8()), 0);
    expectNotAPack();

    SCOPED_TRACE ("a folder");
    file.deleteFile();
    ASSERT_TRUE (file.createDirectory().wasOk());
    expectNotAPack();
    // Leaves nothing at the path, which sets up the missing-file case.
    file.deleteRecursively();

    SCOPED_TRACE ("missing");
    expectNotAPack();

    SCOPED_TRACE ("bytes that end inside a multi-byte character");
    // 0xC3 opens a two-byte UTF-8 character whose second byte is absent. The length below leaves
    // out the literal's closing zero, so 0xC3 really is the last byte on disk.
    const char cut[] = "{\"format\": \"murmel-pack\", \"name\": \"\xc3";
    ASSERT_TRUE (file.replaceWithData (cut, sizeof (cut) - 1));
    expectNotAPack();
}

TEST_F (OpenPack, textThatIsNoPackChangesNothing)
{
    // A valid text to vary. Trailing spaces are legal in JSON, so the padded case can be refused
    // for its size alone; the changed format word leaves everything else valid.
    const auto good = pack.getChildFile ("pack.json").loadFileAsString();
    const std::vector<std::pair<const char*, juce::String>> cases {
        { "padded past 16 MiB", good + juce::String::repeatedString (" ", (int) maxPackFileBytes) },
        { "nested a hundred thousand deep", juce::String::repeatedString ("[", 100000) },
        { "format of another kind", good.replace ("murmel-pack", "murmel-kit") },
        { "format as a number", "{\"format\": 1}" },
        { "an array", "[\"murmel-pack\"]" },
        { "not JSON", "format: murmel-pack" },
        { "cut short", good.substring (0, good.length() / 2) },
        { "empty", "" },
    };
    for (const auto& [what, text] : cases)
    {
        SCOPED_TRACE (what);
        ASSERT_TRUE (pack.getChildFile ("pack.json").replaceWithText (text));
        expectNotAPack();
    }
}

TEST_F (OpenPack, aBoardIsTakenOnlyWhenItIsABoardAndAlwaysStoredAsOne)
{
    const auto boardXml = [] (const juce::String& tag, const juce::String& inner)
    {
        return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><" + tag + ">" + inner + "</" + tag + ">";
    };
    // One complete item, so the boards below have 1 or 2 children and can't be mistaken for the
    // default 12.
    const juce::String item = "<ITEM type=\"knob\" param=\"smpCut\" x=\"5\" y=\"6\" w=\"110\" h=\"130\" colour=\"ffa9b4ff\"/>";

    struct Case
    {
        const char* what;
        juce::String board;
        int itemsAfter; // 12 is the untouched default board
    };
    // The document type case wraps the same good board as the first one: 12 instead of 1 shows
    // that the declaration alone gets the board turned down.
    const std::vector<Case> cases {
        { "a board", boardXml ("BOARD", item), 1 },
        { "a board in lower case", boardXml ("board", item + item), 2 },
        { "another root", boardXml ("PANEL", item), 12 },
        { "a document type", "<!DOCTYPE BOARD [<!ENTITY x \"y\">]>" + boardXml ("BOARD", item), 12 },
        { "nested ten thousand deep", boardXml ("BOARD", juce::String::repeatedString ("<ITEM>", 10000)), 12 },
        { "no XML", "knob smpCut", 12 },
        { "empty", "", 12 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Without the reset, the 1 or 2 items of an accepted board would still be there in the
        // later rounds that expect 12.
        target->resetBoard();
        setKey ("board", c.board);
        ASSERT_TRUE (target->openPack (pack).wasOk());
        const auto board = target->board();
        ASSERT_TRUE (board.isValid());
        // Holds for the lower-case root too: it is accepted, but stored under the upper-case type.
        EXPECT_EQ (board.getType().toString(), "BOARD");
        EXPECT_EQ (board.getNumChildren(), c.itemsAfter);
        // Compares without case, so a "board" child added next to the "BOARD" one would be counted
        // as a second.
        int boards = 0;
        for (const auto& child : target->apvts.state)
            boards += child.getType().toString().equalsIgnoreCase ("BOARD") ? 1 : 0;
        EXPECT_EQ (boards, 1) << "one board, never a second one";
        EXPECT_EQ (target->lastPackName, "Kit") << "the rest of the pack is opened";
    }
}

TEST_F (OpenPack, missingKeysLeaveTheBoardAndClearTheNameAndTheZones)
{
    auto json = packJson();
    for (auto* key : { "board", "name", "zones", "params", "fxOrder" })
        json.getDynamicObject()->removeProperty (key);
    writePackJson (json);
    // Name and order get values of their own first, so that clearing them can be told from leaving
    // them alone.
    target->lastPackName = "Before";
    target->rack.setOrder ("9,8,7,6,5,4,3,2,1,0");
    // The XML text covers the items and their properties, where a child count would miss a changed
    // one.
    const auto boardBefore = target->board().toXmlString();

    ASSERT_TRUE (target->openPack (pack).wasOk());
    EXPECT_EQ (target->lastPackName, "");
    EXPECT_EQ (target->board().toXmlString(), boardBefore);
    EXPECT_TRUE (target->requestedZones.empty());
    EXPECT_NE (target->rack.getOrder(), "9,8,7,6,5,4,3,2,1,0") << "an absent order is the empty text, the default";
}
