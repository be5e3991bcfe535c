/*
 * Queues messages with pushUiMidi, runs one block to send them and then fills the queue to its
 * limit, checking the free room at each stage.
 */
#include "common/ProcessorFixture.h"
#include "processor/UiMidi.h"

#include <gtest/gtest.h>

using namespace murmel;

TEST (UiMidi, queuedMessagesLeaveWithTheNextBlockAndAFullQueueRefusesMore)
{
    auto processor = test::makeStandaloneProcessor();
    processor->prepareToPlay (48000.0, 256);
    test::setParameter (*processor, "ccEnv", 0.0f);

    // An empty queue takes one message less than its capacity, so two pushes leave capacity - 3.
    EXPECT_EQ (uiMidiRoom (*processor), Processor::uiMidiCapacity - 1);
    EXPECT_TRUE (pushUiMidi (*processor, 0x93, 64, 100));
    EXPECT_TRUE (pushUiMidi (*processor, 0x83, 64, 0));
    EXPECT_EQ (uiMidiRoom (*processor), Processor::uiMidiCapacity - 3);

    juce::AudioBuffer<float> audio (2, 256);
    audio.clear();
    auto midi = test::reservedMidiBuffer();
    processor->processBlock (audio, midi);
    const std::vector<test::EmittedEvent> expected { { 0, 0x93, 64, 100 }, { 0, 0x83, 64, 0 } };
    // The whole list is compared, so the order counts and any further event would fail.
    EXPECT_EQ (test::eventsOf (midi), expected);
    EXPECT_EQ (uiMidiRoom (*processor), Processor::uiMidiCapacity - 1);

    int accepted = 0;
    while (pushUiMidi (*processor, 0x90, 60, 1))
        ++accepted;
    EXPECT_EQ (accepted, Processor::uiMidiCapacity - 1);
    EXPECT_EQ (uiMidiRoom (*processor), 0);
}
