// The Voice page on a real processor prepared at 48 kHz: where everything sits, what
// a first start shows, the sound stepper, and what the page's timer does with the
// input ring, the vowel trail, a recording take and the status line.
#include "editor/look/CandyLook.h"
#include "editor/look/Palettes.h"
#include "editor/voice/VoiceTab.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/port/PortOutput.h"

#include "art/ArtTestSupport.h"
#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

namespace
{
using namespace murmel;

// The scale of 1.0 keeps one image pixel per component pixel, so the tests can use layout
// coordinates directly when they look up colours.
juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

void saveArtefact (const juce::Image& image, const juce::String& name)
{
    auto folder = juce::File (MURMEL_BINARY_DIR).getChildFile ("test-artefacts");
    folder.createDirectory();
    auto file = folder.getChildFile (name);
    // FileOutputStream opens an existing file at its end, so without the delete a second run would
    // append its PNG behind the old one.
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}

float plainValue (Processor& p, const char* id)
{
    // The id must name an existing parameter: getParameter returns null for an unknown one, and
    // the result is used unchecked. getValue is normalised to 0..1, so it is converted back to the
    // parameter's own units, such as dB or a choice index.
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Gives the message loop 20 ms, so that work posted to it, such as a triggered click or a
// parameter change on its way to a control, is done before the test looks.
void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

/** Columns of the scope lit at a row: a level reaches the rows above the middle
    line up to its peak times the scope's gain of 2.5; silence stays on the middle. */
int loudColumns (BounceScope& scope, int row)
{
    auto image = snapshot (scope);
    int lit = 0;
    // A column counts as lit when its pixel differs from the background by more than the tolerance
    // of 24, whatever its colour. The row is in the scope's own coordinates, with 0 at the top.
    for (int x = 0; x < image.getWidth(); ++x)
        lit += test::near (image.getPixelAt (x, row), murmel::col::bg, 24) ? 0 : 1;
    return lit;
}

/** A processor prepared as the app runs it, with the page built on it and laid out;
    the page's own timer is stopped so that each test ticks it by hand. */
class VoicePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ::setenv ("MURMEL_REDUCE_MOTION", "0", 1);
        processor = test::makeStandaloneProcessor();
        processor->setPlayConfigDetails (2, 2, 48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        // The page is made after MURMEL_REDUCE_MOTION is set, because it chooses its timer
        // interval when constructed, and after the processor is prepared, because it keeps using
        // that processor.
        page = std::make_unique<VoiceTab> (*processor);
        page->setLookAndFeel (&look());
        page->setBounds (0, 74, 1000, 646);
        page->setVisible (true);
        // Has to come after setVisible (true), which starts the timer. A tick of its own during a
        // pump would change the trail, the scope's read index or the status text between a test's
        // steps.
        page->stopTimer();
    }

    void TearDown() override
    {
        // The page does not own the look, so it lets go of it before it is destroyed. The page
        // then goes before the processor it refers to.
        page->setLookAndFeel (nullptr);
        page = nullptr;
        processor->releaseResources();
        ::unsetenv ("MURMEL_REDUCE_MOTION");
    }

    /** Writes n samples of value into the input ring as the audio thread does. */
    void arrive (int n, float value)
    {
        // The write index runs on without wrapping and is only masked on access, which needs a
        // ring size that is a power of two. From an index of inputRingSize - 1, the first sample
        // fills the last slot and the second goes to slot 0.
        auto w = processor->inputRingWrite.load();
        for (int i = 0; i < n; ++i)
            processor->inputRing[(size_t) ((w + i) & (Processor::inputRingSize - 1))] = value;
        // Published after the samples are in place, so a reader that sees the new index finds the
        // data it covers.
        processor->inputRingWrite.store (w + n);
    }

    juce::Rectangle<int> labelOf (const juce::String& text) const
    {
        for (auto& [label, area] : page->labels)
            if (label == text)
                return area;
        // An unknown text gives an empty rectangle, which matches no expected area, so a missing
        // label fails its test instead of going unnoticed.
        return {};
    }

    // Declared before the page so that it is destroyed after it, even if TearDown did not run to
    // its end.
    std::unique_ptr<Processor> processor;
    std::unique_ptr<VoiceTab> page;
};

// ---------------------------------------------------------------------------- layout

struct Placed
{
    const char* what;
    // Takes the page as an argument because the table is built before any page exists. It lets one
    // table hold both child components and plain areas that are only painted, such as the cards
    // and the status line.
    std::function<juce::Rectangle<int> (VoiceTab&)> bounds;
    juce::Rectangle<int> expected;
};

// GoogleTest finds this by the type's namespace and shows the item's name for a failing case,
// where it would otherwise print the raw bytes of the struct.
void PrintTo (const Placed& p, std::ostream* os) { *os << p.what; }

// Bounds are relative to the parent, so they are page coordinates only for direct children of the
// page.
juce::Rectangle<int> of (juce::Component& c) { return c.getBounds(); }

const std::vector<Placed>& placements()
{
    // All rectangles count from the page's own corner, so the 74 pixels the fixture places above
    // the page do not appear. The six feel knobs stand 100 pixels apart in two rows, and the
    // resonance knobs touch: 530 + 58 = 588, where the next one begins.
    static const std::vector<Placed> table {
        { "compass card", [] (VoiceTab& t) { return t.compassCard; }, { 14, 6, 316, 318 } },
        { "pad card", [] (VoiceTab& t) { return t.padCard; }, { 340, 6, 320, 318 } },
        { "feel card", [] (VoiceTab& t) { return t.feelCard; }, { 670, 6, 316, 318 } },
        { "controls card", [] (VoiceTab& t) { return t.controlsCard; }, { 14, 332, 972, 226 } },
        { "PitchCompass", [] (VoiceTab& t) { return of (t.compass); }, { 28, 42, 288, 268 } },
        { "VowelPad", [] (VoiceTab& t) { return of (t.vowelPad); }, { 354, 40, 292, 176 } },
        { "BounceScope", [] (VoiceTab& t) { return of (t.scope); }, { 354, 224, 292, 88 } },
        { "PianoStrip", [] (VoiceTab& t) { return of (t.strip); }, { 14, 614, 972, 30 } },
        { "Snap", [] (VoiceTab& t) { return of (t.snapKnob); }, { 684, 42, 96, 132 } },
        { "Stickiness", [] (VoiceTab& t) { return of (t.stickKnob); }, { 784, 42, 96, 132 } },
        { "Glide", [] (VoiceTab& t) { return of (t.glideKnob); }, { 884, 42, 96, 132 } },
        { "Gate", [] (VoiceTab& t) { return of (t.gateKnob); }, { 684, 180, 96, 132 } },
        { "Velocity", [] (VoiceTab& t) { return of (t.sensKnob); }, { 784, 180, 96, 132 } },
        { "Ghost Filter", [] (VoiceTab& t) { return of (t.ghostKnob); }, { 884, 180, 96, 132 } },
        { "bend pills", [] (VoiceTab& t) { return of (t.bendPills); }, { 30, 357, 220, 32 } },
        { "mode pills", [] (VoiceTab& t) { return of (t.modePills); }, { 260, 357, 170, 32 } },
        { "root", [] (VoiceTab& t) { return of (t.rootCombo); }, { 440, 357, 70, 32 } },
        { "scale", [] (VoiceTab& t) { return of (t.scaleCombo); }, { 520, 357, 170, 32 } },
        { "octave", [] (VoiceTab& t) { return of (t.octaveCombo); }, { 700, 357, 70, 32 } },
        { "Heard line", [] (VoiceTab& t) { return t.heardArea; }, { 784, 340, 186, 16 } },
        { "SPRINKLE", [] (VoiceTab& t) { return of (t.sprinkleButton); }, { 780, 352, 170, 38 } },
        { "chordOn", [] (VoiceTab& t) { return of (t.chordOnToggle); }, { 30, 427, 100, 32 } },
        { "chord", [] (VoiceTab& t) { return of (t.chordCombo); }, { 140, 427, 150, 32 } },
        { "voicing", [] (VoiceTab& t) { return of (t.voicingCombo); }, { 300, 427, 130, 32 } },
        { "resOn", [] (VoiceTab& t) { return of (t.resOnToggle); }, { 440, 427, 80, 32 } },
        { "res0", [] (VoiceTab& t) { return of (*t.resonanceKnobs[0]); }, { 530, 388, 58, 78 } },
        { "res1", [] (VoiceTab& t) { return of (*t.resonanceKnobs[1]); }, { 588, 388, 58, 78 } },
        { "res2", [] (VoiceTab& t) { return of (*t.resonanceKnobs[2]); }, { 646, 388, 58, 78 } },
        { "res3", [] (VoiceTab& t) { return of (*t.resonanceKnobs[3]); }, { 704, 388, 58, 78 } },
        { "res4", [] (VoiceTab& t) { return of (*t.resonanceKnobs[4]); }, { 762, 388, 58, 78 } },
        { "vowelOn", [] (VoiceTab& t) { return of (t.vowelOnToggle); }, { 828, 427, 110, 32 } },
        { "source", [] (VoiceTab& t) { return of (t.sourceCombo); }, { 30, 497, 130, 32 } },
        { "SoundCombo", [] (VoiceTab& t) { return of (t.soundCombo); }, { 170, 497, 126, 32 } },
        { "<", [] (VoiceTab& t) { return of (t.prevSoundButton); }, { 300, 501, 26, 24 } },
        { ">", [] (VoiceTab& t) { return of (t.nextSoundButton); }, { 328, 501, 26, 24 } },
        { "synthVol", [] (VoiceTab& t) { return of (t.synthVolFader); }, { 364, 497, 130, 32 } },
        { "voice", [] (VoiceTab& t) { return of (t.voiceFader); }, { 504, 497, 110, 32 } },
        { "a4", [] (VoiceTab& t) { return of (t.a4Fader); }, { 624, 497, 120, 32 } },
        { "range", [] (VoiceTab& t) { return of (t.rangeCombo); }, { 754, 497, 64, 32 } },
        { "response pills", [] (VoiceTab& t) { return of (t.responsePills); }, { 828, 497, 120, 32 } },
        { "status line", [] (VoiceTab& t) { return t.statusArea; }, { 30, 531, 940, 18 } },
        { "mic", [] (VoiceTab& t) { return of (t.micCombo); }, { 14, 571, 164, 34 } },
        { "input", [] (VoiceTab& t) { return of (t.inputCombo); }, { 184, 571, 84, 34 } },
        { "hp", [] (VoiceTab& t) { return of (t.hpFader); }, { 274, 566, 110, 44 } },
        { "TASTE TEST", [] (VoiceTab& t) { return of (t.tasteTestButton); }, { 390, 566, 124, 44 } },
        { "REC", [] (VoiceTab& t) { return of (t.recButton); }, { 514, 566, 80, 44 } },
        { "SAVE MIDI", [] (VoiceTab& t) { return of (t.saveButton); }, { 594, 566, 108, 44 } },
        { "takeQuant", [] (VoiceTab& t) { return of (t.takeQuantCombo); }, { 704, 571, 72, 34 } },
        { "DragChip", [] (VoiceTab& t) { return of (t.dragChip); }, { 778, 566, 98, 44 } },
        { "port", [] (VoiceTab& t) { return of (t.portToggle); }, { 876, 566, 106, 44 } },
    };
    return table;
}

// Joins the prepared page with a table row, so each item is checked on a fresh processor and page
// and one misplaced item does not hide the others.
class VoicePageLayout : public VoicePage, public ::testing::WithParamInterface<Placed> {};

TEST_P (VoicePageLayout, PutsEachItemAtItsPlace)
{
    EXPECT_EQ (GetParam().bounds (*page), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (Items, VoicePageLayout, ::testing::ValuesIn (placements()));

struct LabelCase
{
    const char* text;
    juce::Rectangle<int> expected;
};

void PrintTo (const LabelCase& c, std::ostream* os) { *os << c.text; }

class VoicePageLabels : public VoicePage, public ::testing::WithParamInterface<LabelCase> {};

TEST_P (VoicePageLabels, SitAboveTheirControls)
{
    // A label starts 4 pixels right of its control's left edge and 17 above its top: BEND at (34,
    // 340) belongs to the pills at (30, 357). SOUND is 184 wide because it covers the combo box
    // and both step buttons, from 170 to 354.
    EXPECT_EQ (labelOf (GetParam().text), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P (
    Labels, VoicePageLabels,
    ::testing::Values (LabelCase { "BEND", { 34, 340, 220, 16 } }, LabelCase { "MODE", { 264, 340, 170, 16 } },
                       LabelCase { "KEY", { 444, 340, 70, 16 } }, LabelCase { "SCALE", { 524, 340, 170, 16 } },
                       LabelCase { "OCTAVE", { 704, 340, 70, 16 } }, LabelCase { "CHORDS", { 34, 410, 100, 16 } },
                       LabelCase { "SHAPE", { 144, 410, 150, 16 } }, LabelCase { "VOICING", { 304, 410, 130, 16 } },
                       LabelCase { "RESONANCE", { 444, 410, 80, 16 } }, LabelCase { "PAD -> CC", { 832, 410, 110, 16 } },
                       LabelCase { "SOURCE", { 34, 480, 130, 16 } }, LabelCase { "SOUND", { 174, 480, 184, 16 } },
                       LabelCase { "BEND +-", { 758, 480, 64, 16 } }, LabelCase { "RESPONSE", { 832, 480, 120, 16 } }));

TEST_F (VoicePage, FadersGetEmptyLabelEntriesAndLaterChildrenLieOnTop)
{
    int empty = 0;
    for (auto& [text, area] : page->labels)
        empty += text.isEmpty() ? 1 : 0;
    EXPECT_EQ (empty, 3) << "the three faders of the third row draw their own labels";
    // The 14 texts checked one by one above plus the 3 empty entries.
    EXPECT_EQ (page->labels.size(), 17u);

    // The resonance knobs come last, over the row they reach into; the stepper over the combo box.
    EXPECT_EQ (page->getIndexOfChildComponent (page->resonanceKnobs[4]), page->getNumChildComponents() - 1);
    // A higher child index is drawn later and gets the mouse first. Order matters where bounds
    // meet: the last resonance knob starts at y 388 and x 762, while SPRINKLE reaches down to 390
    // from x 780, so the two overlap by two rows.
    EXPECT_GT (page->getIndexOfChildComponent (&page->nextSoundButton), page->getIndexOfChildComponent (&page->soundCombo));
    EXPECT_GT (page->getIndexOfChildComponent (&page->sprinkleButton), page->getIndexOfChildComponent (&page->octaveCombo));
}

TEST_F (VoicePage, PaintsItsFourCardsAndLabels)
{
    auto image = snapshot (*page);
    saveArtefact (image, "voice-page.png");

    // Each card is opaque inside, and the gaps between them are not painted.
    for (auto p : { juce::Point<int> (20, 200), juce::Point<int> (345, 318), juce::Point<int> (676, 176),
                    juce::Point<int> (20, 545) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 255) << "no card at " << p.toString();
    // The compass card ends at x 330 and the pad card runs from 340 to 660, with the feel card
    // starting at 670. So x 335 and 665 fall in the middle of the two 10-pixel gaps.
    for (auto p : { juce::Point<int> (335, 150), juce::Point<int> (665, 150) })
        EXPECT_EQ (image.getPixelAt (p.x, p.y).getAlpha(), 0) << "painted between the cards at " << p.toString();
}

// -------------------------------------------------------------------------- defaults

TEST_F (VoicePage, AFirstStartShowsTheDefaults)
{
    // Going through the slider's own text function checks the value and its formatting together,
    // unit included.
    EXPECT_EQ (page->snapKnob.slider.getTextFromValue (page->snapKnob.slider.getValue()), "30 cents");
    EXPECT_EQ (page->gateKnob.slider.getTextFromValue (page->gateKnob.slider.getValue()), "-48 dB");
    EXPECT_EQ (page->a4Fader.slider.getTextFromValue (page->a4Fader.slider.getValue()), "432.0 Hz");
    EXPECT_EQ (page->rootCombo.getText(), "C");
    EXPECT_EQ (page->scaleCombo.getText(), "Major");
    EXPECT_EQ (page->chordCombo.getText(), "Diatonic Triad");

    struct Lit { Pills* pills; int index; };
    // Every button is compared with i == index, so a second lit pill fails just as a missing one
    // does.
    for (auto [pills, index] : { Lit { &page->bendPills, 1 }, Lit { &page->modePills, 0 }, Lit { &page->responsePills, 0 } })
        for (int i = 0; i < pills->buttons.size(); ++i)
            EXPECT_EQ (pills->buttons[i]->getToggleState(), i == index) << pills->buttons[i]->getButtonText();
}

TEST_F (VoicePage, AProgramOrAParameterChangedElsewhereShowsAtTheNextPaint)
{
    // The program is loaded before the gate is set, so -30 dB holds whatever gate value the
    // program brings.
    processor->setCurrentProgram (3);
    test::setParameter (*processor, ids::gate, -30.0f);
    pump();

    EXPECT_EQ (page->gateKnob.slider.getTextFromValue (page->gateKnob.slider.getValue()), "-30 dB");
    // Scale and mode are read back from the processor rather than written out here, so the test
    // does not depend on what program 3 contains.
    const auto scale = (int) plainValue (*processor, ids::scale);
    EXPECT_EQ (page->scaleCombo.getSelectedItemIndex(), scale);
    const auto mode = (int) plainValue (*processor, ids::mode);
    EXPECT_TRUE (page->modePills.buttons[mode]->getToggleState());
}

TEST (VoicePageTimer, TicksEvery33MsOr66WithReducedMotion)
{
    Processor processor;
    for (auto [reduce, interval] : { std::pair ("1", 66), std::pair ("0", 33) })
    {
        ::setenv ("MURMEL_REDUCE_MOTION", reduce, 1);
        VoiceTab page (processor);
        // getTimerInterval gives 0 for a stopped timer, so this also shows that the timer already
        // runs once the page is constructed.
        EXPECT_EQ (page.getTimerInterval(), interval) << "MURMEL_REDUCE_MOTION=" << reduce;
    }
    ::unsetenv ("MURMEL_REDUCE_MOTION");
}

TEST (VoicePageTimer, RunsWhileShownOrBusyOnly)
{
    Processor processor;
    VoiceTab page (processor);
    page.setVisible (true);
    EXPECT_TRUE (page.isTimerRunning());
    page.setVisible (false);
    EXPECT_FALSE (page.isTimerRunning()) << "a hidden page costs nothing";

    processor.takeRecording.store (true);
    page.setVisible (true);
    page.setVisible (false);
    EXPECT_TRUE (page.isTimerRunning()) << "a take recording behind another tab still drains";
    processor.takeRecording.store (false);
    // Clearing the flag does not stop the timer by itself. The hidden page notices on its next
    // tick that nothing is left to do and stops its own timer there.
    page.timerCallback();
    EXPECT_FALSE (page.isTimerRunning());
}

TEST_F (VoicePage, ShownAgainItForgetsWhatTheScopeAndTrailHeldBefore)
{
    // The trail only gains points while the engine reports a voice. The two assertions below make
    // sure there is something to forget, since an empty trail would pass the rest of the test for
    // nothing.
    processor->noteEngine.voiced.store (true);
    arrive (2000, 0.9f);
    page->timerCallback();
    ASSERT_GT (page->vowelPad.trail.recentCount, 0);
    ASSERT_GT (loudColumns (page->scope, 1), 0);

    page->setVisible (false);
    arrive (5000, 0.9f); // sung while another tab was in front
    page->setVisible (true);
    // Showing the page restarted its timer. The voice is still on, so a single tick would add a
    // point to the trail before the checks.
    page->stopTimer();
    EXPECT_EQ (page->vowelPad.trail.recentCount, 0);
    EXPECT_EQ (loudColumns (page->scope, 1), 0);
    // The 5000 samples that came in while the page was hidden are skipped: reading resumes at the
    // write index, not where it left off.
    EXPECT_EQ (page->scopeRead, processor->inputRingWrite.load());
}

// --------------------------------------------------------------------- sound stepping

struct StepCase
{
    int from;
    bool next;
    // Stepping goes round 1 to 99: 99 leads on to 1, and 1 back to 99. Sound 0 can be a start but
    // not a result here; from it, > gives 1 and < gives 99.
    int expected;
};

void PrintTo (const StepCase& c, std::ostream* os) { *os << (c.next ? "> on " : "< on ") << c.from; }

/** Counts the change gestures on a parameter. */
struct GestureCount : juce::AudioProcessorParameter::Listener
{
    int begun = 0, ended = 0;
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool starting) override { ++(starting ? begun : ended); }
};

class VoicePageSoundStep : public VoicePage, public ::testing::WithParamInterface<StepCase> {};

TEST_P (VoicePageSoundStep, StepsTheBuiltInSoundInOneGesture)
{
    const auto& c = GetParam();
    test::setParameter (*processor, ids::synth, (float) c.from);
    auto* synth = processor->apvts.getParameter (ids::synth);
    GestureCount gestures;
    // Added after the starting sound is set, so only what the click does is counted.
    synth->addListener (&gestures);

    (c.next ? page->nextSoundButton : page->prevSoundButton).triggerClick();
    // triggerClick only posts the click, so nothing has changed until the message loop has run.
    pump();

    EXPECT_EQ ((int) plainValue (*processor, ids::synth), c.expected);
    // One begin and one end make the step a single change for a host recording automation. Setting
    // the value without a gesture would leave both counts at 0.
    EXPECT_EQ (gestures.begun, 1);
    EXPECT_EQ (gestures.ended, 1);
    // A combo box keeps id 0 for "nothing selected", so sound n has the id n + 1.
    EXPECT_EQ (page->soundCombo.getSelectedId(), c.expected + 1) << "the combo box follows";
    // The listener lives on this stack frame and must be gone from the parameter before it ends.
    // An ASSERT above would return early and skip this.
    synth->removeListener (&gestures);
}

INSTANTIATE_TEST_SUITE_P (Steps, VoicePageSoundStep,
                          ::testing::Values (StepCase { 99, true, 1 }, StepCase { 1, false, 99 },
                                             StepCase { 0, true, 1 }, StepCase { 0, false, 99 },
                                             StepCase { 40, true, 41 }, StepCase { 40, false, 39 }));

// ------------------------------------------------------------------------ scope feed

struct ArrivalCase
{
    int samples;
    // 100 samples hold one whole level, with 36 left over. 3000 would hold 46, but only the newest
    // 2048 are taken, which makes 32. After 16384 at once nothing is drawn, though the read index
    // still catches up.
    int expectedLevels; // 64-sample levels the scope received
};

void PrintTo (const ArrivalCase& c, std::ostream* os) { *os << c.samples << " samples"; }

class VoicePageScopeFeed : public VoicePage, public ::testing::WithParamInterface<ArrivalCase> {};

TEST_P (VoicePageScopeFeed, TakesOnlyTheNewestSamplesAndFollowsTheRing)
{
    // Brings the read index up to date first, so the next tick sees only the samples of this case.
    page->timerCallback();
    arrive (GetParam().samples, 0.9f);
    page->timerCallback();
    EXPECT_EQ (page->scopeRead, processor->inputRingWrite.load()) << "the read index always follows";

    // One level is 292 / 511 pixels wide; the halo adds a few pixels to the left.
    const auto levelsWide = (float) GetParam().expectedLevels * 292.0f / 511.0f;
    // For 32 levels the expected width is 32 * 292 / 511, about 18.3 pixels, so from 17.3 to 23.3
    // is accepted.
    const auto width = (float) loudColumns (page->scope, 1);
    if (GetParam().expectedLevels == 0)
        EXPECT_EQ (width, 0.0f);
    else
    {
        EXPECT_GE (width, levelsWide - 1.0f);
        EXPECT_LE (width, levelsWide + 5.0f);
    }
}

INSTANTIATE_TEST_SUITE_P (Arrivals, VoicePageScopeFeed,
                          ::testing::Values (ArrivalCase { 0, 0 }, ArrivalCase { 100, 1 }, ArrivalCase { 3000, 32 },
                                             ArrivalCase { 16384, 0 }));

TEST_F (VoicePage, TheScopeHearsTheVoiceSungThroughTheProcessor)
{
    auto take = test::renderTestVoice ({ { 220.0, 0.5, 0.0 } }).samples;
    take.resize (48000 / 2);
    juce::AudioBuffer<float> block (2, 512);
    auto midi = test::reservedMidiBuffer();
    page->timerCallback();
    for (size_t at = 0; at + 512 <= take.size(); at += 512)
    {
        // processBlock works in place and leaves its output in the block, so both channels are
        // filled again each round.
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, take.data() + at, 512);
        processor->processBlock (block, midi);
        midi.clear();
        // A tick every third block is one per 1536 samples, or 32 ms, close to the page's real 33
        // ms. It also stays under the 2048 samples a tick takes, so none are skipped.
        if ((at / 512) % 3 == 2)
            page->timerCallback();
    }
    // Half a second holds 46 whole blocks and the last tick in the loop follows the 45th, so one
    // block is still waiting for this one.
    page->timerCallback();
    EXPECT_EQ (page->scopeRead, processor->inputRingWrite.load());
    // Row 40 is 4 pixels above the middle of the 88-pixel scope, so silence does not reach it.
    EXPECT_GT (loudColumns (page->scope, 40), 60) << "the sung part reaches the scope";
}

TEST_F (VoicePage, ASungC3LightsItsClassOnTheCompassAndItsKeyOnTheStrip)
{
    // 256.87 Hz is note 60 at the default A4 of 432 Hz.
    test::TestVoiceStyle style;
    // Without vibrato the pitch stays on the note's centre and cannot wander towards a neighbour.
    style.vibratoCents = 0.0;
    auto take = test::renderTestVoice ({ { 256.87, 1.2, 0.0 } }, style).samples;
    juce::AudioBuffer<float> block (2, 512);
    auto midi = test::reservedMidiBuffer();
    // Runs 93 whole blocks, 47616 samples, read without a bounds check, so the take must be at
    // least that long. At 1.2 s the tone outlasts the loop, and the note is still sounding when
    // the page is drawn. The 93rd block is followed by a tick, so the page is up to date.
    for (size_t at = 0; at + 512 <= 48000; at += 512)
    {
        for (int c = 0; c < 2; ++c)
            block.copyFrom (c, 0, take.data() + at, 512);
        processor->processBlock (block, midi);
        midi.clear();
        if ((at / 512) % 3 == 2)
            page->timerCallback();
    }
    ASSERT_EQ (processor->noteEngine.soundingNote.load(), 60);

    // The dial's centre is that of the compass bounds: 28 + 144 = 172 and 42 + 134 = 176. The
    // point read there is 5 pixels inside the rim. Key 14 counts from 0, two octaves of seven
    // white keys above the strip's first, so note 60 is read at x 405.
    auto image = snapshot (*page);
    saveArtefact (image, "voice-page-singing.png");
    // The C segment at the top of the dial (radius 126 around (172, 176) on the page).
    EXPECT_TRUE (test::near (image.getPixelAt (172, 176 - 121), col::pink, 12));
    // White key 14 of the strip, 27 pixels wide from x = 14.
    EXPECT_TRUE (test::near (image.getPixelAt (14 + 14 * 27 + 13, 614 + 8), col::pink, 12));
}

// ----------------------------------------------------------------------- vowel trail

TEST_F (VoicePage, TheVowelTrailHoldsAtMost24PointsAndEmptiesAfter24UnvoicedTicks)
{
    auto& e = processor->noteEngine;
    e.voiced.store (true);
    for (int i = 0; i < 30; ++i)
    {
        e.padX.store ((float) i / 30.0f);
        page->timerCallback();
        ASSERT_LE (page->vowelPad.trail.recentCount, 24);
    }
    EXPECT_EQ (page->vowelPad.trail.recentCount, 24);
    EXPECT_FLOAT_EQ (page->vowelPad.trail.newest (0).first, 29.0f / 30.0f) << "the newest point is the last tick's";

    e.voiced.store (false);
    // Each unvoiced tick drops one point, so 23 of them leave 1 of the 24. The 24th empties the
    // trail, and one more must leave the count at 0 rather than take it below.
    for (int i = 0; i < 23; ++i)
        page->timerCallback();
    EXPECT_EQ (page->vowelPad.trail.recentCount, 1);
    page->timerCallback();
    EXPECT_EQ (page->vowelPad.trail.recentCount, 0);
    page->timerCallback();
    EXPECT_EQ (page->vowelPad.trail.recentCount, 0);
}

// ------------------------------------------------------------------------ status line

/** An output that takes every message and sends it nowhere. */
struct SilentPort : PortOutput
{
    void sendNow (uint8_t, uint8_t, uint8_t) override {}
};

struct PortCase
{
    const char* what;
    // "on" is the port parameter; "opens" is whether the factory delivers an output, with null
    // standing for a port that could not be opened. The last case could open one but is switched
    // off, so the switch alone decides its text.
    bool on, opens;
    const char* expected;
};

void PrintTo (const PortCase& c, std::ostream* os) { *os << c.what; }

class VoicePagePortStatus : public VoicePage, public ::testing::WithParamInterface<PortCase> {};

TEST_P (VoicePagePortStatus, ShowsWhatThePortDid)
{
    const auto& c = GetParam();
    // Put in place before the parameter is switched on, so that it is there when the processor
    // asks for an output. The wait that follows is at most 50 pumps of 20 ms, about a second; if
    // it runs out, the comparison below reports the status that was found.
    processor->portOutputFactory = [opens = c.opens] { return opens ? std::make_unique<SilentPort>() : nullptr; };
    test::setParameter (*processor, ids::port, c.on ? 1.0f : 0.0f);
    // The processor's own timer follows "port".
    for (int i = 0; i < 50 && processor->portStatus != c.expected; ++i)
        pump();
    // The page takes over the processor's port status on a tick, and its own timer is stopped.
    page->timerCallback();
    EXPECT_EQ (page->statusText, c.expected);
    test::setParameter (*processor, ids::port, 0.0f);
    for (int i = 0; i < 50 && processor->portStatus != "MIDI port off"; ++i)
        pump();
}

INSTANTIATE_TEST_SUITE_P (
    Ports, VoicePagePortStatus,
    ::testing::Values (PortCase { "no sequencer", true, false, "Couldn't open the MIDI port" },
                       PortCase { "a port", true, true, "Sending to the \"Murmel MIDI\" port" },
                       PortCase { "switched off", false, true, "MIDI port off" }));

TEST_F (VoicePage, ARecordingTakeShowsItsDrainedEventCount)
{
    processor->takeRecording.store (true);
    for (int i = 0; i < 12; ++i)
    {
        // 0x90 is a MIDI note-on on the first channel, here for notes 60 and 61 in turn. The
        // events wait in the queue until the page's tick moves them into its take, whose size is
        // the number shown.
        processor->takeFifo.push ({ 0.01 * i, 0x90, (uint8_t) (60 + i % 2), 90 });
    }
    page->timerCallback();
    EXPECT_EQ (page->take.size(), 12u);
    EXPECT_EQ (page->statusText, processor->portStatus + "  -  recording 12 events");

    processor->takeRecording.store (false);
    page->timerCallback();
    EXPECT_EQ (page->statusText, processor->portStatus);
}

TEST_F (VoicePage, AnActionsMessageOutlivesTheNextTicksAndThenGivesWay)
{
    double now = 1000.0;
    // The page reads the time through this function, so the test can let seconds pass without
    // waiting for them.
    page->clock = [&now] { return now; };
    processor->takeRecording.store (true);

    page->postStatus ("Saved 24 notes (3 ghost notes removed). Drag it into your DAW.");
    for (int i = 0; i < 100; ++i)
    {
        now += 33.0;
        page->timerCallback();
    }
    EXPECT_EQ (page->statusText, "Saved 24 notes (3 ghost notes removed). Drag it into your DAW.") << "3.3 s later";

    // 3.3 s after posting the message still stood; 5.3 s after, it is gone. The cancel message
    // further down is gone after 5.0 s, so a posted message lasts somewhere between 3.3 and 5
    // seconds.
    now += 2000.0;
    page->timerCallback();
    EXPECT_EQ (page->statusText, processor->portStatus + "  -  recording 0 events");

    page->holdStatus ("SPRINKLE is listening: sing a phrase or two (about 6 seconds of singing).");
    now += 60000.0;
    page->timerCallback();
    EXPECT_TRUE (page->statusText.startsWith ("SPRINKLE is listening")) << "held for the whole pass";
    // A posted message replaces a held one at once, without a tick, and is timed again, so the
    // line returns to normal afterwards.
    page->postStatus ("SPRINKLE cancelled.");
    EXPECT_EQ (page->statusText, "SPRINKLE cancelled.");
    now += 5000.0;
    page->timerCallback();
    EXPECT_EQ (page->statusText, processor->portStatus + "  -  recording 0 events");
    processor->takeRecording.store (false);
}

TEST_F (VoicePage, TheStatusLineIsDrawnUnderTheThirdRow)
{
    page->postStatus ("SPRINKLE cancelled.");
    auto withText = snapshot (*page);
    // Both sources of text have to be emptied: with the message gone, the next tick would
    // otherwise fill the line with the port status, and the second image would show text too.
    page->postStatus ({});
    page->processor.portStatus = {};
    page->timerCallback();
    auto without = snapshot (*page);

    int differing = 0;
    for (int y = 531; y < 549; ++y)
        for (int x = 30; x < 200; ++x)
            differing += withText.getPixelAt (x, y) != without.getPixelAt (x, y) ? 1 : 0;
    EXPECT_GT (differing, 100) << "the message shows in (30, 531, 940, 18)";
}

} // namespace
