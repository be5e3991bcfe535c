#include "common/AllocationGuard.h"
#include "params/ParameterIds.h"
#include "common/ProcessorFixture.h"
#include "processor/port/PortThread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

using namespace murmel;

namespace
{
const juce::String openText = "Sending to the \"Murmel MIDI\" port";

/** What a subscriber to the port would have received, in order. */
struct Received
{
    std::mutex lock;
    std::vector<test::EmittedEvent> messages;
    int outputsClosed = 0;

    std::vector<test::EmittedEvent> copy()
    {
        std::lock_guard<std::mutex> guard (lock);
        return messages;
    }
};

class RecordingOutput final : public PortOutput
{
public:
    explicit RecordingOutput (std::shared_ptr<Received> r) : received (std::move (r)) {}
    ~RecordingOutput() override
    {
        std::lock_guard<std::mutex> guard (received->lock);
        ++received->outputsClosed;
    }

    void sendNow (uint8_t status, uint8_t data1, uint8_t data2) override
    {
        std::lock_guard<std::mutex> guard (received->lock);
        received->messages.push_back ({ 0, status, data1, data2 });
    }

private:
    std::shared_ptr<Received> received;
};

/** Lets the processor's 100 ms timer run until the condition holds (or 3 s have passed). */
bool runTimerUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 300 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    return condition();
}

/** Waits, without any timing claim, until the port thread has sent at least count messages. */
std::vector<test::EmittedEvent> waitForMessages (Received& received, size_t count)
{
    for (int i = 0; i < 2000 && received.copy().size() < count; ++i)
        juce::Thread::sleep (1);
    return received.copy();
}

std::vector<test::EmittedEvent> allNotesOff()
{
    std::vector<test::EmittedEvent> expected;
    for (int channel = 0; channel < 16; ++channel)
        expected.push_back ({ 0, (uint8_t) (0xb0 + channel), 123, 0 });
    return expected;
}

std::vector<test::EmittedEvent> withoutPositions (std::vector<test::EmittedEvent> events)
{
    for (auto& e : events)
        e.position = 0;
    return events;
}

class Port : public ::testing::Test
{
protected:
    void SetUp() override
    {
        processor = test::makeStandaloneProcessor();
        processor->portOutputFactory = [this]
        {
            ++attempts;
            return std::unique_ptr<PortOutput> (new RecordingOutput (received));
        };
        processor->prepareToPlay (48000.0, 256);
        // The envelope controller's first value would otherwise join the interface
        // MIDI; within a chunk the port keeps the engine's list order (analysis
        // first), while a MIDI buffer is sorted by position.
        test::setParameter (*processor, ids::ccEnv, 0.0f);
    }

    /** One block of silence with the given interface MIDI; returns what the block emitted. */
    std::vector<test::EmittedEvent> block (std::initializer_list<test::EmittedEvent> uiMidi)
    {
        for (auto& e : uiMidi)
            test::pushUiMidi (*processor, e.status, e.data1, e.data2);
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        auto midi = test::reservedMidiBuffer();
        processor->processBlock (audio, midi);
        return test::eventsOf (midi);
    }

    void setPort (bool on) { test::setParameter (*processor, ids::port, on ? 1.0f : 0.0f); }

    std::shared_ptr<Received> received = std::make_shared<Received>();
    int attempts = 0;
    std::unique_ptr<Processor> processor;
};
} // namespace

TEST_F (Port, theFirstTickOpensThePortAndClosingSendsAllNotesOff)
{
    EXPECT_TRUE (processor->portStatus.isEmpty());
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));
    EXPECT_EQ (processor->portStatus, openText);
    EXPECT_NE (processor->portThread, nullptr);
    EXPECT_EQ (processor->portThread->getThreadName(), "Murmel MIDI port");
    EXPECT_EQ (attempts, 1);

    setPort (false);
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portStatus == "MIDI port off"; }));
    EXPECT_FALSE (processor->portOpen.load());
    EXPECT_EQ (processor->portThread, nullptr);
    EXPECT_EQ (received->copy(), allNotesOff());
    EXPECT_EQ (received->outputsClosed, 1);
}

TEST_F (Port, theSubscriberReceivesExactlyTheEngineEventsInOrder)
{
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));

    std::vector<test::EmittedEvent> emitted;
    for (int b = 0; b < 40; ++b)
    {
        auto note = (uint8_t) (40 + b);
        auto events = block ({ { 0, 0x90, note, 100 }, { 0, 0xb3, 74, (uint8_t) b }, { 0, 0x80, note, 0 },
                               { 0, 0xe0, 0, 64 } });
        emitted.insert (emitted.end(), events.begin(), events.end());
    }
    ASSERT_GE (emitted.size(), 160u);

    const auto expected = withoutPositions (emitted);
    EXPECT_EQ (waitForMessages (*received, expected.size()), expected);
}

TEST_F (Port, eventsMadeWhileThePortIsClosedNeverArrive)
{
    setPort (false);
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portStatus == "MIDI port off"; }));
    EXPECT_EQ (block ({ { 0, 0x90, 60, 100 } }).size(), 1u);
    EXPECT_EQ (processor->portFifo.getNumReady(), 0);

    setPort (true);
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));
    block ({ { 0, 0x90, 61, 90 } });
    EXPECT_EQ (waitForMessages (*received, 1), (std::vector<test::EmittedEvent> { { 0, 0x90, 61, 90 } }));
}

TEST_F (Port, wordsLeftInTheRingByAClosedPortAreDroppedWhenItReopens)
{
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));
    setPort (false);
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portStatus == "MIDI port off"; }));

    // A block that was already running when the port closed may still have queued a word.
    ASSERT_TRUE (processor->portFifo.push (packMidi (0x90, 70, 1)));

    setPort (true);
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));
    block ({ { 0, 0x90, 71, 2 } });
    const auto messages = waitForMessages (*received, 17);
    ASSERT_EQ (messages.size(), 17u);
    EXPECT_EQ (messages.back(), (test::EmittedEvent { 0, 0x90, 71, 2 }));
}

TEST_F (Port, aFailedOpenIsReportedAndTriedAgainOnEveryTick)
{
    int failuresLeft = 3;
    processor->portOutputFactory = [&]
    {
        ++attempts;
        if (failuresLeft-- > 0)
            return std::unique_ptr<PortOutput>();
        return std::unique_ptr<PortOutput> (new RecordingOutput (received));
    };

    ASSERT_TRUE (runTimerUntil ([&] { return processor->portStatus.isNotEmpty(); }));
    EXPECT_EQ (processor->portStatus, "Couldn't open the MIDI port");
    EXPECT_FALSE (processor->portOpen.load());
    EXPECT_EQ (processor->portThread, nullptr);

    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));
    EXPECT_EQ (attempts, 4);
    EXPECT_EQ (processor->portStatus, openText);
}

TEST_F (Port, destroyingTheProcessorSilencesThePort)
{
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));
    processor.reset();
    EXPECT_EQ (received->copy(), allNotesOff());
    EXPECT_EQ (received->outputsClosed, 1);
}

// The port opened and closed again and again while the blocks run on an audio
// thread of their own: each open stretch delivers what the blocks queued in it, in
// order, each close ends with its all-notes-off, and nothing else ever arrives.
TEST_F (Port, reopeningWhileAnAudioThreadPlaysDeliversOnlyQueuedWordsInOrder)
{
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load(); }));

    std::atomic<bool> stop { false };
    std::thread audio ([&] {
        juce::AudioBuffer<float> buffer (2, 256);
        auto midi = test::reservedMidiBuffer();
        while (! stop.load())
        {
            buffer.clear();
            midi.clear();
            processor->processBlock (buffer, midi);
        }
    });
    // Joined on every way out, a failed assertion included.
    auto joinAudio = [&] { stop.store (true); if (audio.joinable()) audio.join(); };
    struct Joiner { std::function<void()> join; ~Joiner() { join(); } } joiner { joinAudio };

    // Word i is a note-on whose note and velocity spell i, so order can be checked.
    constexpr int words = 4000, wordsPerStretch = 500;
    int closes = 0;
    for (int i = 0; i < words; ++i)
    {
        while (! test::pushUiMidi (*processor, 0x90, (uint8_t) (i % 128), (uint8_t) (1 + i / 128)))
            std::this_thread::yield();

        if (i % wordsPerStretch == wordsPerStretch - 1)
        {
            const bool open = processor->portOpen.load();
            setPort (! open);
            ASSERT_TRUE (runTimerUntil ([&] { return processor->portOpen.load() != open; }));
            closes += open ? 1 : 0;
        }
    }
    setPort (false);
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portStatus == "MIDI port off"; }));
    ++closes;
    joinAudio();

    const auto messages = received->copy();
    int lastWord = -1, allNotesOffSeen = 0, delivered = 0;
    for (const auto& m : messages)
    {
        if ((m.status & 0xf0) == 0xb0 && m.data1 == 123 && m.data2 == 0)
        {
            ++allNotesOffSeen;
            continue;
        }
        ASSERT_EQ (m.status, 0x90);
        const int word = m.data1 + 128 * (m.data2 - 1);
        EXPECT_GT (word, lastWord) << "a word arrived twice or out of order";
        lastWord = word;
        ++delivered;
    }
    EXPECT_EQ (allNotesOffSeen, 16 * closes);
    EXPECT_GT (delivered, 0);
    EXPECT_LE (delivered, words);
}

TEST (VirtualPort, opensWhereTheSystemHasASequencerAndReportsFailureElsewhere)
{
    auto processor = test::makeStandaloneProcessor();
    const bool sequencer = juce::File ("/dev/snd/seq").exists();
    ASSERT_TRUE (runTimerUntil ([&] { return processor->portStatus.isNotEmpty(); }));

    if (! sequencer)
    {
        EXPECT_EQ (processor->portStatus, "Couldn't open the MIDI port");
        EXPECT_FALSE (processor->portOpen.load());
        return; // no ALSA sequencer (/dev/snd/seq) here: the failure's report is what this machine can show
    }

    EXPECT_EQ (processor->portStatus, openText);
    bool listed = false;
    for (auto& device : juce::MidiOutput::getAvailableDevices())
        listed = listed || device.name == "Murmel MIDI";
    EXPECT_TRUE (listed);
}

TEST (VirtualPort, failedAttemptsLeaveNothingBehind)
{
    if (juce::File ("/dev/snd/seq").exists())
        GTEST_SKIP() << "this machine has an ALSA sequencer, so opening does not fail";

    // The timer tries again every 100 ms for as long as the application runs.
    murmel::test::AllocationGuard guard;
    for (int attempt = 0; attempt < 20; ++attempt)
        EXPECT_EQ (createVirtualPort ("Murmel MIDI"), nullptr);
    EXPECT_EQ (guard.allocations(), guard.frees());
}
