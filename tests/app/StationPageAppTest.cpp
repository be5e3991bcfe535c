// The STATION page in the running application: a deck records while MAKE & PLAY
// sounds, stops, and saves its take through the framework's own save dialog (no
// zenity or kdialog on the PATH); the file is read back with soxi and sox. The chord
// pads are pressed, held and clicked with the real mouse while JACK records the
// app's output and the Voice page's take recorder runs; the take is read back with
// midicsv.
#include "OutputRecording.h"
#include "RealApp.h"

#include "../take/MidiCsv.h"

#include <array>
#include <set>
#include <utility>

namespace
{
using namespace murmel::test;

constexpr int editorHeight = 720, pageTop = 74;

bool gold (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() + 60 < c.getRed(); }

/** A note-on or note-off of a take as midicsv lists it: "channel C note N on" or
    "... off" (C counted from 1), at its time in seconds from the take's start. */
struct NoteEvent
{
    juce::String text;
    double seconds = 0.0;
};

/** The note events of a take in file order, timed by the file's division and its
    first tempo (the take writes one). */
std::vector<NoteEvent> noteEvents (const juce::String& csv)
{
    std::vector<NoteEvent> events;
    double ticksPerQuarter = 480.0, secondsPerQuarter = 0.5;
    bool tempoSeen = false;
    for (auto& line : juce::StringArray::fromLines (csv))
    {
        auto fields = juce::StringArray::fromTokens (line, ",", "");
        fields.trim();
        if (fields[2] == "Header" && fields[5].getIntValue() > 0)
            ticksPerQuarter = fields[5].getDoubleValue();
        if (fields[2] == "Tempo" && ! std::exchange (tempoSeen, true))
            secondsPerQuarter = fields[3].getDoubleValue() / 1.0e6;
        const bool on = fields[2] == "Note_on_c" && fields[5].getIntValue() > 0;
        const bool off = fields[2] == "Note_off_c" || (fields[2] == "Note_on_c" && fields[5].getIntValue() == 0);
        if (on || off)
            events.push_back ({ "channel " + juce::String (fields[3].getIntValue() + 1) + " note " + fields[4] + (on ? " on" : " off"),
                                fields[1].getDoubleValue() / ticksPerQuarter * secondsPerQuarter });
    }
    return events;
}

class StationPageApp : public RealApp
{
protected:
    void start()
    {
        // A PATH with nothing but "which", which the framework asks for zenity and kdialog.
        auto bin = home.getChildFile ("bin");
        bin.createDirectory();
        bin.getChildFile ("which").createSymbolicLink (Subprocess::findProgram ("which"), true);

        Subprocess::Options options;
        options.arguments = { servers.application.getFullPathName() };
        options.environment = appEnvironment();
        options.environment["PATH"] = bin.getFullPathName();
        options.output = servers.logs.getChildFile ("station-page.log");
        app = std::make_unique<Subprocess> (options);

        window = waitForWindow (*app);
        ASSERT_TRUE (window.isNotEmpty()) << "no window titled \"Murmel MIDI\" appeared";
        where = settledGeometry (window);
        editorTop = where.height - editorHeight;
        tool ({ "xdotool", "windowfocus", window });
    }

    /** A click at a point of the editor. */
    void clickEditor (juce::Point<int> p) const
    {
        // Hover first: a click that arrives with the pointer still elsewhere can be missed.
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (editorTop + p.y) });
        juce::Thread::sleep (200);
        tool ({ "xdotool", "click", "1" });
        juce::Thread::sleep (200);
    }

    juce::Colour pagePixel (const juce::Image& shot, juce::Point<int> p) const
    {
        return shot.getPixelAt (p.x, editorTop + pageTop + p.y);
    }

    void clickPage (juce::Point<int> p) const { clickEditor (p.translated (0, pageTop)); }

    juce::Image screenshot (const juce::String& name) const
    {
        auto shot = artefactFolder().getChildFile (name);
        shot.deleteFile();
        tool ({ "import", "-window", window, shot.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (shot);
    }

    juce::Rectangle<int> onPage (juce::Rectangle<int> r) const { return r.translated (0, editorTop + pageTop); }

    /** Clicks a tab until the page shows what only it shows: a starting application may
        miss a click, and a slow one (a sanitizer build) draws the page a while after it.
        The screenshot of the last look. */
    juce::Image showPage (int tabX, const juce::String& shotName, const std::function<bool (const juce::Image&)>& shown)
    {
        juce::Image shot;
        const auto showing = [&] { return shot.isValid() && shown (shot); };
        for (int attempt = 0; attempt < 20 && ! showing(); ++attempt)
        {
            clickEditor ({ tabX, 32 });
            for (int look = 0; look < 10 && ! showing(); ++look)
            {
                juce::Thread::sleep (300);
                shot = screenshot (shotName);
            }
        }
        return shot;
    }

    juce::Image showStation (const juce::String& shotName)
    {
        return showPage (753, shotName, [this] (const juce::Image& shot) { return gold (pagePixel (shot, { 684 + 40, 48 + 90 })); });
    }

    // The Voice page's take recorder: REC fills its face hot while it records (dark
    // with a hot outline while it does not).
    static constexpr juce::Point<int> recButton { 554, 588 }, saveMidiButton { 648, 588 };

    bool recLit (const juce::Image& shot) const
    {
        const auto c = pagePixel (shot, recButton.translated (-28, 0));
        return c.getRed() > 200 && c.getGreen() < 190;
    }

    juce::Image showVoice (const juce::String& shotName)
    {
        // The VOICE page shows SAVE MIDI's mint face.
        return showPage (421, shotName, [this] (const juce::Image& shot)
        {
            const auto c = pagePixel (shot, saveMidiButton.translated (-38, 0));
            return c.getGreen() > c.getRed() + 30 && c.getGreen() > 180;
        });
    }

    /** Clicks REC until it shows the state asked for, giving a slow application (a
        sanitizer build) time to show each click before the next. */
    bool clickRecUntil (bool lit, const juce::String& shotName)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            clickPage (recButton);
            for (int waited = 0; waited < 5000; waited += 400)
            {
                juce::Thread::sleep (400);
                if (recLit (screenshot (shotName)) == lit)
                    return true;
            }
        }
        return false;
    }

    juce::Point<int> padCentre (int pad) const { return { 362 + 96 * pad + 42, 272 + 42 }; }

    /** The mouse over a pad, as a hand reaches it before it presses. */
    void hoverPad (int pad) const
    {
        const auto p = padCentre (pad).translated (0, pageTop);
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (editorTop + p.y) });
        juce::Thread::sleep (300);
    }

    /** Presses the hovered pad, keeps the button down for holdMs (taking a screenshot
        halfway when a name is given) and lets go; the seconds between the two. */
    double pressPad (int holdMs, const juce::String& shotName = {})
    {
        const auto down = juce::Time::getMillisecondCounterHiRes();
        tool ({ "xdotool", "mousedown", "1" });
        if (shotName.isNotEmpty())
        {
            juce::Thread::sleep (holdMs / 2);
            screenshot (shotName);
        }
        while (juce::Time::getMillisecondCounterHiRes() - down < holdMs)
            juce::Thread::sleep (5);
        tool ({ "xdotool", "mouseup", "1" });
        return (juce::Time::getMillisecondCounterHiRes() - down) / 1000.0;
    }

    std::unique_ptr<Subprocess> app;
    juce::String window;
    Geometry where;
    int editorTop = 0;
};

TEST_F (StationPageApp, aDeckRecordsTheMadeSoundAndSavesItThroughTheFrameworksDialog)
{
    start();
    const juce::Point<int> plates[] { { 684 + 40, 48 + 90 }, { 828 + 40, 48 + 90 } };
    const auto shot = showStation ("station-page.png");
    ASSERT_TRUE (shot.isValid());
    EXPECT_GT (coloursIn (shot, onPage ({ 356, 46, 288, 178 }), 3), 60) << "no chord machine picture";
    for (int deck = 0; deck < 3; ++deck)
        EXPECT_GT (coloursIn (shot, onPage ({ 14 + 327 * deck + 14, 434 + 40, 112, 118 }), 3), 30) << "no picture on deck " << deck;
    for (auto plate : plates)
        EXPECT_TRUE (gold (pagePixel (shot, plate)))
            << "no gold plate at " << plate.toString() << ": " << pagePixel (shot, plate).toDisplayString (false);
    EXPECT_FALSE (gold (pagePixel (shot, { 684 + 72, 48 + 2 }))) << "the plates are not where they belong";

    // REC on the Silver deck, MAKE & PLAY while it records, then STOP.
    clickPage ({ 14 + 162, 434 + 88 });
    const auto recordStart = juce::Time::getMillisecondCounterHiRes();
    clickPage ({ 85, 328 });
    juce::Thread::sleep (2500);
    clickPage ({ 14 + 275, 434 + 88 });
    const auto recorded = (juce::Time::getMillisecondCounterHiRes() - recordStart) / 1000.0;

    // SAVE WAV opens the framework's own dialog, proposing "Tape Silver.wav" at home
    // (a fresh home has no music folder); Return takes it.
    clickPage ({ 14 + 270, 434 + 124 });
    const auto dialog = waitForWindowNamed ("^Save the tape as a WAV$", 10000);
    ASSERT_TRUE (dialog.isNotEmpty()) << "the save dialog did not open";
    screenshot ("station-save-dialog.png");
    tool ({ "xdotool", "windowfocus", dialog });
    juce::Thread::sleep (300);
    tool ({ "xdotool", "key", "Return" });

    const auto saved = home.getChildFile ("Tape Silver.wav");
    ASSERT_TRUE (waitFor ([&] { return saved.existsAsFile() && saved.getSize() > 44; })) << "nothing was saved";
    juce::Thread::sleep (300);

    const auto path = saved.getFullPathName();
    EXPECT_EQ (Subprocess::run ({ "soxi", "-b", path }).trim(), "24");
    EXPECT_EQ (Subprocess::run ({ "soxi", "-r", path }).trim(), "48000");
    EXPECT_EQ (Subprocess::run ({ "soxi", "-c", path }).trim(), "2");
    const auto seconds = Subprocess::run ({ "soxi", "-D", path }).trim().getDoubleValue();
    EXPECT_NEAR (seconds, recorded, 0.6) << "the take lasts about as long as the deck recorded";

    // sox prints its statistics on stderr; a shell gathers them.
    const auto stats = Subprocess::run ({ "sh", "-c", "sox \"$0\" -n stat 2>&1", path });
    const auto peak = stats.fromFirstOccurrenceOf ("Maximum amplitude:", false, false).trim().getDoubleValue();
    EXPECT_GT (peak, 0.05) << "the take is silent: " << stats;

    // The first press after the dialog gives the window the focus back: a plate held
    // for a second shows its brighter glow and its touch until the release.
    const auto plate = onPage ({ 828, 48, 144, 180 });
    tool ({ "xdotool", "mousemove", "--window", window, juce::String (plate.getCentreX()), juce::String (plate.getCentreY()) });
    juce::Thread::sleep (500);
    const auto idlePlate = screenshot ("station-plate-idle.png");
    tool ({ "xdotool", "mousedown", "1" });
    juce::Thread::sleep (600);
    const auto heldPlate = screenshot ("station-plate-held.png");
    juce::Thread::sleep (400);
    tool ({ "xdotool", "mouseup", "1" });
    ASSERT_TRUE (idlePlate.isValid() && heldPlate.isValid());
    int changed = 0;
    for (int y = plate.getY(); y < plate.getBottom(); y += 2)
        for (int x = plate.getX(); x < plate.getRight(); x += 2)
            changed += idlePlate.getPixelAt (x, y) != heldPlate.getPixelAt (x, y);
    EXPECT_GT (changed, 300) << "the plate is not held while the mouse holds it";

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
}

TEST_F (StationPageApp, chordPadsSoundFromPressToReleaseAndReachTheTake)
{
    ASSERT_TRUE (Subprocess::findProgram ("jack_rec") != juce::File()) << "jack_rec is missing (package jackd2)";
    ASSERT_TRUE (Subprocess::findProgram ("midicsv") != juce::File()) << "midicsv is missing (tools/setup.sh)";
    start();

    // REC on the Voice page, so the take gets every note the pads send.
    showVoice ("station-pads-voice.png");
    ASSERT_TRUE (clickRecUntil (true, "station-pads-rec.png")) << "REC did not light up";
    auto idle = showStation ("station-pads-idle.png");
    ASSERT_TRUE (gold (pagePixel (idle, { 684 + 40, 48 + 90 }))) << "the STATION page did not show";

    const auto recording = artefactFolder().getChildFile ("station-pads-out_1.wav");
    recording.deleteFile();
    constexpr int recordSeconds = 20;
    auto recorder = recordOutput (recording, recordSeconds);
    ASSERT_TRUE (waitFor ([&] { return outputIsRecorded(); })) << "jack_rec did not connect to out_1";
    const auto recordStart = juce::Time::getMillisecondCounterHiRes();
    juce::Thread::sleep (800);

    // Each pad held 1.5 s by a real press, then a 120 ms click on pad "6".
    struct Gesture { double at, held; };
    std::vector<Gesture> gestures;
    const char* const names[] { "3", "6", "9" };
    for (int pad = 0; pad < 3; ++pad)
    {
        hoverPad (pad);
        const auto at = (juce::Time::getMillisecondCounterHiRes() - recordStart) / 1000.0;
        const auto held = pressPad (1500, juce::String ("station-pad-") + names[pad] + "-held.png");
        gestures.push_back ({ at, held });
        juce::Thread::sleep (1800);
    }
    hoverPad (1);
    const auto clickAt = (juce::Time::getMillisecondCounterHiRes() - recordStart) / 1000.0;
    gestures.push_back ({ clickAt, pressPad (120) });
    juce::Thread::sleep (1500);

    // Each held pad is drawn down: its face differs from the idle page's.
    for (int pad = 0; pad < 3; ++pad)
    {
        const auto shot = juce::ImageFileFormat::loadFrom (artefactFolder().getChildFile (juce::String ("station-pad-") + names[pad] + "-held.png"));
        ASSERT_TRUE (shot.isValid());
        int changed = 0;
        const auto face = onPage ({ 362 + 96 * pad + 8, 272 + 8, 68, 68 });
        for (int y = face.getY(); y < face.getBottom(); y += 2)
            for (int x = face.getX(); x < face.getRight(); x += 2)
                changed += shot.getPixelAt (x, y) != idle.getPixelAt (x, y);
        EXPECT_GT (changed, 200) << "pad " << names[pad] << " is not drawn down while held";
    }

    ASSERT_TRUE (recorder->waitForExit ((recordSeconds + 10) * 1000).has_value()) << "jack_rec did not finish";
    double rate = 0.0;
    const auto audio = readRecording (recording, rate);
    ASSERT_GT (audio.getNumSamples(), 0) << "no recording in " << recording.getFullPathName();
    const auto spans = soundingSpans (audio, rate);

    // One span per gesture: the chord sounds from the press to the release without a
    // gap and has died away within a second of the release. jack_rec starts writing a
    // moment before its connection shows, so spans are placed against the first one.
    ASSERT_EQ (spans.size(), gestures.size()) << "spans of sound: " << describe (spans);
    EXPECT_LE (spans[0].start, gestures[0].at + 1.0) << describe (spans);
    for (size_t g = 0; g < gestures.size(); ++g)
    {
        const auto& span = spans[g];
        const auto& gesture = gestures[g];
        EXPECT_NEAR (span.start - spans[0].start, gesture.at - gestures[0].at, 0.4) << "gesture " << g << ": " << describe (spans);
        // A span lasts at least its press (the synth's release only lengthens it), less
        // the start-up of xdotool's mousedown; never less than half the press, so a
        // short click cannot pass as a blip.
        EXPECT_GE (span.end - span.start, gesture.held - std::min (0.3, gesture.held / 2.0))
            << "gesture " << g << " fell silent while held: " << describe (spans);
        EXPECT_LE (span.end - span.start, gesture.held + 1.0) << "gesture " << g << " went on sounding after the release: " << describe (spans);
    }

    // STOP and SAVE MIDI: each hold and the click left its chord's three note-ons
    // and three note-offs on the main channel (1 by default); the click's chord
    // lasted at least as long as its press.
    showVoice ("station-pads-voice-after.png");
    ASSERT_TRUE (clickRecUntil (false, "station-pads-stopped.png")) << "STOP did not end the take";
    for (int attempt = 0; attempt < 5 && savedTakes().isEmpty(); ++attempt)
    {
        clickPage (saveMidiButton);
        waitFor ([&] { return ! savedTakes().isEmpty(); });
    }
    screenshot ("station-pads-saved.png");
    const auto takes = savedTakes();
    ASSERT_EQ (takes.size(), 1) << "SAVE MIDI writes one take";
    const auto csv = midiCsv (takes[0]);
    artefactFolder().getChildFile ("station-pads-take.csv").replaceWithText (csv);
    const auto events = noteEvents (csv);
    const int chords[3][3] { { 64, 67, 71 }, { 69, 72, 76 }, { 74, 77, 81 } };
    const int padOfGesture[] { 0, 1, 2, 1 };
    ASSERT_EQ (events.size(), 6 * gestures.size()) << csv;
    for (size_t g = 0; g < gestures.size(); ++g)
    {
        const auto pad = padOfGesture[g];
        std::array<double, 2> times {};
        for (int part = 0; part < 2; ++part)
        {
            // A chord's three note-ons (then note-offs) share one time; their order
            // among themselves is the file writer's.
            juce::StringArray expected, actual;
            std::set<double> at;
            for (int n = 0; n < 3; ++n)
            {
                const auto& event = events[g * 6 + (size_t) part * 3 + (size_t) n];
                expected.add ("channel 1 note " + juce::String (chords[pad][n]) + (part == 0 ? " on" : " off"));
                actual.add (event.text);
                at.insert (event.seconds);
            }
            actual.sort (false);
            EXPECT_EQ (actual, expected) << "gesture " << g << " on pad " << names[pad] << (part == 0 ? " note-ons" : " note-offs")
                                         << ":\n" << csv;
            EXPECT_EQ (at.size(), 1u) << "gesture " << g << (part == 0 ? ": the note-ons" : ": the note-offs") << " at one time:\n" << csv;
            times[(size_t) part] = *at.begin();
        }
        EXPECT_GE (times[1] - times[0], gestures[g].held - std::min (0.3, gestures[g].held / 2.0))
            << "gesture " << g << " ended in the take before its release:\n" << csv;
    }

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
}

} // namespace
