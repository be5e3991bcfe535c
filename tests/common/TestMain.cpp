#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    // Keep every test away from the real user's files.
    auto home = juce::File::createTempFile ("murmel-home");
    home.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    juce::ScopedJuceInitialiser_GUI juce;
    ::testing::InitGoogleTest (&argc, argv);
    auto result = RUN_ALL_TESTS();
    home.deleteRecursively();
    return result;
}
