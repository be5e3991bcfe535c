#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

int main (int argc, char** argv)
{
    // CTest runs many test processes at once. Each gets a temporary folder of its own
    // (named by its process id, so no two can pick the same one), used both as the
    // temporary directory and as HOME, which keeps every test away from the others'
    // files and from the real user's.
    auto base = juce::String (std::getenv ("TMPDIR") != nullptr ? std::getenv ("TMPDIR") : "/tmp");
    auto root = juce::File (base).getChildFile ("murmel-test-" + juce::String ((int) getpid()));
    root.deleteRecursively();
    auto home = root.getChildFile ("home");
    auto temp = root.getChildFile ("tmp");
    home.createDirectory();
    temp.createDirectory();
    setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    // Without a DISPLAY the framework falls back to ":0", which may be the Xvfb a
    // real-application test has just started and will stop: point it at a display
    // that never exists, so tests paint into images the same way everywhere.
    setenv ("DISPLAY", ":65535", 1);
    setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    root.deleteRecursively();
    return result;
}
