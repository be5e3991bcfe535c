/*
 * Drives the editor's controls against a real Processor and checks that control and parameter
 * follow each other. A test builds a control on the processor's parameter tree, changes one side
 * and reads the other, with plainValue and setPlain translating between normalised and plain
 * values. Parameterised cases pin down item lists, value texts and layout sizes, while painting is
 * judged from the pixels of snapshots. Several controls are also built with an unknown ID and must
 * then stay usable without a parameter behind them. A test that needs a Processor makes its own
 * and declares it before the controls, so it outlives whatever is attached to it.
 */
#include "editor/look/CandyLook.h"
#include "params/ParameterIds.h"
#include "editor/controls/Combo.h"
#include "editor/controls/Fader.h"
#include "editor/controls/Knob.h"
#include "editor/look/Palettes.h"
#include "editor/controls/Pills.h"
#include "editor/controls/PlainKnob.h"
#include "editor/controls/SoundCombo.h"
#include "editor/controls/Toggle.h"
#include "processor/MurmelProcessor.h"
#include "sound/synth/PresetBank.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murmel;

// Maps the stored 0..1 value back through the parameter's own range, so tests can compare in units
// such as octaves. The ID must exist, because the looked-up pointer is used without a check.
float plainValue (Processor& p, const char* id)
{
    auto* parameter = p.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Goes through the host-notifying setter, so listeners hear the change as they would one from
// outside the control. It opens no gesture, which keeps GestureCounter's count down to what the
// controls themselves start.
void setPlain (Processor& p, const char* id, float value)
{
    auto* parameter = p.apvts.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

// Joins each item's text and ID into one string, such as "0#4", so a single array comparison
// covers texts, IDs and order.
juce::StringArray itemTexts (const juce::ComboBox& box)
{
    juce::StringArray texts;
    for (int i = 0; i < box.getNumItems(); ++i)
        texts.add (box.getItemText (i) + "#" + juce::String (box.getItemId (i)));
    return texts;
}

struct ComboCase
{
    const char* id;
    // Entries in the "text#id" form of itemTexts; an empty array means the box must have no items.
    juce::StringArray expected;
};

// Found by GoogleTest through the argument's type; names the case by its ID in failure messages.
void PrintTo (const ComboCase& c, std::ostream* os) { *os << c.id; }

class ComboItems : public ::testing::TestWithParam<ComboCase> {};

TEST_P (ComboItems, ComeFromTheParameter)
{
    Processor processor;
    Combo combo (processor.apvts, GetParam().id, "label");
    EXPECT_EQ (itemTexts (combo), GetParam().expected);
}

// IDs start at 1 because a JUCE combo box keeps 0 for "nothing selected". Octave's range of -3 to
// 3 therefore gives ID = value + 4. The last two cases expect an empty box: one for a parameter
// that offers no list, one for an ID that matches nothing.
INSTANTIATE_TEST_SUITE_P (
    Parameters, ComboItems,
    ::testing::Values (ComboCase { ids::octave, { "-3#1", "-2#2", "-1#3", "0#4", "1#5", "2#6", "3#7" } },
                       ComboCase { ids::input, { "Auto#1", "Input 1#2", "Input 2#3" } },
                       ComboCase { ids::snap, {} },
                       ComboCase { "no-such-parameter", {} }));

TEST (Combo, SelectingAnItemSetsTheIntegerParameter)
{
    Processor processor;
    Combo combo (processor.apvts, ids::octave, "Octave");
    EXPECT_EQ (combo.getSelectedId(), 4) << "shows the current value (0)";

    // The synchronous notification runs the box's listeners before the call returns, so the
    // parameter can be read on the next line. ID 1 is the lowest octave, -3.
    combo.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (processor, ids::octave), -3.0f);
    combo.setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (processor, ids::octave), 0.0f);

    setPlain (processor, ids::octave, 2.0f);
    // Gives messages up to 20 ms to be delivered, so the box may also update asynchronously.
    // Octave 2 is then ID 2 + 4 = 6.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (combo.getSelectedId(), 6) << "a change from elsewhere shows in the box";
}

struct PlainKnobCase
{
    // The unscaled value: with the unit "%" it is a fraction, so 0.5 reads "50%".
    double value;
    // Appended as it stands, so a unit that wants a space before it brings its own, as " Hz" does.
    const char* unit;
    const char* expected;
};

void PrintTo (const PlainKnobCase& c, std::ostream* os) { *os << c.value << " '" << c.unit << "'"; }

class PlainKnobText : public ::testing::TestWithParam<PlainKnobCase> {};

TEST_P (PlainKnobText, FollowsTheUnit)
{
    EXPECT_EQ (PlainKnob::valueText (GetParam().value, GetParam().unit), GetParam().expected);
}

// The number of decimals varies with the case: 2.0 s keeps one, 12.25 Hz shows two and 250 ms
// none. 9.96 s is the rounding edge, where one decimal carries over to "10.0 s".
INSTANTIATE_TEST_SUITE_P (Values, PlainKnobText,
                          ::testing::Values (PlainKnobCase { 0.5, "%", "50%" }, PlainKnobCase { 2.0, " s", "2.0 s" },
                                             PlainKnobCase { 12.25, " Hz", "12.25 Hz" },
                                             PlainKnobCase { -0.5, "", "-0.5" }, PlainKnobCase { 250.0, " ms", "250 ms" },
                                             PlainKnobCase { 9.96, " s", "10.0 s" }));

TEST (PlainKnob, SkewPutsTheMidPointAtHalfTravelAndDoubleClickReturnsHome)
{
    // The last argument is the value at half travel. Without a skew, half of 20..20000 would be
    // 10010, not 1000. The starting value, 440, doubles as the one a double click returns to.
    PlainKnob knob ("Tone", 20.0, 20000.0, 440.0, " Hz", col::pink, 1000.0);
    EXPECT_NEAR (knob.slider.valueToProportionOfLength (1000.0), 0.5, 1e-9);
    EXPECT_EQ (knob.slider.getValue(), 440.0);
    EXPECT_TRUE (knob.slider.isDoubleClickReturnEnabled());
    EXPECT_EQ (knob.slider.getDoubleClickReturnValue(), 440.0);

    // A mid-point of 0.0 leaves the travel linear, so 0.5 sits halfway along 0..1.
    PlainKnob linear ("Mix", 0.0, 1.0, 0.25, "%", col::mint, 0.0);
    EXPECT_NEAR (linear.slider.valueToProportionOfLength (0.5), 0.5, 1e-9);
}

struct KnobHeightCase
{
    int height;
    int sliderHeight;
};

void PrintTo (const KnobHeightCase& c, std::ostream* os) { *os << "height " << c.height; }

class KnobLayout : public ::testing::TestWithParam<KnobHeightCase> {};

TEST_P (KnobLayout, LeavesThirtyTwoPixelsForItsTexts)
{
    Processor processor;
    Knob knob (processor.apvts, ids::snap, "SNAP", col::pink);
    knob.setBounds (0, 0, 80, GetParam().height);
    EXPECT_EQ (knob.slider.getHeight(), GetParam().sliderHeight);
}

// The slider gets the height minus 32: 100 gives 68 and 32 gives 0. At 20 the difference would be
// -12, and the slider must stop at 0.
INSTANTIATE_TEST_SUITE_P (Heights, KnobLayout,
                          ::testing::Values (KnobHeightCase { 100, 68 }, KnobHeightCase { 32, 0 },
                                             KnobHeightCase { 20, 0 }));

TEST (Knob, FollowsItsParameterAndAnUnknownIdLeavesItInert)
{
    Processor processor;
    Knob knob (processor.apvts, ids::snap, "SNAP", col::pink);
    knob.slider.setValue (55.0, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (processor, ids::snap), 55.0f);

    // With no parameter to attach to, the knob still has to survive layout, a value change and
    // painting. The bounds are set first because a snapshot of an empty area yields no valid
    // image.
    Knob inert (processor.apvts, "no-such-parameter", "X", col::pink);
    inert.setBounds (0, 0, 80, 100);
    inert.slider.setValue (3.0, juce::sendNotificationSync);
    auto image = inert.createComponentSnapshot (inert.getLocalBounds());
    EXPECT_TRUE (image.isValid());
}

struct FaderLayoutCase
{
    // Also picks the expected slider style, linear vertical or linear horizontal.
    bool vertical;
    int height;
    juce::Rectangle<int> slider;
};

void PrintTo (const FaderLayoutCase& c, std::ostream* os)
{
    *os << (c.vertical ? "vertical" : "horizontal") << ", height " << c.height;
}

class FaderLayout : public ::testing::TestWithParam<FaderLayoutCase> {};

TEST_P (FaderLayout, KeepsItsTextsClearOfTheTrack)
{
    Processor processor;
    Fader fader (processor.apvts, ids::snap, "SNAP", col::peri, GetParam().vertical);
    fader.setBounds (0, 0, 60, GetParam().height);
    EXPECT_EQ (fader.slider.getBounds(), GetParam().slider);
    EXPECT_EQ (fader.slider.getSliderStyle(),
               GetParam().vertical ? juce::Slider::LinearVertical : juce::Slider::LinearHorizontal);
}

// A vertical fader keeps 34 pixels below the track, so 200 leaves 166 and 30 leaves 0. A
// horizontal one keeps 16 above it, so 50 leaves 34. At height 10 the track still starts at y =
// 16, below the fader's own edge, but with no height.
INSTANTIATE_TEST_SUITE_P (Heights, FaderLayout,
                          ::testing::Values (FaderLayoutCase { true, 200, { 0, 0, 60, 166 } },
                                             FaderLayoutCase { true, 30, { 0, 0, 60, 0 } },
                                             FaderLayoutCase { false, 50, { 0, 16, 60, 34 } },
                                             FaderLayoutCase { false, 10, { 0, 16, 60, 0 } }));

/** Whether anything is painted inside the area of a control's own snapshot. */
bool paintsIn (juce::Component& control, juce::Rectangle<int> area)
{
    // Scale 1 makes image pixels match the control's coordinates. The test relies on the control
    // not being opaque: pixels it leaves alone then keep an alpha of 0.
    const auto image = control.createComponentSnapshot (control.getLocalBounds(), false, 1.0f);
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0)
                return true;
    return false;
}

TEST (KnobAndFader, ShowTheValueTextUnderTheLabelOnlyForAKnownId)
{
    Processor processor;
    // Both controls paint their label either way; just the value text depends on the parameter
    // being found.
    const struct
    {
        const char* id;
        bool valueText;
    } cases[] = { { ids::snap, true }, { "no-such-parameter", false } };

    for (const auto& c : cases)
    {
        Knob knob (processor.apvts, c.id, "SNAP", col::pink);
        Fader vertical (processor.apvts, c.id, "SNAP", col::pink, true);
        knob.setBounds (0, 0, 90, 110);
        vertical.setBounds (0, 0, 60, 200);

        // These areas follow from the layouts above. The knob's slider ends at 110 - 32 = 78, with
        // the label in 78..94 and the value in 94..110. The fader's track ends at 200 - 34 = 166,
        // with the label in 166..182 and the value in 182..200.
        EXPECT_TRUE (paintsIn (knob, { 0, 78, 90, 16 })) << c.id << ": knob label";
        EXPECT_EQ (paintsIn (knob, { 0, 94, 90, 16 }), c.valueText) << c.id << ": knob value";
        EXPECT_TRUE (paintsIn (vertical, { 0, 166, 60, 16 })) << c.id << ": fader label";
        EXPECT_EQ (paintsIn (vertical, { 0, 182, 60, 18 }), c.valueText) << c.id << ": fader value";
    }
}

TEST (Toggle, SwitchesItsBooleanParameter)
{
    Processor processor;
    Toggle toggle (processor.apvts, ids::chordOn, "CHORDS", col::mint);
    EXPECT_TRUE (toggle.getClickingTogglesState());
    EXPECT_FALSE (toggle.getToggleState());

    toggle.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (processor, ids::chordOn), 1.0f);

    Toggle inert (processor.apvts, "no-such-parameter", "X", col::mint);
    inert.setToggleState (true, juce::sendNotificationSync);
    EXPECT_EQ (plainValue (processor, ids::chordOn), 1.0f);
}

TEST (SoundCombo, ListsTheBankUnderItsCategories)
{
    Processor processor;
    SoundCombo combo (processor.apvts);
    const auto& bank = presets();

    // Headings carry no item ID and are not counted, so the count equals the number of patches.
    // The tooltip's count is one lower.
    ASSERT_EQ (combo.getNumItems(), numPatches);
    EXPECT_EQ (combo.getTitle(), "Built-in sound");
    EXPECT_EQ (combo.getTooltip(), "Built-in sounds: " + juce::String (numPatches - 1) + " starter sounds");

    // Walks the underlying menu, since the box's own item accessors skip the headings.
    juce::PopupMenu::MenuItemIterator items (*combo.getRootMenu());
    juce::String heading;
    bool first = true;
    while (items.next())
    {
        auto& item = items.getItem();
        if (item.isSectionHeader)
        {
            EXPECT_FALSE (first) << "the first preset stands above every heading";
            EXPECT_NE (item.text, heading) << "a heading only where the category changes";
            heading = item.text;
            continue;
        }
        // Item IDs are the bank index plus one, so ID 1 is patch 0. The range check has to stop
        // the test on failure, as the index goes into two arrays next.
        auto index = item.itemID - 1;
        ASSERT_TRUE (juce::isPositiveAndBelow (index, numPatches));
        EXPECT_EQ (item.text, juce::String (patchNames()[(size_t) index]));
        const juce::String category = bank[(size_t) index].category;
        // A preset without a category is not held to the heading above it.
        if (category.isNotEmpty())
        {
            EXPECT_EQ (category, heading) << item.text;
        }
        first = false;
    }
}

//==============================================================================
/** Counts the gestures a control starts on a parameter. */
struct GestureCounter : juce::AudioProcessorParameter::Listener
{
    // Registers on construction and unregisters on destruction, so the parameter must outlive the
    // counter.
    explicit GestureCounter (juce::AudioProcessorParameter& p) : parameter (p) { parameter.addListener (this); }
    ~GestureCounter() override { parameter.removeListener (this); }
    void parameterValueChanged (int, float) override {}
    // Counts starts and ignores ends, so one complete begin/end pair adds 1.
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? 1 : 0; }

    juce::AudioProcessorParameter& parameter;
    int gestures = 0;
};

// Reads the buttons' states in order, so a comparison shows both that the right pill is lit and
// that the others are not.
juce::Array<bool> toggles (const Pills& pills)
{
    juce::Array<bool> states;
    for (auto* b : pills.buttons)
        states.add (b->getToggleState());
    return states;
}

TEST (Pills, ShowAndSetTheChoice)
{
    Processor processor;
    Pills pills (processor.apvts, ids::bend, { "GLIDE", "SNAP", "NOTES" }, col::yellow);
    juce::Array<int> reported;
    pills.onIndex = [&reported] (int32_t k) { reported.add (k); };
    GestureCounter counter (*processor.apvts.getParameter (ids::bend));

    EXPECT_EQ (toggles (pills), (juce::Array<bool> { false, true, false })) << "the default, Snap, is chosen";
    EXPECT_EQ (pills.buttons[0]->getTitle(), "Bend Mode: GLIDE");

    // Calling the handler directly runs it at once, with no message loop and without the button's
    // own toggling.
    pills.buttons[2]->onClick();
    EXPECT_EQ (plainValue (processor, ids::bend), 2.0f);
    EXPECT_EQ (toggles (pills), (juce::Array<bool> { false, false, true }));
    EXPECT_EQ (counter.gestures, 1);
    EXPECT_EQ (reported, juce::Array<int> { 2 });

    pills.buttons[2]->onClick();
    EXPECT_EQ (counter.gestures, 1) << "choosing the chosen pill starts no gesture";
    EXPECT_EQ (toggles (pills), (juce::Array<bool> { false, false, true }));

    setPlain (processor, ids::bend, 0.0f);
    EXPECT_EQ (toggles (pills), (juce::Array<bool> { true, false, false })) << "a program change shows at once";
    // The single 2 shows that the repeated click reported nothing, while the change made from
    // outside did report its index.
    EXPECT_EQ (reported, (juce::Array<int> { 2, 0 }));
}

TEST (Pills, AClickOnTheChosenPillKeepsItChosen)
{
    Processor processor;
    Pills pills (processor.apvts, ids::mode, { "MELODY", "BEATBOX" }, col::pink);
    pills.setBounds (0, 0, 200, 30);

    // Unlike calling onClick, this posts a message and takes the button's whole click path,
    // toggling included. A plain toggle button that is on would switch itself off here, and the
    // chosen pill must not. The short loops give the message time to arrive.
    pills.buttons[0]->triggerClick();
    for (int i = 0; i < 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (toggles (pills), (juce::Array<bool> { true, false }));

    pills.buttons[1]->triggerClick();
    for (int i = 0; i < 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    EXPECT_EQ (toggles (pills), (juce::Array<bool> { false, true }));
    EXPECT_EQ (plainValue (processor, ids::mode), 1.0f);
}

TEST (Pills, LaysOutEqualSlotsFromTheLeft)
{
    Processor processor;
    Pills pills (processor.apvts, ids::bend, { "A", "B", "C" }, col::yellow);
    // 100 / 3 rounds down to 33 for each pill, and the last pixel on the right stays unused.
    pills.setBounds (0, 0, 100, 24);

    EXPECT_EQ (pills.buttons[0]->getBounds(), juce::Rectangle<int> (0, 0, 33, 24));
    EXPECT_EQ (pills.buttons[1]->getBounds(), juce::Rectangle<int> (33, 0, 33, 24));
    EXPECT_EQ (pills.buttons[2]->getBounds(), juce::Rectangle<int> (66, 0, 33, 24));
}

/** Distance of two colours in 0..765. */
int distance (juce::Colour a, juce::Colour b)
{
    // The 8-bit channels are promoted to int before the subtraction, so 10 - 200 is -190 and
    // counts as 190 instead of wrapping.
    return std::abs (a.getRed() - b.getRed()) + std::abs (a.getGreen() - b.getGreen())
           + std::abs (a.getBlue() - b.getBlue());
}

TEST (Pills, TheChosenPillIsDrawnLitAndTheOthersPlain)
{
    Processor processor;
    juce::Component parent;
    // Set on the parent because child components inherit its look; the pills are then drawn as
    // they would be inside a component using this look.
    parent.setLookAndFeel (&look());
    Pills pills (processor.apvts, ids::response, { "STEADY", "SNAPPY" }, col::mint);
    parent.addAndMakeVisible (pills);
    parent.setBounds (0, 0, 240, 40);
    pills.setBounds (0, 0, 240, 40);

    auto inside = [&] (const juce::Image& image, int pill)
    {
        // Left end of the pill body, clear of the centred caption.
        return image.getPixelAt (pill * 120 + 3 + 16, 20);
    };

    // Taking both choices in turn shows each pill once lit and once plain, so neither can pass by
    // having a fixed colour.
    for (int chosen : { 0, 1 })
    {
        setPlain (processor, ids::response, (float) chosen);
        auto image = parent.createComponentSnapshot (parent.getLocalBounds(), true, 1.0f);
        const auto lit = inside (image, chosen);
        const auto plain = inside (image, 1 - chosen);

        // The plain pill must nearly match the card colour, while the lit one need merely be
        // closer to mint than to the card, which leaves room for shading.
        EXPECT_LT (distance (plain, col::card2), 30) << "an unchosen pill is the dark idle pill";
        EXPECT_LT (distance (lit, col::mint), distance (lit, col::card2)) << "the chosen pill is candy-coloured";
    }
    // Detaches the look before the parent is destroyed, so no component still refers to it.
    parent.setLookAndFeel (nullptr);
}
} // namespace
