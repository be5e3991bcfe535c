/*
 * Wakes a listener from within the same process, through a real FIFO in a throwaway folder. The
 * fixture points XDG_RUNTIME_DIR there before a test body runs, so sender and listener meet at the
 * same path. One test follows a wake-up through to the callback; the other puts a plain file and
 * then a symlink at that path and checks that the contents survive.
 */
#include "app/InstanceWakeup.h"

#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

#include <cstdlib>
#include <unistd.h>

namespace
{
using murmel::InstanceWakeup;

/** Keeps the wake-up FIFO inside this test's own runtime folder. */
class Wakeup : public ::testing::Test
{
protected:
    void SetUp() override
    {
        runtime = juce::File::createTempFile ("murmel-runtime");
        runtime.createDirectory();
        ::setenv ("XDG_RUNTIME_DIR", runtime.getFullPathName().toRawUTF8(), 1);
    }

    void TearDown() override
    {
        ::unsetenv ("XDG_RUNTIME_DIR");
        runtime.deleteRecursively();
    }

    juce::File fifoPath() const { return runtime.getChildFile ("Murmel MIDI.wakeup"); }

    juce::File runtime;
};

TEST_F (Wakeup, ASecondLaunchReachesTheRunningInstance)
{
    int wakeups = 0;
    {
        InstanceWakeup listener ([&wakeups] { ++wakeups; });
        InstanceWakeup::wakeRunningInstance();
        // Pumps messages for about a second at most, 200 rounds of 5 ms, and stops at the first
        // wake-up.
        for (int i = 0; i < 200 && wakeups == 0; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        EXPECT_EQ (wakeups, 1);
    }
    EXPECT_FALSE (fifoPath().exists()) << "the listener removes its FIFO";

    InstanceWakeup::wakeRunningInstance(); // nobody listens: nothing happens
    EXPECT_FALSE (fifoPath().exists());
}

TEST_F (Wakeup, NeverWritesIntoSomethingPutInTheFifosPlace)
{
    auto victim = runtime.getChildFile ("victim.txt");
    ASSERT_TRUE (victim.replaceWithText ("keep"));

    ASSERT_TRUE (fifoPath().replaceWithText ("plain file"));
    InstanceWakeup::wakeRunningInstance();
    EXPECT_EQ (fifoPath().loadFileAsString(), "plain file");

    fifoPath().deleteFile();
    // symlink fails when the name is taken, hence the delete before it.
    ASSERT_EQ (::symlink (victim.getFullPathName().toRawUTF8(), fifoPath().getFullPathName().toRawUTF8()), 0);
    InstanceWakeup::wakeRunningInstance();
    {
        InstanceWakeup listener ([] {});
        InstanceWakeup::wakeRunningInstance();
    }
    EXPECT_EQ (victim.loadFileAsString(), "keep");
}
} // namespace
