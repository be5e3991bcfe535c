/*
 * Exports instrument packs into a new folder below HOME and checks what lands on disk: the sample
 * copies, pack.json, and the error message when an export fails. Tests fill the fixture's sample
 * map, mostly through addSample, call exportAs, then read the folder back with readPack, keysOf
 * and fileNamesIn. The map, board and target folder last for a whole test, so a second exportAs
 * meets the first one's files. Several tests rely on that, and a test with unrelated cases has to
 * empty the map between them.
 */
#include "common/ProcessorFixture.h"
#include "params/ParameterIds.h"
#include "sound/files/InstrumentPack.h"
#include "sound/files/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace murmel;

namespace
{
// Mono, with the frequency in radians per sample. Two tones of equal length but different
// frequency give WAV files of the same size with different bytes, which the name clash test needs.
juce::AudioBuffer<float> tone (int frames, float frequency)
{
    juce::AudioBuffer<float> buffer (1, frames);
    for (int i = 0; i < frames; ++i)
        buffer.setSample (0, i, 0.5f * std::sin (frequency * (float) i));
    return buffer;
}

class PackExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // HOME is a fresh folder for each test process, so parallel runs never meet.
        root = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("murmel-pack", "");
        root.createDirectory();
        sources = root.getChildFile ("sources");
        // Neither this folder nor sources is created here: exportPack and writeWav have to make
        // the folders they write into.
        target = root.getChildFile ("out");
        processor = test::makeStandaloneProcessor();
    }
    void TearDown() override { root.deleteRecursively(); }

    // A zone whose audio "decoded": a real WAV file and a buffer standing for it.
    void addSample (const juce::String& relativePath, int frames, float frequency, int root_ = 60)
    {
        const auto file = sources.getChildFile (relativePath);
        // ASSERT_TRUE returns from the function it stands in, so this helper has to return void.
        ASSERT_TRUE (writeWav (file, tone (frames, frequency), 44100.0).wasOk());
        LoadedZone loaded;
        loaded.zone.file = file.getFullPathName();
        loaded.zone.root = root_;
        // A zone with a null buffer counts as not decoded, and its export is refused. The copy in
        // the pack is compared with the file, not with this buffer.
        loaded.buffer = std::make_shared<juce::AudioBuffer<float>> (tone (frames, frequency));
        map.zones.push_back (loaded);
    }

    // packName receives the name the export really used, which can differ from the one passed in.
    juce::Result exportAs (const juce::String& name)
    {
        const PackContents contents { map, "9,0,1,2,3,4,5,6,7,8", processor->getParameters(), board };
        return exportPack (target, name, contents, packName);
    }

    // Takes the cleaned name, the one the folder carries. A missing or unparsable file gives a
    // void var, whose properties are void too.
    juce::var readPack (const juce::String& name)
    {
        return juce::JSON::parse (target.getChildFile (name + ".murmel/pack.json"));
    }

    juce::File root, sources, target;
    std::unique_ptr<Processor> processor;
    SampleMap map;
    // Invalid until a test assigns a tree; exported like that, the pack has no "board" key.
    juce::ValueTree board;
    juce::String packName;
};

// Keys come in the order they stand in the file, since JUCE keeps properties as they were
// inserted; tests compare that order. Anything but an object gives an empty list.
juce::StringArray keysOf (const juce::var& object)
{
    juce::StringArray keys;
    if (auto* o = object.getDynamicObject())
        for (const auto& p : o->getProperties())
            keys.add (p.name.toString());
    return keys;
}

// Folders are listed too, so a stray one shows up. Sorting makes the result independent of the
// order the disk returns; a folder that doesn't exist gives an empty list.
juce::StringArray fileNamesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*"))
        names.add (f.getFileName());
    names.sort (false);
    return names;
}
} // namespace

TEST_F (PackExport, WritesFolderSamplesAndPackJsonInKeyOrder)
{
    addSample ("Piano C3.wav", 1000, 0.05f, 48);
    // The subfolder is dropped in the pack: deep/Pad.wav becomes samples/Pad.wav.
    addSample ("deep/Pad.wav", 2000, 0.01f);
    board = juce::ValueTree ("BOARD");
    board.setProperty ("cols", 4, nullptr);

    ASSERT_TRUE (exportAs ("My Keys").wasOk());
    EXPECT_EQ (packName, "My Keys");

    const auto packFolder = target.getChildFile ("My Keys.murmel");
    EXPECT_EQ (fileNamesIn (packFolder.getChildFile ("samples")), juce::StringArray ("Pad.wav", "Piano C3.wav"));
    EXPECT_TRUE (packFolder.getChildFile ("samples/Piano C3.wav")
                     .hasIdenticalContentTo (sources.getChildFile ("Piano C3.wav")));

    const auto text = packFolder.getChildFile ("pack.json").loadFileAsString();
    EXPECT_TRUE (text.contains ("\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')); // every line ends in CR LF

    const auto pack = juce::JSON::parse (text);
    EXPECT_EQ (keysOf (pack), juce::StringArray ("format", "version", "name", "zones", "fxOrder", "params", "board"));
    EXPECT_EQ (pack["format"].toString(), "murmel-pack");
    EXPECT_EQ ((int) pack["version"], 1);
    EXPECT_EQ (pack["name"].toString(), "My Keys");
    EXPECT_EQ (pack["fxOrder"].toString(), "9,0,1,2,3,4,5,6,7,8");
    ASSERT_EQ (pack["zones"].size(), 2);
    // Zones keep the order of the map, so Piano comes before Pad here although the sorted folder
    // listing has them the other way round.
    EXPECT_EQ (pack["zones"][0]["file"].toString(), "samples/Piano C3.wav");
    EXPECT_EQ ((int) pack["zones"][0]["root"], 48);
    EXPECT_EQ (pack["zones"][1]["file"].toString(), "samples/Pad.wav");
    EXPECT_TRUE (pack["board"].toString().startsWith ("<?xml"));
    // The board travels as an XML document inside a JSON string. XML attributes carry no type, so
    // the number 4 is compared as text.
    EXPECT_EQ (juce::ValueTree::fromXml (pack["board"].toString()).getProperty ("cols").toString(), "4");
}

TEST_F (PackExport, ParamsLeaveOutTheDeviceBoundOnes)
{
    // Both values lie above 1, so the checks below show that the pack stores plain values, not
    // ones normalised to 0..1.
    test::setParameter (*processor, ids::fxGain, 4.5f);
    test::setParameter (*processor, ids::chord, 7.0f);
    ASSERT_TRUE (exportAs ("Params").wasOk());
    const auto params = readPack ("Params")["params"];
    const auto keys = keysOf (params);

    // Adding a parameter that is exported, or leaving another one out, changes this count, so it
    // has to be updated along with the parameter list.
    EXPECT_EQ (keys.size(), 82);
    for (auto* id : { ids::mic, ids::input, ids::gate, ids::hp, ids::port })
        EXPECT_FALSE (keys.contains (id)) << id;
    // Parameter order is kept.
    EXPECT_LT (keys.indexOf (ids::fxOn (0)), keys.indexOf (ids::tapeLofi));
    EXPECT_NEAR ((double) params["fxGain"], 4.5, 1e-4);
    EXPECT_EQ ((int) params["chord"], 7);
    EXPECT_FALSE (readPack ("Params").hasProperty ("board")); // no board, no key
}

TEST_F (PackExport, EmptySamplerGivesEmptyZonesAndSamples)
{
    ASSERT_TRUE (exportAs ("Nothing").wasOk());
    EXPECT_EQ (readPack ("Nothing")["zones"].size(), 0);
    // size() is also 0 for a var that is no array, so only this line tells an empty list from a
    // missing key.
    EXPECT_TRUE (readPack ("Nothing")["zones"].isArray());
    EXPECT_TRUE (fileNamesIn (target.getChildFile ("Nothing.murmel/samples")).isEmpty());
}

TEST_F (PackExport, NamesAreCleanedAndCannotLeaveTheFolder)
{
    // An empty folder means the name must be refused. In the last case 59 letters plus " tail"
    // make 64 characters; the cut at 60 leaves the blank at the end, and it stays.
    struct Case { juce::String typed; juce::String folder; };
    const Case cases[] {
        { "  Choir  ", "Choir.murmel" },
        { juce::String::repeatedString ("a", 80), juce::String::repeatedString ("a", 60) + ".murmel" },
        { "../escape", "escape.murmel" },
        { "..", "" },
        { "a/b\\c", "abc.murmel" },
        // Blanks are trimmed before the illegal characters go and the name is cut,
        // not after: what remains is kept as it stands.
        { "Choir ?", "Choir .murmel" },
        { juce::String::repeatedString ("a", 59) + " tail", juce::String::repeatedString ("a", 59) + " .murmel" },
    };
    for (const auto& c : cases)
    {
        const auto result = exportAs (c.typed);
        if (c.folder.isEmpty())
        {
            EXPECT_EQ (result.getErrorMessage(), "Give the instrument a name first.") << c.typed;
            continue;
        }
        ASSERT_TRUE (result.wasOk()) << c.typed;
        EXPECT_TRUE (target.getChildFile (c.folder).isDirectory()) << c.typed;
        EXPECT_EQ (target.getChildFile (c.folder).getParentDirectory(), target);
    }
    // root is the parent of target, so this is where "../escape" would have landed if taken as a
    // path.
    EXPECT_FALSE (root.getChildFile ("escape.murmel").exists());
}

TEST_F (PackExport, ErrorTexts)
{
    // arrange runs just before the export, on an empty map, and sets up the one obstacle the
    // message should name.
    struct Case { const char* name; std::function<void()> arrange; const char* message; };
    const Case cases[] {
        { "   ", [] {}, "Give the instrument a name first." },
        { "\"*?<>|", [] {}, "Give the instrument a name first." },
        { "Blocked", [this] { target.createDirectory(); target.getChildFile ("Blocked.murmel").replaceWithText ("x"); },
          "Couldn't create Blocked.murmel there." },
        { "Gone", [this] { addSample ("gone.wav", 100, 0.1f); sources.getChildFile ("gone.wav").deleteFile(); },
          "A sample is missing: gone.wav" },
        { "Folder", [this] { LoadedZone z; z.zone.file = sources.getFullPathName(); sources.createDirectory();
                             // The buffer makes the zone pass as decoded, so it is the path being
                             // a folder that gets it refused.
                             z.buffer = std::make_shared<juce::AudioBuffer<float>> (1, 1); map.zones.push_back (z); },
          "A sample is missing: sources" },
        { "Slash", [this] { LoadedZone z; z.zone.file = sources.getFullPathName() + "/"; sources.createDirectory();
                            // The trailing slash must not leave the message without a name: it
                            // still says "sources".
                            z.buffer = std::make_shared<juce::AudioBuffer<float>> (1, 1); map.zones.push_back (z); },
          "A sample is missing: sources" },
        { "Empty path", [this] { map.zones.push_back ({}); }, "A sample is missing: " },
        { "Relative", [this] { LoadedZone z; z.zone.file = "samples/lost.wav"; map.zones.push_back (z); },
          "A sample is missing: lost.wav" },
        { "JsonBlocked", [this] { const auto blocker = target.getChildFile ("JsonBlocked.murmel/pack.json");
                                  blocker.createDirectory();
                                  // The file inside keeps the blocking folder from being removed
                                  // the way an empty one could be.
                                  blocker.getChildFile ("inside").replaceWithText ("x"); },
          "Couldn't write pack.json" },
    };
    for (const auto& c : cases)
    {
        // Zones are handled in map order and the first bad one ends the export. Without this, the
        // zone from "Gone" would still answer for "Folder" with gone.wav.
        map.zones.clear();
        c.arrange();
        EXPECT_EQ (exportAs (c.name).getErrorMessage(), juce::String (c.message)) << c.name;
    }
}

// A zone whose file did not decode as audio (a state file can name any file)
// must not get that file copied into a pack meant for sharing.
TEST_F (PackExport, FilesThatAreNotAudioAreNeverCopied)
{
    const auto secret = sources.getChildFile ("id_rsa");
    sources.createDirectory();
    secret.replaceWithText ("PRIVATE KEY");
    LoadedZone zone;
    zone.zone.file = secret.getFullPathName(); // no buffer: the loader could not read it
    map.zones.push_back (zone);

    // The file exists, yet the message is the same as for one that is gone.
    EXPECT_EQ (exportAs ("Shared").getErrorMessage(), "A sample is missing: id_rsa");
    EXPECT_FALSE (target.getChildFile ("Shared.murmel/samples/id_rsa").exists());
    EXPECT_FALSE (target.getChildFile ("Shared.murmel/pack.json").exists());
}

TEST_F (PackExport, MissingSampleStopsBeforePackJson)
{
    addSample ("one.wav", 100, 0.1f);
    addSample ("two.wav", 100, 0.2f);
    // The zone keeps its buffer, so only the missing file can stop the export, after one.wav has
    // been copied.
    sources.getChildFile ("two.wav").deleteFile();
    EXPECT_EQ (exportAs ("Half").getErrorMessage(), "A sample is missing: two.wav");
    EXPECT_TRUE (target.getChildFile ("Half.murmel/samples/one.wav").existsAsFile()); // copies so far stay
    EXPECT_FALSE (target.getChildFile ("Half.murmel/pack.json").exists());
}

// Same name and the same size but other sound: two samples, two copies.
TEST_F (PackExport, EqualSizedSamplesWithTheSameNameStayApart)
{
    addSample ("a/hit.wav", 500, 0.1f);
    addSample ("b/hit.wav", 500, 0.3f);
    addSample ("c/hit.wav", 900, 0.3f);
    // With different sizes the first two files could be told apart without looking at their bytes,
    // and the test would prove less.
    ASSERT_EQ (sources.getChildFile ("a/hit.wav").getSize(), sources.getChildFile ("b/hit.wav").getSize());

    for (int round = 0; round < 2; ++round) // exporting again must add nothing
    {
        ASSERT_TRUE (exportAs ("Kit").wasOk());
        const auto samples = target.getChildFile ("Kit.murmel/samples");
        // "(" sorts before ".", so the numbered names come ahead of hit.wav. In the second round
        // each zone must find its own earlier copy again, or hit(4).wav would appear.
        EXPECT_EQ (fileNamesIn (samples), juce::StringArray ("hit(2).wav", "hit(3).wav", "hit.wav")) << round;
        const auto zones = readPack ("Kit")["zones"];
        const char* expected[] { "samples/hit.wav", "samples/hit(2).wav", "samples/hit(3).wav" };
        const char* from[] { "a/hit.wav", "b/hit.wav", "c/hit.wav" };
        for (int i = 0; i < 3; ++i)
        {
            EXPECT_EQ (zones[i]["file"].toString(), expected[i]) << round;
            EXPECT_TRUE (target.getChildFile ("Kit.murmel").getChildFile (expected[i])
                             .hasIdenticalContentTo (sources.getChildFile (from[i])));
        }
    }
}

TEST_F (PackExport, ReexportCopiesNothingAndRewritesPackJson)
{
    addSample ("keep.wav", 3000, 0.02f);
    ASSERT_TRUE (exportAs ("Again").wasOk());
    const auto copy = target.getChildFile ("Again.murmel/samples/keep.wav");
    const auto json = target.getChildFile ("Again.murmel/pack.json");
    // Months count from 0, so this is a day in January. A time far in the past makes any rewrite
    // visible without waiting for the clock to move on.
    const juce::Time old (2001, 0, 1, 0, 0);
    copy.setLastModificationTime (old);
    json.setLastModificationTime (old);

    ASSERT_TRUE (exportAs ("Again").wasOk());
    EXPECT_EQ (copy.getLastModificationTime(), old);
    EXPECT_NE (json.getLastModificationTime(), old);
}

// A pack opened from its own folder names files inside it; exporting it to the
// same place keeps those files where they are.
TEST_F (PackExport, SamplesAlreadyInThePackStay)
{
    addSample ("x.wav", 400, 0.1f);
    ASSERT_TRUE (exportAs ("Self").wasOk());
    // Source and destination are now the same file. Were it treated as a clash, x(2).wav would
    // appear beside it.
    map.zones[0].zone.file = target.getChildFile ("Self.murmel/samples/x.wav").getFullPathName();
    ASSERT_TRUE (exportAs ("Self").wasOk());
    EXPECT_EQ (fileNamesIn (target.getChildFile ("Self.murmel/samples")), juce::StringArray ("x.wav"));
}
