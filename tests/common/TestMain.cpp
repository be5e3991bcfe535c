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
    setenv ("TMPDIR", temp.getFullPathName().toRawUTF8(), 1);

    // The tests draw off screen and need no X server. Without DISPLAY the framework
    // connects to ":0", which is often the private Xvfb of an application test running
    // alongside; when that server goes, the X library ends this process mid-test.
    if (auto* display = std::getenv ("DISPLAY"); display == nullptr || *display == 0)
        setenv ("DISPLAY", "/nonexistent/no-x-server:0", 1);

    int result = 0;
    {
        juce::ScopedJuceInitialiser_GUI juce;
        ::testing::InitGoogleTest (&argc, argv);
        result = RUN_ALL_TESTS();
    }
    root.deleteRecursively();
    return result;
}
