// The STATION page in the running application: a deck records while MAKE & PLAY
// sounds, stops, and saves its take through the framework's own save dialog (no
// zenity or kdialog on the PATH); the file is read back with soxi and sox. The chord
// pads are pressed, held and clicked with the real mouse while JACK records the
// app's output and the Voice page's take recorder runs; the take is read back with
// midicsv.
#include "OutputRecording.h"
#include "RunningApp.h"

#include "../take/MidiCsv.h"

#include <array>
#include <set>
#include <utility>

namespace
{
using namespace murmel::test;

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

class StationPageApp : public RunningApp
{
protected:
    void start()
    {
        ASSERT_NO_FATAL_FAILURE (RunningApp::start (launchWithoutDialogTools ("station-page.log")));
        tool ({ "xdotool", "windowfocus", window });
    }

    juce::Colour pagePixel (const juce::Image& shot, juce::Point<int> p) const
    {
        const auto at = onPage (p);
        return shot.getPixelAt (at.x, at.y);
    }

    juce::Rectangle<int> pageArea (juce::Rectangle<int> r) const { return r + onPage ({}); }

    void clickPage (juce::Point<int> p) const
    {
        click (onPage (p));
        juce::Thread::sleep (200);
    }

    /** How many of every other pixel of an area differ between two pictures. */
    static int changedIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
    {
        int changed = 0;
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
                changed += a.getPixelAt (x, y) != b.getPixelAt (x, y);
        return changed;
    }

    juce::Image showStation (const juce::String& shotName)
    {
        return showPage (inEditor ({ 753, 32 }), shotName, [this] (const juce::Image& shot) { return gold (pagePixel (shot, { 684 + 40, 48 + 90 })); });
    }

    juce::Image showVoice (const juce::String& shotName)
    {
        // The VOICE page shows SAVE MIDI's mint face.
        return showPage (inEditor ({ 421, 32 }), shotName, [this] (const juce::Image& shot)
        {
            const auto c = pagePixel (shot, saveMidiButton.translated (-38, 0));
            return c.getGreen() > c.getRed() + 30 && c.getGreen() > 180;
        });
    }

    juce::Point<int> padCentre (int pad) const { return { 362 + 96 * pad + 42, 272 + 42 }; }
    juce::Rectangle<int> padFace (int pad) const { return pageArea ({ 362 + 96 * pad + 8, 272 + 8, 68, 68 }); }
};

TEST_F (StationPageApp, aDeckRecordsTheMadeSoundAndSavesItThroughTheFrameworksDialog)
{
    ASSERT_NO_FATAL_FAILURE (start());
    const juce::Point<int> plates[] { { 684 + 40, 48 + 90 }, { 828 + 40, 48 + 90 } };
    const auto shot = showStation ("station-page.png");
    ASSERT_TRUE (shot.isValid());
    EXPECT_GT (coloursIn (shot, pageArea ({ 356, 46, 288, 178 }), 3), 60) << "no chord machine picture";
    for (int deck = 0; deck < 3; ++deck)
        EXPECT_GT (coloursIn (shot, pageArea ({ 14 + 327 * deck + 14, 434 + 40, 112, 118 }), 3), 30) << "no picture on deck " << deck;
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
    juce::String dialog;
    ASSERT_TRUE (clickUntil (onPage ({ 14 + 270, 434 + 124 }),
                             [&] { return (dialog = waitForWindowNamed ("^Save the tape as a WAV$", 100)).isNotEmpty(); }, 10000))
        << "the save dialog did not open";
    screenshot ("station-save-dialog.png");
    pressReturnIn (dialog);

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
    // for two seconds shows its brighter glow and its touch until the release.
    const auto plate = pageArea ({ 828, 48, 144, 180 });
    hover (plate.getCentre(), 500);
    const auto idlePlate = screenshot ("station-plate-idle.png");
    ASSERT_TRUE (idlePlate.isValid());
    const auto hold = pressAndHold (2000, "station-plate-held.png",
                                    [&] (const juce::Image& held) { return changedIn (idlePlate, held, plate) > 300; });
    EXPECT_TRUE (hold.shown) << "the plate is not drawn held while the mouse holds it";
    EXPECT_TRUE (hold.shownAtTheEnd) << "the plate let go before the mouse did";

    quit();
}

TEST_F (StationPageApp, chordPadsSoundFromPressToReleaseAndReachTheTake)
{
    ASSERT_TRUE (Subprocess::findProgram ("midicsv") != juce::File()) << "midicsv is missing (tools/setup.sh)";
    ASSERT_NO_FATAL_FAILURE (start());

    // REC on the Voice page, so the take gets every note the pads send.
    showVoice ("station-pads-voice.png");
    ASSERT_TRUE (clickRecUntil (true, "station-pads-rec.png")) << "REC did not light up";
    auto idle = showStation ("station-pads-idle.png");
    ASSERT_TRUE (gold (pagePixel (idle, { 684 + 40, 48 + 90 }))) << "the STATION page did not show";

    auto output = recordOutputFor ("station-pads-out_1.wav", 20);
    ASSERT_TRUE (output.problem.isEmpty()) << output.problem;
    juce::Thread::sleep (800);

    // Each pad held 1.5 s by a real press, within which it must be drawn down (its face
    // differs from the idle page's), then a 120 ms click on pad "6". Each gesture is
    // placed by its press's mark, in seconds from when the recorder was connected.
    struct Gesture
    {
        double at;
        Hold hold;
    };
    std::vector<Gesture> gestures;
    const char* const names[] { "3", "6", "9" };
    const auto press = [&] (int pad, int holdMs, bool looked)
    {
        hover (onPage (padCentre (pad)));
        const auto hold = looked ? pressAndHold (holdMs, juce::String ("station-pad-") + names[pad] + "-held.png",
                                                 [&] (const juce::Image& shot) { return changedIn (idle, shot, padFace (pad)) > 200; })
                                 : pressAndHold (holdMs);
        gestures.push_back ({ (hold.pressedMs - output.connectedMs) / 1000.0, hold });
    };
    for (int pad = 0; pad < 3; ++pad)
    {
        press (pad, 1500, true);
        EXPECT_TRUE (gestures.back().hold.shown) << "pad " << names[pad] << " is not drawn down while held";
        EXPECT_TRUE (gestures.back().hold.shownAtTheEnd) << "pad " << names[pad] << " came up before its release";
        juce::Thread::sleep (1800);
    }
    press (1, 120, false);
    juce::Thread::sleep (1500);

    const auto spans = output.finish();
    ASSERT_TRUE (output.problem.isEmpty()) << output.problem;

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
        EXPECT_GE (span.end - span.start, gesture.hold.soundsAtLeastSeconds())
            << "gesture " << g << " fell silent while held: " << describe (spans);
        EXPECT_LE (span.end - span.start, gesture.hold.atMostSeconds() + 1.0)
            << "gesture " << g << " went on sounding after the release: " << describe (spans);
    }

    // STOP and SAVE MIDI: each hold and the click left its chord's three note-ons
    // and three note-offs on the main channel (1 by default); the click's chord
    // lasted at least as long as its press.
    showVoice ("station-pads-voice-after.png");
    ASSERT_TRUE (clickRecUntil (false, "station-pads-stopped.png")) << "STOP did not end the take";
    saveTake();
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
        EXPECT_GE (times[1] - times[0], gestures[g].hold.soundsAtLeastSeconds())
            << "gesture " << g << " ended in the take before its release:\n" << csv;
    }

    quit();
}

} // namespace
