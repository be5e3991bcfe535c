// MIDI learn on the BOARD page while an audio thread plays: controllers arrive
// through processBlock on that thread and the page's own timer shows what was learned.
#include "editor/board/BoardTab.h"
#include "processor/MurmelProcessor.h"

#include "common/AllocationGuard.h"
#include "common/ProcessorFixture.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

using namespace murmel;

namespace
{
bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 1000 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

/** An audio thread that plays blocks until stopped and sends each controller that
    the test queues, one per block. */
class AudioThread
{
public:
    explicit AudioThread (Processor& p) : processor (p), thread ([this] { run(); }) {}
    ~AudioThread()
    {
        running = false;
        thread.join();
    }

    void send (int number, int value) { pending.store (number << 8 | value); }
    bool idle() const { return pending.load() < 0; }
    /** Allocations made by the block that carried the last controller. */
    size_t allocations() const { return lastAllocations.load(); }

private:
    void run()
    {
        juce::AudioBuffer<float> buffer (2, 256);
        auto midi = test::reservedMidiBuffer();
        while (running)
        {
            buffer.clear();
            midi.clear();
            const int message = pending.load();
            if (message >= 0)
                midi.addEvent (juce::MidiMessage::controllerEvent (1, message >> 8, message & 0xFF), 7);
            size_t allocated = 0;
            {
                test::AllocationGuard guard;
                processor.processBlock (buffer, midi);
                allocated = guard.allocations();
            }
            if (message >= 0)
            {
                lastAllocations.store (allocated);
                pending.store (-1);
            }
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    }

    Processor& processor;
    std::atomic<bool> running { true };
    std::atomic<int> pending { -1 };
    std::atomic<size_t> lastAllocations { 0 };
    std::thread thread;
};
} // namespace

TEST (BoardLearnThreads, AControllerLearnedOnTheAudioThreadShowsOnItsControl)
{
    auto processor = test::makeStandaloneProcessor();
    processor->prepareToPlay (48000.0, 256);
    BoardTab page (*processor);
    page.setBounds (0, 74, 1000, 646);
    page.setVisible (true); // starts the page's timer

    BoardTab::Item* reverb = nullptr;
    for (auto* item : page.items)
        if (item->tree["param"].toString() == "rvbMix")
            reverb = item;
    ASSERT_NE (reverb, nullptr);

    AudioThread audio (*processor);

    page.learnButton.setToggleState (true, juce::sendNotification);
    const auto press = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), { 30.0f, 30.0f },
                                         juce::ModifierKeys::leftButtonModifier, 1.0f, 0, 0, 0, 0, reverb, reverb,
                                         juce::Time::getCurrentTime(), { 30.0f, 30.0f }, juce::Time::getCurrentTime(), 1,
                                         false);
    reverb->mouseDown (press);
    EXPECT_EQ (reverb->learnLabel(), "move a knob...");

    // The sustain pedal leaves learning armed; the page keeps showing it waiting.
    audio.send (64, 127);
    ASSERT_TRUE (pumpUntil ([&] { return audio.idle() && page.shownCc == 64; }));
    EXPECT_EQ (reverb->learnLabel(), "move a knob...");
    EXPECT_EQ (audio.allocations(), 0u);

    audio.send (30, 127);
    EXPECT_TRUE (pumpUntil ([&] { return page.shownCc == 30 && page.shownCcValue == 127; }))
        << "the timer never showed the new controller";
    EXPECT_EQ (reverb->learnLabel(), "CC 30");
    EXPECT_EQ (page.midiLineText(), "MIDI in: CC 30 = 127");
    EXPECT_TRUE (page.isLearning()) << "learn mode stays on for the next control";

    // The control's parameter follows the learned controller.
    EXPECT_TRUE (pumpUntil ([&] { return processor->apvts.getParameter ("rvbMix")->getValue() > 0.999f; }));

    // Learning again in a row, here with a value the parameter already has, so that
    // the block does nothing but learn: it allocates nothing. (A block that moves a
    // parameter also tells the controls' attachments, which post to the message
    // thread through the framework's own queue.)
    reverb->mouseDown (press);
    audio.send (31, 127);
    EXPECT_TRUE (pumpUntil ([&] { return reverb->learnLabel() == "CC 31" && page.shownCc == 31; }));
    EXPECT_EQ (audio.allocations(), 0u) << "the audio thread allocated while learning";
    EXPECT_EQ (processor->ccMap[30].load(), -1);
}
