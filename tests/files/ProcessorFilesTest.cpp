#include "common/ProcessorFixture.h"
#include "processor/state/MurmelFolder.h"

#include <gtest/gtest.h>

using namespace murmel;

namespace
{
class ProcessorFiles : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = test::makeStandaloneProcessor();
        // HOME is a fresh folder for each test process, so parallel runs never meet.
        folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory).getNonexistentChildFile ("murmel-ops", "");
        folder.createDirectory();
    }
    void TearDown() override
    {
        processor.reset();
        folder.deleteRecursively();
        murmelFolder().getChildFile ("Station Sounds").deleteRecursively();
    }

    void waitForLoads()
    {
        for (int i = 0; i < 500 && processor->pendingLoads.load() > 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
        ASSERT_EQ (processor->pendingLoads.load(), 0);
    }

    juce::AudioBuffer<float> sound (int frames = 1000)
    {
        juce::AudioBuffer<float> buffer (2, frames);
        for (int i = 0; i < frames; ++i)
            buffer.setSample (0, i, 0.1f), buffer.setSample (1, i, -0.1f);
        return buffer;
    }

    std::unique_ptr<Processor> processor;
    juce::File folder;
};
} // namespace

TEST_F (ProcessorFiles, ExportPackRemembersThePackName)
{
    processor->rack.setOrder ("4,3");
    ASSERT_TRUE (processor->exportPack (folder, "  Night Set ").wasOk());
    EXPECT_EQ (processor->lastPackName, "Night Set");
    const auto pack = juce::JSON::parse (folder.getChildFile ("Night Set.murmel/pack.json"));
    EXPECT_EQ (pack["fxOrder"].toString(), "4,3,0,1,2,5,6,7,8,9");
    EXPECT_TRUE (pack.hasProperty ("board")); // the processor always has its default board

    EXPECT_FALSE (processor->exportPack (folder, " ").wasOk());
    EXPECT_EQ (processor->lastPackName, "Night Set"); // a failed export changes nothing
}

TEST_F (ProcessorFiles, StationSoundsGoToTheApplicationFolder)
{
    ASSERT_TRUE (processor->addStationSound (sound(), 48000.0, "Boom", 36, true).wasOk());
    ASSERT_TRUE (processor->addStationSound (sound(), 48000.0, "Boom", 38, true).wasOk());
    const auto sounds = murmelFolder().getChildFile ("Station Sounds");
    EXPECT_TRUE (sounds.getChildFile ("Boom.wav").existsAsFile());
    EXPECT_TRUE (sounds.getChildFile ("Boom2.wav").existsAsFile());
    EXPECT_TRUE (sounds.isAChildOf (juce::File::getSpecialLocation (juce::File::userHomeDirectory)));
}

// Adding a sound while an earlier request is still loading must keep that
// request's zones, not fall back to whatever map happens to be installed.
TEST_F (ProcessorFiles, StationSoundBuildsOnTheNewestRequest)
{
    const auto piano = folder.getChildFile ("piano.wav");
    ASSERT_TRUE (processor->writeWav (piano, sound (4000), 44100.0).wasOk());
    SampleZone zone;
    zone.file = piano.getFullPathName();
    processor->setZones ({ zone }); // not installed yet: the message loop has not run

    ASSERT_TRUE (processor->addStationSound (sound(), 48000.0, "Zap", 72, false).wasOk());
    waitForLoads();

    ASSERT_NE (processor->sampler.sharedMap, nullptr);
    const auto& zones = processor->sampler.sharedMap->zones;
    ASSERT_EQ (zones.size(), 2u);
    EXPECT_EQ (zones[0].zone.file, piano.getFullPathName());
    EXPECT_TRUE (zones[1].zone.file.endsWith ("Zap.wav"));
    EXPECT_EQ (zones[1].zone.lowKey, 66);
    EXPECT_EQ (zones[1].zone.highKey, 78);
    EXPECT_NE (zones[1].buffer, nullptr); // the kept sound decodes
}

TEST_F (ProcessorFiles, FailedStationSoundLeavesTheZonesAlone)
{
    const auto sounds = murmelFolder().getChildFile ("Station Sounds");
    sounds.deleteRecursively();
    sounds.replaceWithText ("a file in the way");
    EXPECT_EQ (processor->addStationSound (sound(), 48000.0, "Boom", 60, false).getErrorMessage(),
              "Couldn't write Boom.wav");
    EXPECT_EQ (processor->pendingLoads.load(), 0);
    EXPECT_TRUE (processor->requestedZones.empty());
    sounds.deleteFile();
}

// End to end: a zone list (as a state or pack file may carry it) that names a
// file which is not audio never gets that file into an exported pack.
TEST_F (ProcessorFiles, ExportCopiesOnlyDecodedAudio)
{
    const auto tone = folder.getChildFile ("tone.wav");
    ASSERT_TRUE (processor->writeWav (tone, sound (2000), 44100.0).wasOk());
    const auto secret = folder.getChildFile ("credentials.txt");
    secret.replaceWithText ("password=hunter2");

    SampleZone good, bad;
    good.file = tone.getFullPathName();
    bad.file = secret.getFullPathName();
    processor->setZones ({ good, bad });
    waitForLoads();

    const auto out = folder.getChildFile ("out");
    EXPECT_EQ (processor->exportPack (out, "Shared").getErrorMessage(), "A sample is missing: credentials.txt");
    EXPECT_FALSE (out.getChildFile ("Shared.murmel/samples/credentials.txt").exists());

    processor->setZones ({ good });
    waitForLoads();
    ASSERT_TRUE (processor->exportPack (out, "Shared").wasOk());
    EXPECT_EQ (juce::JSON::parse (out.getChildFile ("Shared.murmel/pack.json"))["zones"][0]["file"].toString(),
               "samples/tone.wav");
}
