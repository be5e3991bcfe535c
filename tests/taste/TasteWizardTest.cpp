// The Taste Test wizard on a real, prepared processor. The test plays the audio
// thread's part: it pushes blocks through processBlock, or publishes a capture's
// count and means itself, and moves the capture's start back instead of waiting.
#include "common/ProcessorFixture.h"
#include "editor/Editor.h"
#include "editor/look/Palettes.h"
#include "editor/voice/TasteTest.h"
#include "params/ParameterIds.h"
#include "processor/state/MicProfileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>

using namespace murmel;

namespace
{
constexpr double rate = 48000.0;
constexpr int hopSamples = 256; // one analysis hop at 48 kHz

// Runs the message loop in slices of 5 ms until the condition holds or 400 slices, about two
// seconds, are spent. The condition is asked once more at the end, so a change made by the last
// slice still counts; it must therefore bear being called again after it has come true.
bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 400 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

/** A click as the user makes it: ignored while the button is disabled. */
void click (juce::Button& button)
{
    if (! button.isEnabled())
    {
        button.triggerClick();
        // No handler call is expected here, so there is nothing to wait for; a fixed 20 ms gives a
        // click that got through by mistake the time to show its effect.
        juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
        return;
    }
    // SAVE and CLOSE may delete the wizard, and the button with it, while the loop runs.
    juce::Component::SafePointer<juce::Button> alive (&button);
    // triggerClick delivers the click later, through the message loop, so the handler is wrapped
    // to tell when it has run. The flag is set before the real handler is called and lives in this
    // function, so it can still be read if that handler destroys the button.
    bool clicked = false;
    const auto before = button.onClick;
    button.onClick = [&clicked, before] { clicked = true; if (before) before(); };
    button.triggerClick();
    pumpUntil ([&] { return clicked; });
    // A surviving button gets its own handler back; the wrapper refers to a local flag that ends
    // with this function.
    if (alive != nullptr)
        alive->onClick = before;
}

// The parameter's value in its own unit rather than the host's 0 to 1 range, so a test can compare
// with -48 dB or slot 3 directly.
float plain (Processor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Normalised values in the processor's parameter order; two such lists compare equal when no
// parameter moved in between.
std::vector<float> allParameterValues (Processor& p)
{
    std::vector<float> values;
    for (auto* parameter : p.getParameters())
        values.push_back (parameter->getValue());
    return values;
}

// Gives a test a prepared processor and a start without a stored profile file, so slots load their
// defaults unless the test writes the file itself. The file lies on disk and would outlive a test,
// hence the deletion at both ends. Wizards are locals of the test body and refer to the processor,
// which as a fixture member outlives them.
class TasteWizard : public ::testing::Test
{
protected:
    TasteWizard()
    {
        micProfileFile().deleteFile();
        processor->prepareToPlay (rate, 512);
    }
    ~TasteWizard() override { micProfileFile().deleteFile(); }

    std::unique_ptr<TasteTest> open()
    {
        auto wizard = std::make_unique<TasteTest> (*processor);
        // The card's pixel positions in the painting test follow from this size: a 560 by 400 card
        // centred in 1000 by 720 starts at (220, 160).
        wizard->setBounds (0, 0, 1000, 720);
        // Closing is merely counted here, so the wizard stays alive after SAVE or CLOSE and can
        // still be examined.
        wizard->onClose = [this] { ++closes; };
        return wizard;
    }

    /** Plays blocks of a signal into the processor: hops of 256 samples each. */
    void play (int hops, const std::function<float (int64_t)>& signal = {})
    {
        juce::AudioBuffer<float> buffer (2, hopSamples);
        auto midi = test::reservedMidiBuffer();
        for (int h = 0; h < hops; ++h)
        {
            // The sample index runs on across blocks and calls, so a signal computed from it has
            // no jump where one call ends and the next begins. Both channels get the same sample,
            // and an empty function plays silence.
            for (int i = 0; i < hopSamples; ++i, ++played)
                for (int ch = 0; ch < 2; ++ch)
                    buffer.setSample (ch, i, signal ? signal (played) : 0.0f);
            midi.clear();
            processor->processBlock (buffer, midi);
        }
    }

    /** Ends the running capture as the timer does once its time is up. */
    static void timeUp (TasteTest& wizard)
    {
        // Moving the start back by the step's length plus 1 ms puts the capture just past its end:
        // a step of 3 seconds moves by 3001 ms. The timer callback is then called directly, so no
        // real time has to pass.
        wizard.startMs -= wizard.steps()[(size_t) wizard.step].seconds * 1000.0 + 1.0;
        wizard.timerCallback();
    }

    /** A capture whose measurements the test publishes itself. */
    void capture (TasteTest& wizard, int32_t count, float meanA, float meanB = 0.0f)
    {
        // START comes first, since timeUp needs a running capture to end. No block is played
        // between the stores and timeUp, so the wizard judges exactly the numbers given here.
        click (wizard.startButton);
        auto& engine = processor->noteEngine;
        engine.calibCount.store (count);
        engine.calibMeanA.store (meanA);
        engine.calibMeanB.store (meanB);
        timeUp (wizard);
    }

    // Goes forward one click per step and does nothing if the wizard is already there. The target
    // 9 is the state after the last step, where START has become SAVE.
    void skipTo (TasteTest& wizard, int step)
    {
        while (wizard.step < step)
            click (wizard.skipButton);
    }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    int closes = 0;
    int64_t played = 0;
};
} // namespace

TEST_F (TasteWizard, calibratesTheChosenInterfaceSlotOrElseTheUsersOwn)
{
    struct Case { int mic; int slot; const char* line; };
    for (auto c : { Case { 0, 3, "Saving to: My Taste Test   (step 1 of 9)" },
                    Case { 1, 1, "Saving to: M-Audio AIR series   (step 1 of 9)" },
                    Case { 2, 2, "Saving to: Focusrite Scarlett   (step 1 of 9)" },
                    Case { 3, 3, "Saving to: My Taste Test   (step 1 of 9)" } })
    {
        // Set before the wizard is opened, because the slot and its profile are expected to be in
        // place as soon as it is constructed.
        test::setParameter (*processor, ids::mic, (float) c.mic);
        const auto wizard = open();
        EXPECT_EQ (wizard->slot, c.slot);
        EXPECT_EQ (wizard->slotLine(), c.line);
        EXPECT_EQ (wizard->profile.gate, defaultMicProfile (c.slot).gate) << "the slot's stored profile is loaded";
        EXPECT_EQ (wizard->startButton.getButtonText(), "START");
        EXPECT_TRUE (wizard->skipButton.isEnabled());
        EXPECT_EQ (wizard->getTitle(), "Taste Test calibration");
        EXPECT_TRUE (wizard->getWantsKeyboardFocus());
    }
}

TEST_F (TasteWizard, aRoomCaptureOnTheRealProcessorCountsItsHopsAndSetsTheGate)
{
    auto wizard = open();
    play (4);

    // Nineteen hops of room tone are one too few.
    click (wizard->startButton);
    EXPECT_EQ (processor->noteEngine.calibStep.load(), 0);
    EXPECT_EQ (wizard->statusText, "Listening...");
    // The fixed seed makes the noise the same in each run.
    juce::Random noise (7);
    // Uniform noise between -0.003 and 0.003 peaks near -50 dB of full scale, which leaves clear
    // room below the -40 dB limit checked at the end.
    const auto room = [&] (int64_t) { return 0.003f * (noise.nextFloat() * 2.0f - 1.0f); };
    // Blocks of 256 samples are one hop long, so 19 blocks must give a count of 19, one below the
    // 20 the room step needs.
    play (19, room);
    timeUp (*wizard);
    EXPECT_EQ (processor->noteEngine.calibCount.load(), 19);
    EXPECT_EQ (wizard->statusText, "Hmm, no sound reached Murmel. Check the input and press START.");
    EXPECT_EQ (wizard->step, 0);
    EXPECT_EQ (processor->noteEngine.calibStep.load(), -1);
    EXPECT_EQ (plain (*processor, ids::gate), -48.0f);

    // These two silent hops are played while calibStep is -1, so the engine has run idle between
    // the failed capture and the next.
    play (2);
    click (wizard->startButton);
    play (60, room);
    timeUp (*wizard);
    // The expected gate and message are built from the mean the engine itself measured, so the
    // test needs no exact level for the noise.
    const float roomDb = processor->noteEngine.calibMeanA.load();
    const float gate = juce::jlimit (-72.0f, -24.0f, roomDb + 10.0f);
    EXPECT_EQ (wizard->step, 1);
    EXPECT_EQ (wizard->statusText,
               "Room at " + juce::String (roomDb) + " dB: the gate is now " + juce::String (gate) + " dB.");
    EXPECT_LT (roomDb, -40.0f);
    // The parameter stores its value in the 0 to 1 range, and the way there and back can round,
    // hence the tolerance; the profile keeps the float itself and is compared exactly.
    EXPECT_NEAR (plain (*processor, ids::gate), gate, 0.01f) << "the gate follows the room at once";
    EXPECT_EQ (wizard->profile.gate, gate);
}

TEST_F (TasteWizard, eachCaptureReportsItsResultOrWhyItFailed)
{
    struct Case { int step; int32_t count; float a, b; int stepAfter; const char* text; float gate; };
    // One step of each sort is tried, room, vowel and drum, with a count just too small and with
    // enough. A rejected row stays on its step, an accepted one moves on by one.
    const Case cases[] {
        { 0, 19, -70.0f, 0.0f, 0, "Hmm, no sound reached Murmel. Check the input and press START.", -48.0f },
        { 0, 40, -70.0f, 0.0f, 1, "Room at -70 dB: the gate is now -60 dB.", -60.0f },
        { 0, 40, -90.0f, 0.0f, 1, "Room at -90 dB: the gate is now -72 dB.", -72.0f },
        { 0, 40, -20.0f, 0.0f, 1, "Room at -20 dB: the gate is now -24 dB.", -24.0f },
        { 3, 5, 310.0f, 2280.0f, 3, "I didn't catch a steady note. Sing a little louder, closer to the mic, and press START.", -48.0f },
        { 3, 12, 310.0f, 2280.0f, 4, "Got it: 310 / 2280 Hz.", -48.0f },
        { 7, 1, 0.2f, 0.3f, 7, "I heard fewer than two hits. Try again a bit louder.", -48.0f },
        { 7, 2, 0.125f, 0.25f, 8, "Got 2 hits.", -48.0f },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.text);
        // The rows share one processor, and an accepted room capture moves its gate, for example
        // to -60 dB. Without this reset the vowel and drum rows, which expect -48, would see the
        // gate of an earlier row.
        test::setParameter (*processor, ids::gate, -48.0f);
        auto wizard = open();
        skipTo (*wizard, c.step);
        capture (*wizard, c.count, c.a, c.b);
        EXPECT_EQ (wizard->statusText, c.text);
        EXPECT_EQ (wizard->step, c.stepAfter);
        EXPECT_FALSE (wizard->listening);
        // After a failure the ring stays full on the same step; a success moves on and starts the
        // next step with an empty ring.
        EXPECT_EQ (wizard->progress, c.stepAfter == c.step ? 1.0f : 0.0f);
        EXPECT_EQ (processor->noteEngine.calibStep.load(), -1);
        EXPECT_NEAR (plain (*processor, ids::gate), c.gate, 0.01f);
    }
}

TEST_F (TasteWizard, startDuringACaptureDoesNothingAndCloseEndsIt)
{
    auto wizard = open();
    skipTo (*wizard, 6);
    click (wizard->startButton);
    const auto started = wizard->startMs;
    // A marker text: a second START that took effect would replace it with "Listening..." and also
    // move startMs.
    wizard->statusText = "changed by nobody";
    click (wizard->startButton);
    EXPECT_EQ (wizard->startMs, started);
    EXPECT_EQ (wizard->statusText, "changed by nobody");
    EXPECT_EQ (processor->noteEngine.calibStep.load(), 6);
    EXPECT_TRUE (wizard->isTimerRunning());

    click (wizard->closeButton);
    EXPECT_EQ (processor->noteEngine.calibStep.load(), -1);
    EXPECT_FALSE (wizard->isTimerRunning());
    EXPECT_EQ (closes, 1);

    // The wizard gone mid-capture leaves no capture running either.
    auto another = open();
    click (another->startButton);
    // Destroyed without a click on CLOSE, so ending the capture is up to the wizard's destruction
    // here.
    another.reset();
    EXPECT_EQ (processor->noteEngine.calibStep.load(), -1);
}

TEST_F (TasteWizard, afterTheLastStepOnlySaveAndCloseAreLeft)
{
    auto wizard = open();
    // Steps count from 0, so step 8 is shown as "step 9 of 9". Step 9 lies past the table, and the
    // line must stay at 9 rather than show 10.
    skipTo (*wizard, 8);
    EXPECT_EQ (wizard->slotLine(), "Saving to: My Taste Test   (step 9 of 9)");
    click (wizard->skipButton);
    EXPECT_EQ (wizard->step, 9);
    EXPECT_EQ (wizard->slotLine(), "Saving to: My Taste Test   (step 9 of 9)");
    EXPECT_EQ (wizard->startButton.getButtonText(), "SAVE");
    EXPECT_FALSE (wizard->skipButton.isEnabled());
    click (wizard->skipButton);
    EXPECT_EQ (wizard->step, 9) << "a disabled SKIP does nothing";
}

TEST_F (TasteWizard, saveWritesTheSlotAndSwitchesToIt)
{
    struct Case { int mic; const char* key; };
    for (auto c : { Case { 0, "3" }, Case { 2, "2" } })
    {
        SCOPED_TRACE (c.key);
        // Slot 1 and the entry "0", which is not even an object, are not the slots being saved.
        // They are there to show that saving merges into the file instead of writing it anew.
        micProfileFile().replaceWithText (R"({ "1": { "gate": -41, "hp": 33, "input": 2 }, "0": "odd but kept" })");
        // The processor's timer applies a newly chosen slot; the user's own low cut and
        // input come after that.
        test::setParameter (*processor, ids::mic, (float) c.mic);
        // Waits until the processor has taken over the slot; otherwise its timer could apply the
        // slot's profile later and overwrite the low cut and input set next.
        pumpUntil ([&] { return processor->micSlot.load() == c.mic; });
        test::setParameter (*processor, ids::hp, 123.5f);
        test::setParameter (*processor, ids::input, 2.0f);
        auto wizard = open();
        const auto loaded = wizard->profile;

        // A vowel measured on the way; everything else skipped keeps its loaded value.
        skipTo (*wizard, 2);
        // Step 2 is the second vowel, so the two means are expected in f1[1] and f2[1] of the
        // saved profile.
        capture (*wizard, 30, 470.0f, 1950.0f);
        skipTo (*wizard, 9);
        click (wizard->startButton);
        EXPECT_EQ (closes, 1);
        // The next row counts its own closing from zero.
        closes = 0;

        juce::MemoryBlock bytes;
        micProfileFile().loadFileAsData (bytes);
        // The file is read as raw bytes so that its line endings are seen as written; they must be
        // CR LF.
        EXPECT_GT (bytes.toString().indexOf ("\r\n"), 0);
        const auto root = juce::JSON::parse (bytes.toString());
        EXPECT_EQ ((double) root["1"]["gate"], -41.0) << "the other slots stay";
        EXPECT_EQ (root["0"].toString(), "odd but kept");

        const auto saved = loadMicProfile (juce::String (c.key).getIntValue());
        EXPECT_TRUE (saved.calibrated);
        // The room step was skipped, so the gate is the loaded one. The low cut and input come
        // from the processor's current parameters instead, which is why 123.5 and 2 were set
        // before the wizard was opened.
        EXPECT_EQ (saved.gate, loaded.gate);
        EXPECT_NEAR (saved.hp, 123.5f, 0.001f);
        EXPECT_EQ (saved.input, 2);
        EXPECT_EQ (saved.f1[1], 470.0f);
        EXPECT_EQ (saved.f2[1], 1950.0f);
        EXPECT_EQ (saved.f1[0], loaded.f1[0]);
        EXPECT_EQ (saved.low, loaded.low);
        // The example has 20 characters. A time with an offset such as +0100 in place of the Z has
        // 24, hence the 4 extra.
        EXPECT_EQ (saved.when.length(), juce::String ("20240315T142530.250Z").length() + (saved.when.endsWith ("Z") ? 0 : 4));

        // Saving also selects the slot: in the first row the parameter goes from 0 to 3.
        EXPECT_EQ (plain (*processor, ids::mic), (float) juce::String (c.key).getIntValue());
        // Entry 6 carries f2 of the second vowel, the 1950 Hz captured above.
        EXPECT_EQ (processor->calibration[6].load(), 1950.0f) << "the saved profile is applied at once";
    }
}

TEST_F (TasteWizard, anUnreadableProfileFileIsKeptAsABackup)
{
    // JSON cut off in the middle, so it cannot be parsed and there are no slots to merge with.
    const juce::String broken = "{ \"1\": { \"gate\": -41,";
    // The null line ending leaves the text as it is, so the backup can be compared with it
    // character for character.
    micProfileFile().replaceWithText (broken, false, false, nullptr);
    auto wizard = open();
    skipTo (*wizard, 9);
    click (wizard->startButton);
    EXPECT_EQ (closes, 1);
    EXPECT_EQ (micProfileFile().getSiblingFile ("mic-profiles.json.bak").loadFileAsString(), broken);
    EXPECT_TRUE (loadMicProfile (3).calibrated);
}

TEST_F (TasteWizard, aRefusedWriteKeepsTheWizardOpenAndChangesNothing)
{
    const juce::String before = R"({ "3": { "gate": -41, "hp": 33, "input": 2 } })";
    micProfileFile().replaceWithText (before, false, false, nullptr);
    auto wizard = open();
    skipTo (*wizard, 9);
    // Taken after the skipping, so the refused save is the one thing that happens between these
    // values and the comparison.
    const auto parameters = allParameterValues (*processor);
    const auto calibration = processor->calibration[0].load();

    rlimit old {};
    getrlimit (RLIMIT_FSIZE, &old);
    // Exceeding the file size limit raises SIGXFSZ, which ends the process by default. With the
    // signal ignored, the write fails with an error that the save can report.
    const auto previous = std::signal (SIGXFSZ, SIG_IGN);
    rlimit lowered = old;
    // Lowers the soft limit alone, since it can be raised again up to the untouched hard limit.
    // The old file has 46 characters, more than the 32 bytes allowed, so it can only come through
    // whole if the save leaves it in place until the new data is written.
    lowered.rlim_cur = 32;
    setrlimit (RLIMIT_FSIZE, &lowered);
    click (wizard->startButton);
    // The limit holds for the whole process, so it is lifted before any expectation runs and might
    // write output of its own.
    setrlimit (RLIMIT_FSIZE, &old);
    std::signal (SIGXFSZ, previous);

    EXPECT_EQ (wizard->statusText, "Couldn't save the mic profile.");
    EXPECT_EQ (wizard->step, 9);
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (micProfileFile().loadFileAsString(), before);
    EXPECT_EQ (allParameterValues (*processor), parameters);
    EXPECT_EQ (processor->calibration[0].load(), calibration);

    // SAVE again once the disk takes it.
    click (wizard->startButton);
    EXPECT_EQ (closes, 1);
    EXPECT_TRUE (loadMicProfile (3).calibrated);
    EXPECT_EQ (plain (*processor, ids::mic), 3.0f);
}

TEST_F (TasteWizard, theEditorOpensItOverEverythingAndClosesItOnSave)
{
    Editor editor (*processor);
    juce::TextButton* tasteButton = nullptr;
    // Walks the component tree to any depth and finds the button by its caption. The lambda is
    // held in a std::function so that it can call itself by reference.
    std::function<void (juce::Component&)> find = [&] (juce::Component& c)
    {
        for (auto* child : c.getChildren())
        {
            if (auto* b = dynamic_cast<juce::TextButton*> (child); b != nullptr && b->getButtonText() == "TASTE TEST")
                tasteButton = b;
            find (*child);
        }
    };
    find (editor);
    ASSERT_NE (tasteButton, nullptr);
    click (*tasteButton);
    auto* first = dynamic_cast<TasteTest*> (editor.getOverlay());
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getBounds(), editor.getLocalBounds());

    // Opening it again starts a fresh wizard.
    click (first->skipButton);
    editor.openTaste();
    // The overlay is looked up again because the earlier pointer belongs to the wizard that was
    // replaced.
    auto* wizard = dynamic_cast<TasteTest*> (editor.getOverlay());
    ASSERT_NE (wizard, nullptr);
    EXPECT_EQ (wizard->step, 0);

    // Becomes null once the wizard is deleted, so its end can be awaited without touching a
    // dangling pointer.
    juce::Component::SafePointer<juce::Component> open (wizard);
    skipTo (*wizard, 9);
    click (wizard->startButton);
    EXPECT_TRUE (pumpUntil ([&] { return open == nullptr; }));
    EXPECT_EQ (editor.getOverlay(), nullptr);
}

namespace
{
// A clipped image shares its pixels with the source; the copy makes the region independent of it.
juce::Image region (const juce::Image& image, juce::Rectangle<int> area) { return image.getClippedImage (area).createCopy(); }

// Reads the second image over the extent of the first, so callers pass regions cut from the same
// rectangle.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Counts the pixels whose red, green and blue differences add up to less than 24, which lets
// slightly blended edges count: differences of 10, 10 and 3 pass, 10, 10 and 4 do not.
int pixelsNear (const juce::Image& image, juce::Colour colour)
{
    int n = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
        {
            const auto p = image.getPixelAt (x, y);
            n += std::abs (p.getRed() - colour.getRed()) + std::abs (p.getGreen() - colour.getGreen())
                     + std::abs (p.getBlue() - colour.getBlue()) < 24 ? 1 : 0;
        }
    return n;
}
} // namespace

TEST_F (TasteWizard, paintsTheCardWithTheStepItsProgressAndTheStatus)
{
    auto wizard = open();
    const auto snapshot = [&] { return wizard->createComponentSnapshot (wizard->getLocalBounds(), true, 1.0f); };
    const auto first = snapshot();
    ASSERT_EQ (first.getWidth(), 1000);

    // The editor shows through the darkened backdrop around the 560 by 400 card at (220, 160).
    EXPECT_EQ (first.getPixelAt (5, 5).getAlpha(), 0x99);
    EXPECT_EQ (first.getPixelAt (5, 5).getRed(), 0);
    EXPECT_EQ (first.getPixelAt (500, 300).getAlpha(), 0xFF);

    // The ring, centred at (690, 410): half full is pink from 12 o'clock clockwise to 6.
    wizard->progress = 0.5f;
    const auto half = snapshot();
    // The two samples mirror each other, 35 to 45 pixels right and left of the centre at x 690.
    // Each has 200 pixels, so more than 60 means a good part of the ring's stroke without asking
    // for its exact width.
    EXPECT_GT (pixelsNear (region (half, { 725, 400, 10, 20 }), col::pink), 60) << "3 o'clock";
    EXPECT_EQ (pixelsNear (region (half, { 645, 400, 10, 20 }), col::pink), 0) << "9 o'clock";
    EXPECT_GT (pixelsNear (region (half, { 645, 400, 10, 20 }), col::card2), 60);
    EXPECT_EQ (pixelsNear (region (first, { 725, 400, 10, 20 }), col::pink), 0) << "empty before a capture";

    // The status line in (250, 380, 360, 60), the step in its title and instruction.
    const juce::Rectangle<int> status { 250, 380, 360, 60 }, title { 250, 270, 500, 34 }, instruction { 250, 310, 500, 60 };
    EXPECT_EQ (pixelsNear (region (first, status), col::text), 0);
    click (wizard->startButton);
    const auto listening = snapshot();
    EXPECT_GT (pixelsNear (region (listening, status), col::text), 30) << "\"Listening...\"";
    // Starting a capture must leave the title as it was; it changes with the step, as the SKIP
    // below shows.
    EXPECT_TRUE (samePixels (region (first, title), region (listening, title)));

    click (wizard->skipButton);
    const auto next = snapshot();
    EXPECT_FALSE (samePixels (region (first, title), region (next, title)));
    EXPECT_FALSE (samePixels (region (first, instruction), region (next, instruction)));
    EXPECT_GT (pixelsNear (region (next, title), col::text), 30);
    EXPECT_GT (pixelsNear (region (next, instruction), col::muted), 30);

    const juce::Rectangle<int> slotLine { 250, 230, 500, 20 };
    // The digits alone differ between these two lines, so exact pixels are compared rather than a
    // count of coloured ones.
    EXPECT_FALSE (samePixels (region (first, slotLine), region (next, slotLine))) << "step 1 of 9, then 2 of 9";
}
