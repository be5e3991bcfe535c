#include "DamagedSettings.h"

#include "app/LastGoodSettings.h"
#include "common/SmallDisk.h"
#include "processor/state/Backup.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
/** The settings file on a disk of its own, written by the framework as the app's is:
    a processor state and an audio set-up, about 6 KB in all. */
class SettingsOnASmallDisk : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE (disk.mounted) << disk.error;
        settings = std::make_unique<juce::PropertiesFile> (file, StandaloneApp::settingsOptions());
        juce::MemoryBlock state (4000);
        juce::Random (7).fillBitsRandomly (state.getData(), state.getSize());
        settings->setValue ("filterState", state.toBase64Encoding());
        juce::XmlElement setup ("DEVICESETUP");
        setup.setAttribute ("deviceType", "JACK");
        setup.createNewChildElement ("MIDIINPUT")->setAttribute ("name", "Keys");
        settings->setValue ("audioSetup", &setup);
        settings->setValue ("windowX", 30);
    }

    /** A save of a changed position with at most bytesFree left on the disk. The
        framework reports it done whatever it wrote. */
    void saveWithFree (int windowX, juce::int64 bytesFree)
    {
        settings->setValue ("windowX", windowX);
        ASSERT_TRUE (disk.leaveFree (bytesFree));
        ASSERT_TRUE (settings->save());
        disk.emptyFilling();
    }

    int storedWindowX() const
    {
        juce::PropertiesFile reread (file, StandaloneApp::settingsOptions());
        return reread.getIntValue ("windowX", -1);
    }

    SmallDisk disk;
    juce::File file = disk / "Murmel MIDI.settings";
    std::unique_ptr<juce::PropertiesFile> settings;
};
} // namespace

TEST_F (SettingsOnASmallDisk, ASaveThatDidNotFitIsUndoneByTheLastGoodFile)
{
    ASSERT_TRUE (settings->save());
    LastGoodSettings lastGood (*settings);
    ASSERT_NO_FATAL_FAILURE (saveWithFree (40, 1 << 20));
    lastGood.check();
    const auto good = bytesOf (file);
    ASSERT_GT (good.size(), 5000u);
    EXPECT_EQ (storedWindowX(), 40);

    ASSERT_NO_FATAL_FAILURE (saveWithFree (50, 4096));
    // What the framework leaves: a file cut short in place of the good one.
    ASSERT_EQ (juce::parseXML (file), nullptr) << "the save fitted after all (" << file.getSize() << " bytes)";

    lastGood.check();
    EXPECT_TRUE (bytesOf (file) == good) << "the last good file is not back in place";
    EXPECT_TRUE (settings->needsToBeSaved()) << "the change is no longer due to be saved";

    // Once there is room the next save goes through and is kept in turn.
    ASSERT_TRUE (settings->saveIfNeeded());
    lastGood.check();
    EXPECT_EQ (storedWindowX(), 50);
    EXPECT_FALSE (settings->needsToBeSaved());
    ASSERT_NO_FATAL_FAILURE (saveWithFree (60, 4096));
    lastGood.check();
    EXPECT_EQ (storedWindowX(), 50) << "the earlier good file came back, not the last good one";
}

TEST_F (SettingsOnASmallDisk, AFirstSaveThatDidNotFitLeavesNoFile)
{
    LastGoodSettings lastGood (*settings);
    ASSERT_NO_FATAL_FAILURE (saveWithFree (40, 4096));
    ASSERT_TRUE (file.existsAsFile());

    lastGood.check();
    // No file to keep aside at the next start: it begins with the defaults.
    EXPECT_FALSE (file.exists());
    EXPECT_TRUE (settings->needsToBeSaved());
}

// A check between a save and a later change still sees a file cut short.
TEST_F (SettingsOnASmallDisk, AFileCutShortIsUndoneWhenTheSettingsChangedSinceTheSave)
{
    ASSERT_TRUE (settings->save());
    const auto good = bytesOf (file);
    LastGoodSettings lastGood (*settings);
    ASSERT_NO_FATAL_FAILURE (saveWithFree (40, 4096));
    settings->setValue ("windowY", 5);

    lastGood.check();
    EXPECT_TRUE (bytesOf (file) == good);
}

// Killed after the framework's save and before its check: the next start finds the
// file cut short and the last good one beside it.
TEST_F (SettingsOnASmallDisk, AFileCutShortByARunThatEndedBeforeItsCheckIsReplacedAtTheNextStart)
{
    ASSERT_TRUE (settings->save());
    const auto good = bytesOf (file);
    {
        LastGoodSettings lastGood (*settings);
        ASSERT_NO_FATAL_FAILURE (saveWithFree (40, 4096));
    }
    const auto cut = bytesOf (file);
    ASSERT_NE (cut, good);

    EXPECT_TRUE (LastGoodSettings::prepare (file));
    EXPECT_TRUE (bytesOf (file) == good) << "the last good file is not back in place";
    EXPECT_TRUE (bytesOf (backupFileFor (file, 1)) == cut) << "the file cut short was not kept aside";

    // A file the last run saw good is left alone, and one deleted stays deleted.
    { LastGoodSettings lastGood (*settings); }
    EXPECT_TRUE (LastGoodSettings::prepare (file));
    EXPECT_TRUE (bytesOf (file) == good);
    ASSERT_TRUE (file.deleteFile());
    EXPECT_TRUE (LastGoodSettings::prepare (file));
    EXPECT_FALSE (file.exists());
}
