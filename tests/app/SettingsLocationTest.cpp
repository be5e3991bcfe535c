#include "app/StandaloneApp.h"

#include <gtest/gtest.h>


namespace
{
TEST (SettingsFile, LivesInTheUserApplicationDataFolder)
{
    const auto home = juce::File::getSpecialLocation (juce::File::userHomeDirectory);
    auto options = murmel::StandaloneApp::settingsOptions();
    EXPECT_EQ (options.getDefaultFile(), home.getChildFile (".config/Murmel MIDI.settings"));

    // The framework's all-users fallback must never be the user's own file, or a key
    // removed from the user file would still be read back from "the fallback".
    auto common = options;
    common.commonToAllUsers = true;
    EXPECT_NE (common.getDefaultFile(), options.getDefaultFile());
}

TEST (SettingsFile, KeepsTheFrameworkDefaultsForEverythingElse)
{
    auto options = murmel::StandaloneApp::settingsOptions();
    EXPECT_EQ (options.applicationName, "Murmel MIDI");
    EXPECT_EQ (options.filenameSuffix, ".settings");
    EXPECT_EQ (options.osxLibrarySubFolder, "Application Support");
    EXPECT_FALSE (options.ignoreCaseOfKeyNames);
    EXPECT_FALSE (options.commonToAllUsers);
    EXPECT_EQ (options.millisecondsBeforeSaving, 3000);
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_EQ (options.processLock, nullptr);
}
} // namespace
