/*
 * Checks how a recorded sound becomes a WAV file in a folder plus a zone appended to a caller's
 * list. Most tests go through the fixture's keep(), which hands its folder and zone list to
 * keepStationSound, so repeated calls in one test build on the same files and zones. The key
 * ranges are checked directly on stationSoundZone, without writing audio.
 */
#include "sound/files/StationSound.h"

#include <gtest/gtest.h>

using namespace murmel;

namespace
{
class StationSounds : public ::testing::Test
{
protected:
    // The folder is only named here, not created, so the first successful keep() has to create it.
    void SetUp() override
    {
        // HOME is a fresh folder for each test process, so parallel runs never meet.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("murmel-sounds", "");
    }
    void TearDown() override { folder.deleteRecursively(); }

    juce::Result keep (const juce::String& name, int note = 60, bool single = false)
    {
        // A new AudioBuffer holds undefined samples until it is cleared.
        juce::AudioBuffer<float> buffer (2, 480);
        buffer.clear();
        return keepStationSound (folder, buffer, 48000.0, name, note, single, zones);
    }

    juce::File folder;
    std::vector<SampleZone> zones;
};
} // namespace

TEST_F (StationSounds, NamesCountUpWithoutOverwriting)
{
    struct Case { const char* name; const char* first; const char* second; };
    // The second sound of a name gets a 2. After a name that ends in a digit an underscore comes
    // first, so Tone3 gives Tone3_2 and not Tone32.
    const Case cases[] { { "Boom", "Boom.wav", "Boom2.wav" },
                         { "Tone3", "Tone3.wav", "Tone3_2.wav" },
                         { "../../up", "up.wav", "up2.wav" },
                         { "a/b", "ab.wav", "ab2.wav" },
                         { "Bell #", "Bell .wav", "Bell 2.wav" },
                         { "  ", "Sound.wav", "Sound2.wav" } };
    for (const auto& c : cases)
    {
        // Only the list is emptied; files of earlier rounds stay, so each case needs names of its
        // own.
        zones.clear();
        ASSERT_TRUE (keep (c.name).wasOk());
        ASSERT_TRUE (keep (c.name).wasOk());
        ASSERT_EQ (zones.size(), 2u);
        EXPECT_EQ (zones[0].file, folder.getChildFile (c.first).getFullPathName()) << c.name;
        EXPECT_EQ (zones[1].file, folder.getChildFile (c.second).getFullPathName()) << c.name;
        EXPECT_TRUE (juce::File (zones[1].file).existsAsFile());
    }
}

TEST_F (StationSounds, ZonesCoverTheirKeys)
{
    struct Case { int note; bool single; int root, low, high; PlayMode mode; };
    // The note is limited to 0..127 first, then widened by 6 keys each way and limited again: -4
    // becomes 0 and covers 0..6, 125 covers 119..127. A single sound stays on its root.
    const Case cases[] { { 3, false, 3, 0, 9, PlayMode::sustain },
                         { 125, false, 125, 119, 127, PlayMode::sustain },
                         { 60, false, 60, 54, 66, PlayMode::sustain },
                         { 64, true, 64, 64, 64, PlayMode::oneShot },
                         { 200, true, 127, 127, 127, PlayMode::oneShot },
                         { -4, false, 0, 0, 6, PlayMode::sustain } };
    for (auto c : cases)
    {
        const auto zone = stationSoundZone (juce::File ("/tmp/x.wav"), c.note, c.single);
        EXPECT_EQ (zone.root, c.root) << c.note;
        EXPECT_EQ (zone.lowKey, c.low) << c.note;
        EXPECT_EQ (zone.highKey, c.high) << c.note;
        EXPECT_EQ (zone.mode, c.mode) << c.note;
        EXPECT_EQ (zone.lowVel, 1);
        EXPECT_EQ (zone.highVel, 127);
        EXPECT_EQ (zone.end, 0);
        EXPECT_FALSE (zone.release);
    }
}

TEST_F (StationSounds, AppendsToTheGivenList)
{
    SampleZone existing;
    existing.file = "/samples/piano.wav";
    zones.push_back (existing);
    ASSERT_TRUE (keep ("Zap", 72, true).wasOk());
    ASSERT_EQ (zones.size(), 2u);
    EXPECT_EQ (zones[0], existing);
    EXPECT_EQ (zones[1].root, 72);
}

TEST_F (StationSounds, FailedWriteChangesNothing)
{
    folder.getParentDirectory().createDirectory();
    // A plain file at the folder's path means nothing can be created below it.
    folder.replaceWithText ("a file where the folder should be");
    const auto result = keep ("Boom");
    EXPECT_EQ (result.getErrorMessage(), "Couldn't write Boom.wav");
    EXPECT_TRUE (zones.empty());
    folder.deleteFile();
}
