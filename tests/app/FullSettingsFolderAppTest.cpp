// The running application quitting when its settings folder is full: the framework
// would move a file cut short over the good one, so the next start met the defaults.
#include "DamagedSettings.h"
#include "RunningApp.h"

#include "common/SmallDisk.h"
#include "processor/state/Backup.h"

namespace
{
using namespace murmel::test;

class FullSettingsFolder : public RunningApp
{
protected:
    /** The settings folder is a small disk of its own. */
    void SetUp() override
    {
        RunningApp::SetUp();
        ASSERT_TRUE (disk.mounted) << disk.error;
        ASSERT_TRUE (disk.dir.createSymbolicLink (settingsFile().getParentDirectory(), false));
    }

    /** The gate the stored processor state holds. */
    juce::String storedGate() const
    {
        juce::MemoryBlock block;
        if (! block.fromBase64Encoding (storedSettings()["filterState"]))
            return {};
        auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        if (state == nullptr)
            return {};
        for (auto* param : state->getChildWithTagNameIterator ("PARAM"))
            if (param->getStringAttribute ("id") == "gate")
                return param->getStringAttribute ("value");
        return {};
    }

    SmallDisk disk;
};
} // namespace

TEST_F (FullSettingsFolder, AQuitThatDoesNotFitLeavesTheLastGoodSaveForTheNextStart)
{
    writeSettings ({ { "filterState", userStateBase64() }, { "windowX", 30 }, { "windowY", 5 } });

    // A run that quits with room to spare makes the last good save.
    ASSERT_NO_FATAL_FAILURE (start ("full-folder-first.log"));
    quit();
    const auto good = bytesOf (settingsFile());
    const auto goodSettings = storedSettings();
    ASSERT_GT (good.size(), 4096u) << "the settings would fit in what is left free below";
    ASSERT_EQ (storedGate(), "-30");

    // The next quits with 4 KB free and a change to save: the window moved.
    ASSERT_NO_FATAL_FAILURE (start ("full-folder-second.log"));
    ASSERT_TRUE (disk.leaveFree (4096));
    tool ({ "xdotool", "windowmove", window, "200", "100" });
    ASSERT_TRUE (waitFor ([&] { return geometry (window).x == 200; })) << "the window did not move";
    quit();
    EXPECT_TRUE (bytesOf (settingsFile()) == good) << "the last good save is not in place ("
                                                   << settingsFile().getSize() << " bytes)";

    // The start after that finds the state as of the last good save.
    disk.emptyFilling();
    ASSERT_NO_FATAL_FAILURE (start ("full-folder-third.log"));
    EXPECT_FALSE (murmel::backupFileFor (settingsFile(), 1).exists()) << "the settings were unreadable";
    EXPECT_EQ (where.x, goodSettings["windowX"].getIntValue());
    EXPECT_EQ (where.y, goodSettings["windowY"].getIntValue());
    quit();
    EXPECT_EQ (storedGate(), "-30") << "the processor state was not restored";
}
