#include "DamagedSettings.h"

#include "app/UnreadableSettings.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

TEST (UnreadableSettings, anUnreadableFileIsMovedAsideUnchangedAndAReadableOneStays)
{
    TempFolder folder;
    const auto settings = folder / "Murmel MIDI.settings";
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

    const auto good = [&]
    {
        juce::PropertiesFile file (folder / "good.settings", StandaloneApp::settingsOptions());
        file.setValue ("filterState", userStateBase64());
        file.save();
        return (folder / "good.settings").loadFileAsString();
    }();

    struct Case { const char* name; juce::String text; bool keptAside; };
    const Case cases[] {
        { "readable", good, false },
        { "empty", "", false },
        { "cut short after the state", cutShort, true },
        { "nested 50 000 deep", deeplyNestedSettings(), true },
        { "not XML", "filterState=abc", true },
        { "another document", "<?xml version=\"1.0\"?><OTHER/>", true },
    };
    for (auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        settingsBackupFile (settings).deleteFile();
        ASSERT_TRUE (settings.replaceWithText (c.text));
        const auto before = bytesOf (settings);

        EXPECT_TRUE (keepUnreadableSettingsAside (settings));
        EXPECT_EQ (settingsBackupFile (settings).existsAsFile(), c.keptAside);
        if (c.keptAside)
        {
            EXPECT_FALSE (settings.exists());
            EXPECT_TRUE (bytesOf (settingsBackupFile (settings)) == before);
        }
        else
        {
            EXPECT_TRUE (bytesOf (settings) == before);
        }
    }

    EXPECT_TRUE (keepUnreadableSettingsAside (folder / "missing.settings"));
    EXPECT_EQ (settingsBackupFile (settings), folder / "Murmel MIDI.settings.bak");
}

TEST (UnreadableSettings, aFileThatCannotBeMovedAsideIsReportedAndLeftAsItIs)
{
    TempFolder folder;
    const auto settings = folder / "Murmel MIDI.settings";
    ASSERT_TRUE (settings.replaceWithText (deeplyNestedSettings()));
    // A folder that is not empty where the copy would go: the move cannot replace it.
    ASSERT_TRUE (settingsBackupFile (settings).createDirectory());
    ASSERT_TRUE (settingsBackupFile (settings).getChildFile ("keep").replaceWithText ("x"));

    const auto before = bytesOf (settings);

    EXPECT_FALSE (keepUnreadableSettingsAside (settings));
    EXPECT_TRUE (bytesOf (settings) == before);
}
