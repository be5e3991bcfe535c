// SPRINKLE and the Taste Test in the running application, driven by clicks while the
// JACK feeder sings or hisses into its input; the results are read back from the
// settings file and the mic-profile file the application leaves behind.
#include "RunningApp.h"

#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"

namespace
{
using namespace murmel::test;

constexpr int pageTop = 74;

class SprinkleTasteApp : public RunningApp
{
protected:
    void start (const juce::String& logName)
    {
        ASSERT_NO_FATAL_FAILURE (RunningApp::start (logName));
        editorOrigin = { 0, where.height - editorHeight };
        tool ({ "xdotool", "windowfocus", window });
    }

    /** The part of a fresh screenshot at an area given in editor coordinates. */
    juce::Image editorArea (juce::Rectangle<int> area, const juce::String& name = "sprinkle-taste-probe.png") const
    {
        auto image = screenshot (name);
        if (! image.isValid())
            return {};
        return image.getClippedImage (area + editorOrigin).createCopy();
    }

    void clickAt (juce::Point<int> inEditor) const
    {
        click (inEditor + editorOrigin);
        juce::Thread::sleep (200);
        // Away again, so no hover glow stays in the pictures compared.
        tool ({ "xdotool", "mousemove", "--window", window, "5", juce::String (editorOrigin.y + 700) });
    }

    /** Polls until the condition holds or the time is up; screenshots take a while, so
        the time is the clock's. */
    static bool within (double ms, const std::function<bool()>& condition)
    {
        const auto end = juce::Time::getMillisecondCounterHiRes() + ms;
        while (! condition())
        {
            if (juce::Time::getMillisecondCounterHiRes() > end)
                return false;
            juce::Thread::sleep (100);
        }
        return true;
    }

    /** Clicks until the area's picture changes; a click that a slow start missed is
        repeated, but only after long enough that a slow one cannot count twice. */
    bool clickUntilChanged (juce::Point<int> at, juce::Rectangle<int> watched, double waitMs = 10000.0) const
    {
        const auto before = editorArea (watched);
        for (int attempt = 0; attempt < 2; ++attempt)
        {
            clickAt (at);
            if (within (waitMs, [&] { return ! same (editorArea (watched), before); }))
                return true;
        }
        return false;
    }

    static bool same (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid() || a.getBounds() != b.getBounds())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                    return false;
        return true;
    }

    static void stop (std::unique_ptr<Subprocess>& process)
    {
        process->signal (SIGTERM);
        process->waitForExit (5000);
    }

    /** The processor state the application saved at exit, restored into a processor here. */
    std::unique_ptr<murmel::Processor> savedProcessor() const
    {
        juce::MemoryBlock state;
        if (! state.fromBase64Encoding (storedSettings()["filterState"]))
            return nullptr;
        auto processor = std::make_unique<murmel::Processor>();
        processor->setStateInformation (state.getData(), (int) state.getSize());
        return processor;
    }

    static juce::String valueText (murmel::Processor& p, const char* id)
    {
        return p.apvts.getParameter (id)->getCurrentValueAsText();
    }

    static float plain (murmel::Processor& p, const char* id)
    {
        auto* parameter = p.apvts.getParameter (id);
        return parameter->convertFrom0to1 (parameter->getValue());
    }
};

TEST_F (SprinkleTasteApp, SprinkleOnAFlatAMinorPhraseSetsKeyScaleAndTuning)
{
    start ("sprinkle-app.log");
    // An A-minor phrase at A4 = 440 Hz lowered by 20 cents, again and again.
    auto feeder = feed ({ "--notes", "57:0.35:0.05,60:0.35:0.05,64:0.35:0.05,69:0.35:0.05,67:0.35:0.05,64:0.35:0.05,"
                                     "65:0.35:0.05,64:0.35:0.05,62:0.35:0.05,60:0.35:0.05,59:0.35:0.05,57:0.35:0.05,"
                                     "64:0.35:0.05,60:0.35:0.05,57:0.9:0.05",
                          "--a4", "440", "--cents", "-20", "--loop" },
                        "feeder-a-minor.log");

    // The inside of the SPRINKLE pill at (780, 352, 170, 38) of the page reads
    // LISTENING... and fills while the pass runs, and looks as before once it has ended.
    const juce::Rectangle<int> pill { 792, pageTop + 360, 146, 22 };
    const auto idle = editorArea (pill);
    ASSERT_TRUE (clickUntilChanged ({ 865, pageTop + 371 }, pill)) << "SPRINKLE did not start listening";
    screenshot ("sprinkle-app-listening.png");

    // About six voiced seconds of the phrase end the pass, twenty seconds at most. The
    // pill then looks as before; a slow build may leave it a shade apart, so the wait
    // also ends once those twenty seconds are certainly over.
    within (25000.0, [&] { return same (editorArea (pill), idle); });
    screenshot ("sprinkle-app-done.png");
    stop (feeder);
    quit();

    auto restored = savedProcessor();
    ASSERT_NE (restored, nullptr) << "no filterState in " << settingsFile().getFullPathName();
    EXPECT_EQ (valueText (*restored, murmel::ids::root), "A");
    EXPECT_EQ (valueText (*restored, murmel::ids::scale), "Natural Minor");
    EXPECT_NEAR (plain (*restored, murmel::ids::a4), 434.9f, 1.0f);
}

TEST_F (SprinkleTasteApp, TheTasteTestMeasuresTheRoomAndSavesTheProfile)
{
    start ("taste-app.log");
    auto feeder = feed ({ "--noise", "0.004", "--seconds", "600" }, "feeder-room.log");

    // The card of the wizard: 560 by 400 in the middle of the editor.
    const int x0 = (editorWidth - 560) / 2, y0 = (editorHeight - 400) / 2;
    const juce::Rectangle<int> title { x0 + 30, y0 + 110, 500, 34 };
    const juce::Point<int> startButton { x0 + 124, y0 + 353 }, skipButton { x0 + 294, y0 + 353 };

    ASSERT_TRUE (clickUntilChanged ({ 390 + 62, pageTop + 566 + 22 }, title)) << "TASTE TEST did not open the wizard";
    const auto overlay = screenshot ("taste-test-overlay.png");
    ASSERT_TRUE (overlay.isValid());
    {
        // A darkened editor around a card that holds the title, the texts and the ring.
        const auto backdrop = overlay.getPixelAt (editorOrigin.x + 100, editorOrigin.y + 400);
        EXPECT_LT (backdrop.getBrightness(), 0.35f) << backdrop.toDisplayString (false);
        EXPECT_GT (coloursIn (overlay, juce::Rectangle<int> (x0, y0, 560, 400) + editorOrigin, 3), 200) << "the card looks empty";
    }

    // The room step listens for two seconds to the feeder's hiss, then moves on.
    ASSERT_TRUE (clickUntilChanged (startButton, title, 10000.0)) << "the room capture did not move on";
    // Eight SKIPs lead to "All done!"; a slow build may take one click twice, and a
    // disabled SKIP at the end changes nothing, which ends the round.
    for (int step = 1; step < 9; ++step)
        if (! clickUntilChanged (skipButton, title))
            break;
    screenshot ("taste-test-all-done.png");

    const auto profiles = home.getChildFile (".config/QUENTO/Murmel MIDI/mic-profiles.json");
    for (int attempt = 0; attempt < 4 && ! profiles.existsAsFile(); ++attempt)
    {
        clickAt (startButton);
        within (3000.0, [&] { return profiles.existsAsFile(); });
    }
    ASSERT_TRUE (profiles.existsAsFile());
    stop (feeder);
    quit();

    juce::MemoryBlock bytes;
    ASSERT_TRUE (profiles.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_GT (text.indexOf ("\r\n"), 0) << "the profile file's lines end with CR LF";
    const auto root = juce::JSON::parse (text);
    const auto slot = root["3"];
    ASSERT_TRUE (slot.isObject()) << text;
    EXPECT_TRUE ((bool) slot["calibrated"]);
    const auto gate = (double) slot["gate"];
    EXPECT_GE (gate, -72.0);
    EXPECT_LE (gate, -24.0);
    EXPECT_NE (gate, -48.0) << "the room step measured the hiss";
    EXPECT_TRUE (slot["when"].toString().startsWith (juce::Time::getCurrentTime().formatted ("%Y%m%dT"))) << text;

    auto restored = savedProcessor();
    ASSERT_NE (restored, nullptr);
    EXPECT_EQ (valueText (*restored, murmel::ids::mic), "My Taste Test");
    EXPECT_NEAR (plain (*restored, murmel::ids::gate), (float) gate, 0.01f);
}

} // namespace
