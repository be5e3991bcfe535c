#include "DamagedSettings.h"

#include "app/UnreadableSettings.h"
#include "common/SmallDisk.h"
#include "common/TempFolder.h"
#include "processor/state/Backup.h"

#include <gtest/gtest.h>

#include <sys/mount.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
/** A settings document holding these values as the framework writes them. */
juce::String settingsHolding (const juce::File& scratch, const std::map<juce::String, juce::String>& values)
{
    {
        juce::PropertiesFile file (scratch, StandaloneApp::settingsOptions());
        for (auto& [key, value] : values)
            file.setValue (key, value);
        file.save();
    }
    const auto text = scratch.loadFileAsString();
    scratch.deleteFile();
    return text;
}
} // namespace

TEST (UnreadableSettings, anUnreadableFileIsMovedAsideUnchangedAndAReadableOneStays)
{
    TempFolder folder;
    const auto settings = folder / "Murmel MIDI.settings";
    const auto backup = backupFileFor (settings, 1);
    const auto cutShort = settingsCutAfterTheState (folder / "scratch.settings");
    ASSERT_TRUE (cutShort.contains ("filterState"));
    ASSERT_FALSE (cutShort.contains ("windowX"));
    {
        // The framework's reader gives up on it, and its next save would hold only
        // what changed since: the user's state would be gone.
        ASSERT_TRUE (settings.replaceWithText (cutShort));
        juce::PropertiesFile framework (settings, StandaloneApp::settingsOptions());
        ASSERT_FALSE (framework.containsKey ("filterState"));
    }

    const auto good = settingsHolding (folder / "good.settings", { { "filterState", userStateBase64() } });
    // Markup held as text the framework would parse: an audio set-up, or a path with
    // markup inside (which its parser refuses at the first character).
    const auto textValues = settingsHolding (folder / "text.settings",
                                             { { "audioSetup", "<DEVICESETUP deviceType=\"JACK\"/" },
                                               { "lastStateFile", "/home/me/" + juce::String::repeatedString ("<e>", 5000) } });
    ASSERT_TRUE (textValues.contains ("val=\"&lt;DEVICESETUP"));

    struct Case { const char* name; juce::String text; bool keptAside; };
    const Case cases[] {
        { "readable", good, false },
        { "empty", "", false },
        { "values holding markup as text, none deep", textValues, false },
        { "cut short after the state", cutShort, true },
        { "nested 50 000 deep", deeplyNestedSettings(), true },
        { "a value holding markup nested 50 000 deep", settingsWithDeeplyNestedValue(), true },
        { "not XML", "filterState=abc", true },
        { "another document", "<?xml version=\"1.0\"?><OTHER/>", true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        backup.deleteFile();
        ASSERT_TRUE (settings.replaceWithText (c.text));
        const auto before = bytesOf (settings);

        EXPECT_TRUE (keepUnreadableSettingsAside (settings));
        EXPECT_EQ (backup.existsAsFile(), c.keptAside);
        if (c.keptAside)
        {
            EXPECT_FALSE (settings.exists());
            EXPECT_TRUE (bytesOf (backup) == before);
        }
        else
        {
            EXPECT_TRUE (bytesOf (settings) == before);
        }
    }

    EXPECT_TRUE (keepUnreadableSettingsAside (folder / "missing.settings"));
    EXPECT_EQ (backup, folder / "Murmel MIDI.settings.bak");
}

// The earlier backup may be the only copy of the user's real settings; the newer
// unreadable file often holds only defaults written since.
TEST (UnreadableSettings, aSecondUnreadableFileNeverReplacesTheEarlierBackup)
{
    TempFolder folder;
    const auto settings = folder / "Murmel MIDI.settings";
    ASSERT_TRUE (settings.replaceWithText (settingsCutAfterTheState (folder / "scratch.settings")));
    const auto first = bytesOf (settings);
    ASSERT_TRUE (keepUnreadableSettingsAside (settings));

    ASSERT_TRUE (settings.replaceWithText (deeplyNestedSettings()));
    const auto second = bytesOf (settings);
    ASSERT_TRUE (keepUnreadableSettingsAside (settings));

    EXPECT_FALSE (settings.exists());
    EXPECT_TRUE (bytesOf (folder / "Murmel MIDI.settings.bak") == first) << "the earlier backup changed";
    EXPECT_TRUE (bytesOf (folder / "Murmel MIDI.settings(2).bak") == second) << "the new bad file was not kept whole";
}

TEST (UnreadableSettings, aFileThatCannotBeMovedAsideIsReportedAndLeftAsItIs)
{
    // A folder that cannot be written to, not even by root: a read-only disk.
    SmallDisk disk;
    ASSERT_TRUE (disk.mounted) << disk.error;
    const auto settings = disk / "Murmel MIDI.settings";
    ASSERT_TRUE (settings.replaceWithText (deeplyNestedSettings()));
    const auto before = bytesOf (settings);
    ASSERT_EQ (::mount (nullptr, disk.dir.getFullPathName().toRawUTF8(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    EXPECT_FALSE (keepUnreadableSettingsAside (settings));
    EXPECT_TRUE (bytesOf (settings) == before);
    EXPECT_FALSE (backupFileFor (settings, 1).exists());
}
