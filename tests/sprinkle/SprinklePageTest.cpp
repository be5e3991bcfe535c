// SPRINKLE on the Voice page: the button clicked, the page's timer ticked by hand
// and its clock moved, with an audio thread in the test playing into the processor.
#include "SprinklePlayer.h"
#include "editor/look/CandyLook.h"
#include "editor/voice/VoiceTab.h"
#include "params/ParameterIds.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace murmel;

namespace
{
juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

// Sizes are compared first, so the loops never read outside the smaller picture.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    if (a.getBounds() != b.getBounds())
        return false;
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// The eight parameters a pass can set, normalised and in a fixed order, so one comparison of two
// lists shows whether a pass left them all alone.
std::vector<float> sprinkledValues (Processor& p)
{
    std::vector<float> values;
    for (auto* id : { ids::root, ids::scale, ids::a4, ids::gate, ids::sens, ids::snap, ids::stick, ids::ghost })
        values.push_back (p.apvts.getParameter (id)->getValue());
    return values;
}

// Time is in the test's hands: the page reads now as its clock, and its timer callback runs only
// through tick(). A timeout of twenty seconds is therefore tested without waiting for it.
class SprinklePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv ("MURMEL_REDUCE_MOTION", "0", 1);
        processor->setPlayConfigDetails (2, 2, test::playerRate, test::playerBlock);
        processor->prepareToPlay (test::playerRate, test::playerBlock);
        page = std::make_unique<VoiceTab> (*processor);
        page->setLookAndFeel (&look());
        page->setBounds (0, 74, 1000, 646);
        page->setVisible (true);
        // Without this the real timer would also fire whenever click() runs the message loop,
        // adding ticks the test did not ask for.
        page->stopTimer();
        page->clock = [this] { return now; };
    }

    void TearDown() override
    {
        // The page goes before the processor it refers to, and lets go of the shared look first.
        page->setLookAndFeel (nullptr);
        page = nullptr;
        ::unsetenv ("MURMEL_REDUCE_MOTION");
    }

    // triggerClick only posts a message, so the button's action is wrapped to show when it has
    // run, and the message loop is pumped until then, for about a second at most.
    void click()
    {
        bool clicked = false;
        auto action = page->sprinkleButton.onClick;
        page->sprinkleButton.onClick = [&] { clicked = true; action(); };
        page->sprinkleButton.triggerClick();
        for (int i = 0; i < 200 && ! clicked; ++i)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
        // The wrapper refers to local variables of this function, so it must be taken off again
        // before returning.
        page->sprinkleButton.onClick = action;
    }

    /** The button as it looks with the pointer away: a triggered click leaves it
        pressed and hovered while there is no real pointer to move off it. */
    juce::Image buttonPicture()
    {
        page->sprinkleButton.setState (juce::Button::buttonNormal);
        return snapshot (page->sprinkleButton);
    }

    /** One tick of the page's timer, the clock moved on by ms. */
    void tick (double ms = 33.0)
    {
        // The clock moves first, so the callback already sees the new time.
        now += ms;
        page->timerCallback();
    }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    std::unique_ptr<VoiceTab> page;
    double now = 100000.0;
};
} // namespace

TEST_F (SprinklePage, twoQuickClicksCancelAndTheButtonReadsSprinkleAgain)
{
    test::Player player (*processor, {});
    // Taken before the first click, as the picture the button must return to pixel for pixel.
    const auto idle = buttonPicture();
    const auto before = sprinkledValues (*processor);

    click();
    EXPECT_TRUE (page->sprinkleButton.listening);
    EXPECT_EQ (page->statusText, "SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).");
    // Six seconds pass on the clock, but the player was given no phrase, so the pass has nothing
    // to finish on and goes on listening.
    tick (6000.0);
    EXPECT_EQ (page->statusText, "SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).")
        << "the invitation stays while the pass listens";
    EXPECT_FALSE (samePixels (buttonPicture(), idle)) << "LISTENING... and the fill";

    // The same button cancels while a pass is listening.
    click();
    EXPECT_FALSE (page->sprinkleButton.listening);
    EXPECT_EQ (page->statusText, "SPRINKLE cancelled.");
    EXPECT_TRUE (samePixels (buttonPicture(), idle));
    tick();
    EXPECT_EQ (page->statusText, "SPRINKLE cancelled.") << "the notice outlives the next tick";
    // Exact equality is right here: a cancelled pass must not write any parameter, not even with
    // its old value slightly rounded.
    EXPECT_EQ (sprinkledValues (*processor), before);
}

TEST_F (SprinklePage, aSungPhraseEndsThePassAndTheResultIsShown)
{
    test::Player player (*processor, test::aMinorPhrase());
    const auto idle = buttonPicture();

    click();
    // The audio thread sings faster than real time; the page's clock barely moves.
    for (int i = 0; i < 20000 && page->sprinkleButton.listening; ++i)
    {
        // The sleep gives the audio thread time to sing. Even all 20000 rounds move the page's
        // clock by only 200 ms, so the twenty-second limit cannot end the pass and only enough
        // singing can.
        juce::Thread::sleep (1);
        tick (0.01);
    }
    ASSERT_FALSE (page->sprinkleButton.listening);
    EXPECT_TRUE (page->statusText.startsWith ("Sprinkled: A minor (CADENZO ")) << page->statusText;
    // The parameters themselves are read as well as the text, so a result that was announced but
    // not applied would fail.
    EXPECT_EQ (processor->apvts.getParameter (ids::root)->getCurrentValueAsText(), "A");
    EXPECT_EQ (processor->apvts.getParameter (ids::scale)->getCurrentValueAsText(), "Natural Minor");
    EXPECT_TRUE (samePixels (buttonPicture(), idle)) << "the pill is empty again";

    // The result must still be there after four more seconds on the page's clock.
    tick (4000.0);
    EXPECT_TRUE (page->statusText.startsWith ("Sprinkled: ")) << "the result stays long enough to be read";
    EXPECT_EQ (player.allocations.load(), 0u);
}

// Both passes run out of time, but for different reasons: in the first no audio thread is running,
// in the second one runs without any singing. The page has to tell them apart in its message.
TEST_F (SprinklePage, withoutAudioOrSingingThePassSaysWhyAndChangesNothing)
{
    struct Case { bool audio; const char* text; };
    for (auto c : { Case { false, "SPRINKLE needs the audio running (press play or open the app's input)." },
                    Case { true, "SPRINKLE didn't hear enough singing. Sing a phrase or two and try again." } })
    {
        SCOPED_TRACE (c.text);
        // Declared inside the loop, so a player lives for one case only and is gone before the
        // next begins.
        std::unique_ptr<test::Player> player;
        if (c.audio)
            player = std::make_unique<test::Player> (*processor, std::vector<float> {});
        const auto before = sprinkledValues (*processor);

        click();
        tick (19000.0);
        EXPECT_TRUE (page->sprinkleButton.listening) << "twenty seconds are not over";
        // 19000 and 1100 ms make 20100, just past the limit of twenty seconds, while the tick
        // before it stopped one second short.
        tick (1100.0);
        EXPECT_FALSE (page->sprinkleButton.listening);
        EXPECT_EQ (page->statusText, c.text);
        EXPECT_EQ (sprinkledValues (*processor), before);
        // The engine must be back at 0 too, not only the button, since the next case starts a new
        // pass on the same processor.
        EXPECT_EQ (processor->noteEngine.sprinkleState.load(), 0);
        tick (6000.0);
    }
}
