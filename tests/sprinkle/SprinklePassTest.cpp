// SPRINKLE passes on a real processor, clicked and stepped the way the Voice page
// does it, while an audio thread in the test plays blocks into the processor.
#include "SprinklePlayer.h"
#include "params/ParameterIds.h"
#include "processor/voice/SprinklePass.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace murmel;

namespace
{
using test::aMinorPhrase;
using test::flatA4;
using test::Player;
constexpr double rate = test::playerRate;
constexpr int block = test::playerBlock;

/** The page's side of a pass: the button's state and the start time. */
struct Page
{
    Processor& processor;
    bool listening = false;
    float progress = 0.0f;
    double startMs = 0.0;

    juce::String click (double nowMs = juce::Time::getMillisecondCounterHiRes())
    {
        return clickSprinkle (processor, listening, progress, startMs, nowMs);
    }

    std::optional<juce::String> step (double nowMs = juce::Time::getMillisecondCounterHiRes())
    {
        return stepSprinkle (processor, listening, progress, startMs, nowMs);
    }

    /** Steps as the page's timer does until the pass ends; the audio thread plays
        faster than real time, so this takes no twenty seconds. */
    juce::String stepUntilDone (std::vector<float>* progressSeen = nullptr)
    {
        for (int i = 0; i < 100000; ++i)
        {
            if (auto text = step())
                return *text;
            if (progressSeen != nullptr)
                progressSeen->push_back (progress);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
        return "the pass never ended";
    }
};

const char* const sprinkledIds[] { ids::root, ids::scale, ids::a4, ids::gate, ids::sens, ids::snap, ids::stick, ids::ghost };

std::vector<float> parameterValues (Processor& p)
{
    std::vector<float> values;
    for (auto* id : sprinkledIds)
        values.push_back (p.apvts.getParameter (id)->getValue());
    return values;
}

float plain (Processor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

class SprinklePassTest : public ::testing::Test
{
protected:
    SprinklePassTest() { processor->prepareToPlay (rate, block); }

    void expectIdle()
    {
        EXPECT_FALSE (page.listening);
        EXPECT_EQ (page.progress, 0.0f);
        EXPECT_FALSE (processor->keyListen.load());
        EXPECT_EQ (processor->noteEngine.sprinkleState.load(), 0);
    }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    Page page { *processor };
};
} // namespace

TEST_F (SprinklePassTest, aSungPhraseSetsKeyTuningAndFeelAndSaysSo)
{
    Player player (*processor, aMinorPhrase());
    EXPECT_EQ (page.click(), "SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).");
    EXPECT_TRUE (page.listening);
    EXPECT_TRUE (processor->keyListen.load());

    std::vector<float> progressSeen;
    const auto text = page.stepUntilDone (&progressSeen);
    expectIdle();

    EXPECT_TRUE (text.startsWith ("Sprinkled: A minor (CADENZO ")) << text;
    EXPECT_TRUE (text.contains ("A4 = " + juce::String (plain (*processor, ids::a4), 1) + " Hz")) << text;
    EXPECT_TRUE (text.endsWith (" cents.")) << text;
    EXPECT_EQ (plain (*processor, ids::root), 9.0f);
    EXPECT_EQ (plain (*processor, ids::scale), 1.0f);
    EXPECT_NEAR (plain (*processor, ids::a4), flatA4, 1.0);
    // The test voice sings with a 30-cent vibrato, a note every 0.4 s.
    EXPECT_GT (plain (*processor, ids::snap), 15.0f);
    EXPECT_EQ (plain (*processor, ids::ghost), 40.0f);

    ASSERT_FALSE (progressSeen.empty());
    EXPECT_TRUE (std::is_sorted (progressSeen.begin(), progressSeen.end())) << "the fill only grows while listening";
    EXPECT_LT (progressSeen.back(), 1.0f);
    EXPECT_EQ (player.allocations.load(), 0u) << "the audio thread allocated during the pass";
}

TEST_F (SprinklePassTest, aSecondClickCancelsAndChangesNothing)
{
    Player player (*processor, aMinorPhrase());
    const auto before = parameterValues (*processor);

    page.click();
    std::this_thread::sleep_for (std::chrono::milliseconds (50));
    EXPECT_EQ (page.click(), "SPRINKLE cancelled.");
    expectIdle();
    EXPECT_EQ (page.step (page.startMs + 60000.0), std::nullopt) << "a cancelled pass has nothing left to end";
    EXPECT_EQ (parameterValues (*processor), before);
}

TEST_F (SprinklePassTest, silenceEndsAfterTwentySecondsWithoutSettingAnything)
{
    Player player (*processor, {});
    const auto before = parameterValues (*processor);

    page.click (1000.0);
    EXPECT_EQ (page.step (20999.0), std::nullopt) << "still within the twenty seconds";
    EXPECT_EQ (page.step (21001.0), "SPRINKLE didn't hear enough singing. Sing a phrase or two and try again.");
    expectIdle();
    EXPECT_EQ (parameterValues (*processor), before);
}

TEST_F (SprinklePassTest, cancellingAndRestartingAtOnceWhileAudioPlaysIsSafe)
{
    // Each restart zeroes the statistics; the cancel before it must have waited
    // until the audio thread left the hop it was collecting in. ThreadSanitizer
    // watches the counters, the key finder's settings and the reset.
    Player player (*processor, aMinorPhrase());
    const auto before = parameterValues (*processor);
    juce::Random random (15);

    for (int i = 0; i < 300; ++i)
    {
        ASSERT_TRUE (page.click().startsWith ("SPRINKLE is listening"));
        if (random.nextBool())
            std::this_thread::sleep_for (std::chrono::microseconds (random.nextInt (3000)));
        ASSERT_EQ (page.click(), "SPRINKLE cancelled.");
    }
    expectIdle();
    EXPECT_EQ (parameterValues (*processor), before);

    // A pass after all that starts from zero and still finds the key.
    page.click();
    EXPECT_EQ (processor->noteEngine.sprinkleState.load(), 1);
    EXPECT_TRUE (page.stepUntilDone().startsWith ("Sprinkled: A minor")) ;
    EXPECT_EQ (player.allocations.load(), 0u);
}

TEST (SprinklePassWithoutAudio, saysTheAudioMustRunAndChangesNothing)
{
    auto processor = test::makeStandaloneProcessor();
    processor->prepareToPlay (rate, block);
    const auto before = parameterValues (*processor);
    Page page { *processor };

    page.click (0.0);
    EXPECT_EQ (page.step (20001.0), "SPRINKLE needs the audio running (press play or open the app's input).");
    EXPECT_FALSE (page.listening);
    EXPECT_EQ (processor->noteEngine.sprinkleState.load(), 0);
    EXPECT_FALSE (processor->keyListen.load());
    EXPECT_EQ (parameterValues (*processor), before);

    // A cancel without audio does not wait for ever either.
    page.click (0.0);
    EXPECT_EQ (page.click (0.0), "SPRINKLE cancelled.");
    EXPECT_EQ (processor->noteEngine.sprinkleState.load(), 0);
}
