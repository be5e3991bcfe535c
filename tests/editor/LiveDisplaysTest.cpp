// The Voice page's live displays painted from a real processor's published values,
// checked at the pixels their geometry gives.
#include "editor/look/CandyLook.h"
#include "editor/look/Palettes.h"
#include "editor/voice/PianoStrip.h"
#include "editor/voice/PitchCompass.h"
#include "editor/voice/SprinkleButton.h"
#include "editor/voice/VoiceTab.h"
#include "editor/voice/VowelPad.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/voice/CompassReading.h"
#include "quento/QuentoArt.h"

#include "art/ArtTestSupport.h"
#include "common/ProcessorFixture.h"
#include "common/RepaintRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murmel;
using test::differingPixels;

juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

bool pinkish (juce::Colour c) { return test::near (c, col::pink, 12); }

// ----------------------------------------------------------------------------- compass

/** The compass at its page size: 288 by 268, so the dial's radius is 126 around (144, 134). */
class Compass : public ::testing::Test
{
protected:
    void SetUp() override { compass.setBounds (0, 0, 288, 268); }

    void sound (int note, bool voiced, float sungNote)
    {
        processor.noteEngine.soundingNote.store (note);
        processor.noteEngine.voiced.store (voiced);
        processor.noteEngine.pitchNote.store (sungNote);
    }

    static juce::Point<int> at (float pitchClass, float radiusFraction)
    {
        const auto a = pitchClass / 12.0f * juce::MathConstants<float>::twoPi;
        return juce::Point<float> (144.0f + radius * radiusFraction * std::sin (a),
                                   134.0f - radius * radiusFraction * std::cos (a)).roundToInt();
    }

    /** Pixels of the outer ring (outside the labels) that are the current class's pink. */
    int litRingPixels (const juce::Image& image) const
    {
        int lit = 0;
        for (int k = 0; k < 360; ++k)
        {
            const auto p = at ((float) k / 30.0f, 0.96f);
            lit += pinkish (image.getPixelAt (p.x, p.y)) ? 1 : 0;
        }
        return lit;
    }

    static constexpr float radius = 126.0f;
    Processor processor;
    PitchCompass compass { processor };
};

TEST (CompassHub, NamesTheSoundingNoteOrWaits)
{
    EXPECT_EQ (PitchCompass::hubNote (-1), "...");
    EXPECT_EQ (PitchCompass::hubNote (60), "C3");
    EXPECT_EQ (PitchCompass::hubNote (57), "A2");
}

TEST_F (Compass, WithoutANoteOrAVoiceShowsNoClassNoWindowAndNoNeedle)
{
    sound (-1, false, 60.3f);
    auto image = snapshot (compass);

    EXPECT_EQ (litRingPixels (image), 0) << "no class is lit";
    const auto window = at (0.0f, 0.6f);
    EXPECT_EQ (image.getPixelAt (window.x, window.y).getAlpha(), 0) << "no snap window";
    for (float r : { 0.5f, 0.56f, 0.62f })
    {
        const auto p = at (0.3f, r);
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << "no needle";
    }
}

TEST_F (Compass, TheSoundingNotesClassIsLitAndTheSnapWindowShowsOnlyInSnapMode)
{
    sound (60, false, 60.0f);
    struct Mode { int bend; bool window; };
    for (auto [bend, window] : { Mode { 1, true }, Mode { 0, false }, Mode { 2, false } })
    {
        test::setParameter (processor, ids::bend, (float) bend);
        auto image = snapshot (compass);

        const auto c = at (0.0f, 0.96f), d = at (2.0f, 0.96f);
        EXPECT_TRUE (pinkish (image.getPixelAt (c.x, c.y))) << "C lit, bend mode " << bend;
        EXPECT_FALSE (pinkish (image.getPixelAt (d.x, d.y))) << "D not lit";

        const auto arc = at (0.0f, 0.6f);
        const auto pixel = image.getPixelAt (arc.x, arc.y);
        EXPECT_EQ (test::near (pixel, col::yellow.withAlpha ((juce::uint8) 0xCC), 16), window)
            << "snap window, bend mode " << bend << ": " << pixel.toDisplayString (true);
    }
}

TEST_F (Compass, AVoiceDrawsTheNeedleAtTheSungPitch)
{
    test::setParameter (processor, ids::bend, 0.0f);
    sound (60, true, 63.0f); // D#, a quarter turn
    auto image = snapshot (compass);

    const auto tip = at (3.0f, 0.62f);
    EXPECT_TRUE (test::near (image.getPixelAt (tip.x, tip.y), col::mint, 12)) << "the needle's disc at the tip";
    const auto shaft = at (3.0f, 0.5f);
    EXPECT_TRUE (test::near (image.getPixelAt (shaft.x, shaft.y), col::mint, 12)) << "the needle's shaft";
    const auto other = at (9.0f, 0.55f);
    EXPECT_EQ (image.getPixelAt (other.x, other.y).getAlpha(), 0);
}

TEST_F (Compass, TheOctaveSettingMovesTheSungPitchLikeTheNotes)
{
    test::setParameter (processor, ids::bend, 0.0f);
    test::setParameter (processor, ids::octave, 1.0f);
    sound (72, true, 60.25f); // sung C3 a quarter tone sharp, played an octave up
    auto image = snapshot (compass);
    const auto tip = at (0.25f, 0.62f);
    EXPECT_TRUE (test::near (image.getPixelAt (tip.x, tip.y), col::mint, 12));
}

// The reading under the note runs to "-49 cents  1975.5 Hz": from the lowest sung
// pitch to the highest it must stay inside the hub's outline and lose no letter.
TEST_F (Compass, TheHubsReadingFitsInsideTheHubAtEveryPitch)
{
    struct Case { float hz; int note; float sung; const char* text; };
    const Case cases[] {
        { 41.2f, 28, 28.0f, "+0 cents  41.2 Hz" },
        { 256.883f, 60, 60.25f, "+25 cents  256.883 Hz" },
        { 1975.5f, 95, 94.51f, "-49 cents  1975.5 Hz" },
    };
    const auto d = 0.82f * radius;
    const auto hub = juce::Rectangle<float> (d, d).withCentre ({ 144.0f, 134.0f });
    const auto inner = d / 2.0f - 1.0f; // the pink outline is 2 wide, centred on the rim
    auto chordAt = [&] (float y) { const auto dy = y - 134.0f; return 2.0f * std::sqrt (std::max (0.0f, inner * inner - dy * dy)); };

    test::setParameter (processor, ids::bend, 0.0f);
    for (auto c : cases)
    {
        SCOPED_TRACE (c.text);
        sound (c.note, true, c.sung);
        ASSERT_EQ (compassReading (true, c.note, c.sung, c.hz), c.text);

        // The same dial with a short reading: the pixels that differ are the texts'.
        processor.noteEngine.pitchHz.store (1.0f);
        const auto shortReading = snapshot (compass);
        processor.noteEngine.pitchHz.store (c.hz);
        const auto image = snapshot (compass);

        int outside = 0, left = 288, right = -1, bottom = -1;
        for (int y = 0; y < 268; ++y)
            for (int x = 0; x < 288; ++x)
                if (image.getPixelAt (x, y) != shortReading.getPixelAt (x, y))
                {
                    outside += std::hypot ((float) x + 0.5f - 144.0f, (float) y + 0.5f - 134.0f) > inner ? 1 : 0;
                    left = std::min (left, x);
                    right = std::max (right, x + 1);
                    bottom = std::max (bottom, y + 1);
                }
        EXPECT_EQ (outside, 0) << "text pixels past the hub's outline";

        // Whole: the inked width is the width of the full text in the font used,
        // and it fits the disc's chord at the text's lowest row.
        const auto font = PitchCompass::readingFont (c.text, hub);
        const auto width = font.getStringWidthFloat (c.text);
        EXPECT_NEAR ((float) (right - left), width, 3.0f) << "a letter is missing";
        EXPECT_LE ((float) (right - left), chordAt ((float) bottom));

        // The font starts at 12.5 and shrinks only as far as the text needs.
        EXPECT_LE (font.getHeight(), 12.5f);
        if (font.getHeight() < 12.5f)
        {
            const auto bigger = quento::art::gothic (font.getHeight() + 0.5f);
            const auto biggerBottom = hub.getY() + 0.6f * d + bigger.getHeight();
            EXPECT_GT (bigger.getStringWidthFloat (c.text), chordAt (biggerBottom) - 4.0f) << "shrunk more than needed";
        }
    }
}

// --------------------------------------------------------------------------- vowel pad

TEST (VowelPadPlaces, APointPastTheChartSitsOnItsEdge)
{
    Processor processor;
    VowelPad pad (processor);
    pad.setBounds (0, 0, 292, 176);
    for (int i = 0; i < 5; ++i)
    {
        processor.calibration[(size_t) i].store (900.0f);     // open: the bottom
        processor.calibration[(size_t) (5 + i)].store (700.0f); // back: the right
        processor.noteEngine.vowelWeights[(size_t) i].store (0.0f);
    }
    auto before = snapshot (pad);

    processor.calibration[0].store (200.0f);  // F1 under 250 Hz: the top edge
    processor.calibration[5].store (3000.0f); // F2 past 2600 Hz: the left edge
    auto after = snapshot (pad);

    // "A" moves to (16, 16): its disc (26 wide, pink at alpha 0.35) covers the corner;
    // (6, 16) is inside it, clear of its letter and of the word "closed".
    const auto inDisc = after.getPixelAt (6, 16);
    EXPECT_TRUE (test::near (inDisc, col::bg.overlaidWith (col::pink.withAlpha ((juce::uint8) 89)), 12))
        << inDisc.toDisplayString (true);
    EXPECT_TRUE (test::near (before.getPixelAt (6, 16), col::bg, 4));
    EXPECT_GT (differingPixels (before, after, { 0, 0, 40, 40 }), 300);
    EXPECT_GT (differingPixels (before, after, { 252, 136, 40, 40 }), 0) << "and left the corner where all five sat";
}

TEST (VowelPadPlaces, TheTrailDrawsTheNewestPointLargest)
{
    Processor processor;
    VowelPad pad (processor);
    pad.setBounds (0, 0, 292, 176);
    auto empty = snapshot (pad);

    pad.trail.follow (true, 0.5f, 0.5f); // the middle: (146, 88)
    auto one = snapshot (pad);
    EXPECT_TRUE (test::near (one.getPixelAt (146 + 5, 88), col::mint, 60)) << "a 12-pixel disc";
    EXPECT_EQ (differingPixels (empty, one, { 0, 0, 292, 176 }), differingPixels (empty, one, { 139, 81, 15, 15 }));
}

// ------------------------------------------------------------------------------- strip

TEST (Strip, LightsTheKeysOfHeldNotesOnly)
{
    Processor processor;
    PianoStrip strip (processor);
    strip.setBounds (0, 0, 972, 30);
    auto empty = snapshot (strip);

    auto hold = [&] (int note) { processor.noteEngine.noteMask[(size_t) (note / 32)].fetch_or (1u << (note % 32)); };
    hold (35);
    hold (97);
    EXPECT_EQ (differingPixels (empty, snapshot (strip), { 0, 0, 972, 30 }), 0) << "notes off the strip light nothing";

    hold (60);
    auto lit = snapshot (strip);
    EXPECT_TRUE (pinkish (lit.getPixelAt (14 * 27 + 13, 22))) << "white key 14, 27 pixels wide";
    EXPECT_FALSE (pinkish (lit.getPixelAt (13 * 27 + 13, 22)));
    EXPECT_EQ (differingPixels (empty, lit, { 0, 0, 972, 30 }), differingPixels (empty, lit, { 14 * 27, 0, 27, 30 }));

    hold (61);
    auto black = snapshot (strip);
    EXPECT_TRUE (test::near (black.getPixelAt (15 * 27, 5), col::hot, 12)) << "C#3 straddles keys 14 and 15";
}

// ------------------------------------------------------------------------ SPRINKLE pill

class SprinklePill : public ::testing::Test
{
protected:
    void SetUp() override { button.setBounds (0, 0, 170, 38); }

    juce::Image at (float progress)
    {
        button.progress = progress;
        return snapshot (button);
    }

    SprinkleButton button;
};

TEST_F (SprinklePill, FillsFromTheLeftWithProgress)
{
    const auto empty = at (0.0f), half = at (0.5f), full = at (1.0f), over = at (1.7f);

    // The body is 164 wide from x = 3: half of it ends at x = 85.
    EXPECT_GT (differingPixels (empty, half, { 0, 0, 85, 38 }), 500);
    EXPECT_EQ (differingPixels (empty, half, { 86, 0, 84, 38 }), 0);
    EXPECT_GT (differingPixels (half, full, { 86, 0, 81, 38 }), 500);
    EXPECT_EQ (differingPixels (full, over, { 0, 0, 170, 38 }), 0) << "more than 1 fills it whole, no more";
}

TEST_F (SprinklePill, TheSprinklesStayPutAndTheCaptionFollowsTheState)
{
    const auto first = at (0.3f), second = at (0.3f);
    EXPECT_EQ (differingPixels (first, second, { 0, 0, 170, 38 }), 0);

    button.listening = true;
    const auto listening = at (0.3f);
    EXPECT_GT (differingPixels (first, listening, { 20, 10, 130, 18 }), 50) << "\"LISTENING...\" replaces \"SPRINKLE\"";
}

// ----------------------------------------------------------------------- the Heard line

TEST (HeardLinePaint, FollowsTheKeyTheEngineHears)
{
    auto processor = test::makeStandaloneProcessor();
    VoiceTab page (*processor);
    page.setLookAndFeel (&look());
    page.setBounds (0, 74, 1000, 646);
    page.stopTimer();

    auto none = snapshot (page);
    processor->noteEngine.heardKey.store (9);
    processor->noteEngine.heardMinor.store (true);
    processor->noteEngine.heardConfidence.store (0.82f);
    auto heard = snapshot (page);
    EXPECT_GT (differingPixels (none, heard, page.heardArea), 40);
    EXPECT_EQ (differingPixels (none, heard, { 0, 0, 1000, 330 }), 0) << "nothing else changes";
    page.setLookAndFeel (nullptr);
}

// ------------------------------------------------------------- repainting what changed

// At rest the displays' timers go on; a display that asked for a repaint on every tick
// would keep the window painting with nothing new to show, and one that missed a
// change would show a stale picture.
struct ChangeCase
{
    const char* name;
    std::function<void (Processor&)> change;
    bool shows;
};

void PrintTo (const ChangeCase& c, std::ostream* os) { *os << c.name; }

class DisplayRefresh : public ::testing::TestWithParam<ChangeCase>
{
protected:
    /** Whether the display, painted once, asks to be repainted after the case's change. */
    template <typename Display>
    bool asksAfterChange (Display& display, juce::Rectangle<int> bounds, std::function<void()> beforeRefresh = {})
    {
        display.setBounds (bounds);
        display.setVisible (true);
        auto& recorder = test::RepaintRecorder::attach (display);
        snapshot (display);
        recorder.take();
        display.refresh();
        EXPECT_TRUE (recorder.take().isEmpty()) << "nothing changed, nothing to paint";

        GetParam().change (processor);
        if (beforeRefresh)
            beforeRefresh();
        display.refresh();
        return ! recorder.take().isEmpty();
    }

    Processor processor;
};

using CompassRefresh = DisplayRefresh;

TEST_P (CompassRefresh, RepaintsOnlyWhenWhatItShowsChanged)
{
    PitchCompass compass (processor);
    EXPECT_EQ (asksAfterChange (compass, { 0, 0, 288, 268 }), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P (Changes, CompassRefresh, ::testing::Values (
    ChangeCase { "sounding_note", [] (Processor& p) { p.noteEngine.soundingNote.store (60); }, true },
    ChangeCase { "voiced", [] (Processor& p) { p.noteEngine.voiced.store (true); }, true },
    ChangeCase { "unvoiced_pitch", [] (Processor& p) { p.noteEngine.pitchNote.store (61.3f); p.noteEngine.pitchHz.store (280.0f); }, false },
    ChangeCase { "voiced_pitch", [] (Processor& p) { p.noteEngine.voiced.store (true); p.noteEngine.pitchNote.store (61.3f); }, true },
    ChangeCase { "scale", [] (Processor& p) { test::setParameter (p, ids::scale, 3.0f); }, true },
    ChangeCase { "snap", [] (Processor& p) { test::setParameter (p, ids::snap, 70.0f); }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

using PadRefresh = DisplayRefresh;

TEST_P (PadRefresh, RepaintsOnlyWhenWhatItShowsChanged)
{
    VowelPad pad (processor);
    EXPECT_EQ (asksAfterChange (pad, { 0, 0, 292, 176 }, [&]
    {
        auto& e = processor.noteEngine;
        pad.trail.follow (e.voiced.load(), e.padX.load(), e.padY.load());
    }), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P (Changes, PadRefresh, ::testing::Values (
    ChangeCase { "nothing", [] (Processor&) {}, false },
    ChangeCase { "weight", [] (Processor& p) { p.noteEngine.vowelWeights[2].store (0.7f); }, true },
    ChangeCase { "calibration", [] (Processor& p) { p.calibration[3].store (p.calibration[3].load() + 50.0f); }, true },
    ChangeCase { "voiced_point", [] (Processor& p) { p.noteEngine.voiced.store (true); }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

using StripRefresh = DisplayRefresh;

TEST_P (StripRefresh, RepaintsOnlyWhenWhatItShowsChanged)
{
    PianoStrip strip (processor);
    EXPECT_EQ (asksAfterChange (strip, { 0, 0, 972, 30 }), GetParam().shows);
}

INSTANTIATE_TEST_SUITE_P (Changes, StripRefresh, ::testing::Values (
    ChangeCase { "nothing", [] (Processor&) {}, false },
    ChangeCase { "note_on", [] (Processor& p) { p.noteEngine.noteMask[1].fetch_or (1u << 28); }, true }),
    [] (const auto& info) { return std::string (info.param.name); });

TEST (ScopeRefresh, RepaintsWhileThePictureMovesAndNotOnceSilenceHasScrolledOut)
{
    BounceScope scope;
    scope.setBounds (0, 0, 292, 88);
    scope.setVisible (true);
    auto& recorder = test::RepaintRecorder::attach (scope);
    auto tick = [&] { ((juce::Timer&) scope).timerCallback(); return ! recorder.take().isEmpty(); };
    tick();

    std::vector<float> block (1470);
    auto push = [&] (float level)
    {
        std::fill (block.begin(), block.end(), level);
        scope.push (block.data(), (int) block.size());
    };

    push (0.0f);
    EXPECT_FALSE (tick()) << "silence into a flat picture";
    push (0.3f);
    EXPECT_TRUE (tick());
    EXPECT_FALSE (tick()) << "nothing pushed since";

    // The picture holds 512 levels of 64 samples: silence moves it until the sound has gone.
    int moving = 0;
    for (int i = 0; i < 40; ++i)
    {
        push (0.0f);
        moving += tick() ? 1 : 0;
    }
    EXPECT_EQ (moving, (514 * 64 + 1469) / 1470);

    scope.clear();
    EXPECT_TRUE (tick()) << "a cleared picture is drawn flat";
}

} // namespace

// ------------------------------------------------------- a paint of a part of a display

// A paint clipped to a part of a display (an expose after a menu closes, a neighbour's
// repaint reaching over it) draws only that part. A display that took it for a paint
// of the whole would keep the new values as shown, and its next refresh would find
// nothing new: the rest of it would show the old picture until the next change.
namespace
{
struct PartCase
{
    const char* name;
    std::function<juce::Rectangle<int> (VoiceTab&)> display; // in the page
    std::function<void (Processor&)> change;
    juce::Rectangle<int> part;                                // in the display
};

void PrintTo (const PartCase& c, std::ostream* os) { *os << c.name; }

class PartlyPainted : public ::testing::TestWithParam<PartCase>
{
protected:
    PartlyPainted()
    {
        page.setLookAndFeel (&look());
        page.setBounds (0, 0, 1000, 646);
        page.setVisible (true);
        page.stopTimer(); // ticked by hand below
        recorder = &test::RepaintRecorder::attach (page);
    }

    ~PartlyPainted() override { page.setLookAndFeel (nullptr); }

    /** The page painted whole into a fresh picture. */
    juce::Image wholePaint()
    {
        juce::Image picture (juce::Image::ARGB, page.getWidth(), page.getHeight(), true);
        test::repaintRegion (page, picture, page.getLocalBounds());
        return picture;
    }

    /** A second of the page's timer, each tick's repaints painted into screen as the
        window would. */
    void tickInto (juce::Image& screen)
    {
        for (int i = 0; i < 30; ++i)
        {
            page.timerCallback();
            test::repaintRegion (page, screen, recorder->take());
        }
    }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    VoiceTab page { *processor };
    test::RepaintRecorder* recorder = nullptr;
};

TEST_P (PartlyPainted, theNextTicksDrawTheNewValueOverTheWholeDisplay)
{
    const auto& c = GetParam();
    const auto display = c.display (page);
    auto screen = wholePaint();
    tickInto (screen); // whatever a first tick finds to draw
    const auto before = screen.createCopy();

    c.change (*processor);
    test::repaintRegion (page, screen, c.part + display.getPosition());
    tickInto (screen);

    const auto expected = wholePaint();
    auto outsidePart = [&] (const juce::Image& a, const juce::Image& b)
    {
        juce::RectangleList<int> rest (display);
        rest.subtract (c.part + display.getPosition());
        int n = 0;
        for (auto r : rest)
            n += differingPixels (a, b, r);
        return n;
    };
    ASSERT_GT (outsidePart (before, expected), 20) << "the change shows beyond the part painted";
    EXPECT_EQ (differingPixels (screen, expected, display), 0) << "the display shows the new value all over";

    tickInto (screen);
    EXPECT_TRUE (recorder->take().isEmpty()) << "and at rest again asks for nothing";
}

INSTANTIATE_TEST_SUITE_P (Displays, PartlyPainted, ::testing::Values (
    PartCase { "compass", [] (VoiceTab& p) { return p.compass.getBounds(); },
               [] (Processor& p) { p.noteEngine.soundingNote.store (64); }, { 200, 150, 88, 60 } }, // through E
    PartCase { "vowel_pad", [] (VoiceTab& p) { return p.vowelPad.getBounds(); },
               [] (Processor& p) { for (auto& w : p.noteEngine.vowelWeights) w.store (0.8f); }, { 0, 0, 292, 24 } },
    PartCase { "strip", [] (VoiceTab& p) { return p.strip.getBounds(); },
               [] (Processor& p) { p.noteEngine.noteMask[1].fetch_or (1u << 28); }, { 0, 0, 972, 6 } },
    PartCase { "heard_line", [] (VoiceTab& p) { return p.heardArea; },
               [] (Processor& p)
               {
                   p.noteEngine.heardKey.store (9);
                   p.noteEngine.heardMinor.store (true);
                   p.noteEngine.heardConfidence.store (0.82f);
               }, { 40, 0, 60, 16 } }),
    [] (const auto& info) { return std::string (info.param.name); });
} // namespace
