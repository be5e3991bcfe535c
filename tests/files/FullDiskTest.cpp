// Writes that run out of room on a disk of their own, the way they do on a full disk:
// the system takes what still fits and refuses the rest, and the framework's streams
// do not tell. Each write must fail with its message and leave the old file as it was.

#include "common/ProcessorFixture.h"
#include "common/SmallDisk.h"
#include "processor/state/MurmelFolder.h"
#include "sound/files/InstrumentPack.h"
#include "sound/files/WavWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace murmel;

namespace
{
constexpr juce::int64 page = 4096;

juce::int64 pagesFor (juce::int64 bytes)
{
    return (bytes + page - 1) / page * page;
}

juce::AudioBuffer<float> tone (int channels, int frames, float frequency = 0.01f)
{
    juce::AudioBuffer<float> buffer (channels, frames);
    for (int c = 0; c < channels; ++c)
        for (int i = 0; i < frames; ++i)
            buffer.setSample (c, i, 0.5f * std::sin (frequency * (float) (i + 100 * c)));
    return buffer;
}

/** A file's bytes, empty for no file. */
std::string bytesOf (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    return bytes.isEmpty() ? std::string() : std::string (static_cast<const char*> (bytes.getData()), bytes.getSize());
}

/** Byte for byte, without printing whole files when they differ. */
::testing::AssertionResult sameBytes (const std::string& actual, const std::string& expected)
{
    if (actual == expected)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << actual.size() << " bytes where " << expected.size() << " were expected, or other bytes";
}

/** Every name in folder, hidden ones too, so a temporary file left behind shows. */
juce::StringArray namesIn (const juce::File& folder)
{
    juce::StringArray names;
    for (const auto& f : folder.findChildFiles (juce::File::findFilesAndDirectories, false, "*",
                                                juce::File::FollowSymlinks::no))
        if (f.getFileName() != ".filling")
            names.add (f.getFileName());
    names.sort (false);
    return names;
}

class FullDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (disk.mounted) << disk.error;
        // HOME is a fresh folder for each test process; sources live off the small disk.
        home = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("murmel-full", "");
        ASSERT_TRUE (home.createDirectory());
    }
    void TearDown() override { home.deleteRecursively(); }

    test::SmallDisk disk { 2 * 1024 * 1024 };
    juce::File home;
};
} // namespace

// One second of stereo needs 71 pages; with one page fewer the file cannot be whole.
TEST_F (FullDisk, WavThatDoesNotFitFailsAndKeepsTheOldFile)
{
    const auto second = tone (2, 48000);
    const auto reference = home.getChildFile ("reference.wav");
    ASSERT_TRUE (writeWav (reference, second, 48000.0).wasOk());
    const auto needed = pagesFor (reference.getSize());

    struct Case { const char* what; bool oldFile; juce::int64 room; bool fits; };
    const Case cases[] { { "a new file, one page too few", false, needed - page, false },
                         { "over an old file, one page too few", true, needed - page, false },
                         { "over an old file, just enough", true, needed, true } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        disk.emptyFilling();
        const auto file = disk / "take.wav";
        file.deleteFile();
        if (c.oldFile)
        {
            ASSERT_TRUE (writeWav (file, tone (1, 3000, 0.2f), 44100.0).wasOk());
        }
        const auto before = bytesOf (file);
        ASSERT_TRUE (disk.leaveFree (c.room));

        const auto result = writeWav (file, second, 48000.0);
        disk.emptyFilling();
        if (c.fits)
        {
            EXPECT_TRUE (result.wasOk());
            EXPECT_TRUE (sameBytes (bytesOf (file), bytesOf (reference)));
        }
        else
        {
            EXPECT_EQ (result.getErrorMessage(), juce::String ("Couldn't write take.wav"));
            EXPECT_EQ (file.existsAsFile(), c.oldFile);
            EXPECT_TRUE (sameBytes (bytesOf (file), before)) << "the old file stays byte for byte";
        }
        EXPECT_EQ (namesIn (disk.dir).joinIntoString (" "), juce::String (c.oldFile || c.fits ? "take.wav" : ""))
            << "no temporary file is left";
    }
}

namespace
{
class FullDiskPack : public FullDisk
{
protected:
    void SetUp() override
    {
        FullDisk::SetUp();
        processor = test::makeStandaloneProcessor();
        // Three samples of about 100 KB each, off the small disk.
        float frequency = 0.01f;
        for (auto* name : { "A.wav", "B.wav", "C.wav" })
            ASSERT_TRUE (writeWav (home.getChildFile (name), tone (1, 34000, frequency *= 1.5f), 44100.0).wasOk());
    }

    // A zone whose audio decoded.
    LoadedZone sample (const char* name)
    {
        LoadedZone loaded;
        loaded.zone.file = home.getChildFile (name).getFullPathName();
        loaded.buffer = std::make_shared<juce::AudioBuffer<float>> (tone (1, 16));
        return loaded;
    }

    juce::Result exportWith (const std::vector<const char*>& names)
    {
        SampleMap map;
        for (auto* name : names)
            map.zones.push_back (sample (name));
        const PackContents contents { map, "9,0,1,2,3,4,5,6,7,8", processor->getParameters(), {} };
        juce::String packName;
        return exportPack (disk.dir, "Keys", contents, packName);
    }

    juce::int64 roomFor (const std::vector<const char*>& names) const
    {
        juce::int64 room = 0;
        for (auto* name : names)
            room += pagesFor (home.getChildFile (name).getSize());
        return room;
    }

    juce::File packJson() const { return disk / "Keys.murmel/pack.json"; }
    juce::File samples() const { return disk / "Keys.murmel/samples"; }

    std::unique_ptr<Processor> processor;
};
} // namespace

// A copy or a pack.json that does not fit fails the export; copies made before it may
// stay, a sample cut short never does, and an earlier pack.json stays whole.
TEST_F (FullDiskPack, AnExportThatRunsOutOfRoomFailsAndKeepsTheOldPack)
{
    struct Case
    {
        const char* what;
        bool oldPack;                       // an export of A and B made first, with room
        std::vector<const char*> roomFor;   // the copies the disk then has room for
        const char* message;
        juce::StringArray samplesAfter;
    };
    const Case cases[] {
        { "a new pack without room for its second sample", false, { "A.wav" }, "Couldn't copy B.wav",
          { "A.wav" } },
        { "a new pack without room for pack.json", false, { "A.wav", "B.wav", "C.wav" },
          "Couldn't write pack.json", { "A.wav", "B.wav", "C.wav" } },
        { "an old pack without room for a new sample", true, {}, "Couldn't copy C.wav", { "A.wav", "B.wav" } },
        { "an old pack without room for pack.json", true, { "C.wav" }, "Couldn't write pack.json",
          { "A.wav", "B.wav", "C.wav" } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        disk.emptyFilling();
        (disk / "Keys.murmel").deleteRecursively();
        if (c.oldPack)
        {
            ASSERT_TRUE (exportWith ({ "A.wav", "B.wav" }).wasOk());
        }
        const auto before = bytesOf (packJson());
        ASSERT_TRUE (disk.leaveFree (roomFor (c.roomFor)));

        EXPECT_EQ (exportWith ({ "A.wav", "B.wav", "C.wav" }).getErrorMessage(), juce::String (c.message));
        disk.emptyFilling();

        EXPECT_EQ (packJson().existsAsFile(), c.oldPack);
        EXPECT_TRUE (sameBytes (bytesOf (packJson()), before)) << "an earlier pack.json stays byte for byte";
        EXPECT_EQ (namesIn (samples()).joinIntoString (" "), c.samplesAfter.joinIntoString (" "))
            << "no copy cut short, no temporary file";
        for (const auto& name : namesIn (samples()))
            EXPECT_TRUE (samples().getChildFile (name).hasIdenticalContentTo (home.getChildFile (name))) << name;
        EXPECT_EQ (namesIn (disk / "Keys.murmel").joinIntoString (" "),
                   juce::String (c.oldPack ? "pack.json samples" : "samples"));
    }
}

namespace
{
class FullDiskStation : public FullDisk
{
protected:
    void SetUp() override
    {
        FullDisk::SetUp();
        processor = test::makeStandaloneProcessor();
        // The application folder's Station Sounds are on the small disk.
        sounds.deleteRecursively();
        ASSERT_TRUE (disk.dir.createSymbolicLink (sounds, true));
    }
    void TearDown() override
    {
        processor.reset();
        sounds.deleteFile();
        FullDisk::TearDown();
    }

    const juce::File sounds = murmelFolder().getChildFile ("Station Sounds");
    std::unique_ptr<Processor> processor;
};
} // namespace

TEST_F (FullDiskStation, AStationSoundThatDoesNotFitFailsAndAddsNoZone)
{
    const auto second = tone (2, 48000);
    const auto reference = home.getChildFile ("reference.wav");
    ASSERT_TRUE (writeWav (reference, second, 48000.0).wasOk());
    ASSERT_TRUE (disk.leaveFree (pagesFor (reference.getSize()) - page));

    EXPECT_EQ (processor->addStationSound (second, 48000.0, "Boom", 60, false).getErrorMessage(),
               juce::String ("Couldn't write Boom.wav"));
    EXPECT_TRUE (processor->requestedZones.empty());
    EXPECT_EQ (processor->pendingLoads.load(), 0);
    EXPECT_EQ (namesIn (disk.dir).joinIntoString (" "), juce::String()) << "no sound, whole or cut short, and no temporary file";

    // With room again the same sound is kept under the same name.
    disk.emptyFilling();
    ASSERT_TRUE (processor->addStationSound (second, 48000.0, "Boom", 60, false).wasOk());
    ASSERT_EQ (processor->requestedZones.size(), 1u);
    EXPECT_TRUE (sameBytes (bytesOf (disk / "Boom.wav"), bytesOf (reference)));
}
