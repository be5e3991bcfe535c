/*
 * Drives the board page without a window: mouse handlers are called directly with made-up events,
 * button clicks go through the message loop, and controllers arrive as MIDI in an audio block. The
 * page's items edit value trees that belong to the processor's state, so the tests look at both
 * the item on screen and the stored properties. Some changes reach the page at once, others only
 * after the message loop has run or the page's timer callback is called by hand. Stored y values
 * are 50 less than the item's y on the page, which leaves room for the toolbar.
 */
#include "editor/Editor.h"
#include "editor/board/BoardTab.h"
#include "editor/controls/Fader.h"
#include "editor/controls/Knob.h"
#include "editor/look/CandyLook.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "processor/state/BoardEdits.h"

#include "common/ProcessorFixture.h"
#include "common/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

using namespace murmel;

namespace
{
// Gives up after 400 rounds of 5 ms, about two seconds. The condition is asked before the first
// round and once more at the end, so it must be cheap and free of side effects.
bool pumpUntil (const std::function<bool()>& condition)
{
    for (int i = 0; i < 400 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

// Both points are relative to the component. The event counts as a single click that has not been
// dragged, and passing it straight to a handler skips the hit test that would normally pick the
// target.
juce::MouseEvent mouseAt (juce::Component& c, juce::Point<int> position, juce::Point<int> pressedAt,
                          juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(), position.toFloat(), mods, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f,
             &c, &c, now, pressedAt.toFloat(), now, 1, false };
}

/** The board page as the editor shows it, on a prepared processor; menus are caught
    instead of shown, so that a test can choose. */
class BoardPage : public ::testing::Test
{
protected:
    // The size matters to the tests: 1000 by 646 gives the limits that the drag and geometry tests
    // expect. Opening a menu only stores it with its callback, and nothing happens until
    // chooseMenu passes on a result.
    BoardPage()
    {
        processor->prepareToPlay (48000.0, 512);
        page.setLookAndFeel (&look());
        page.setBounds (0, 74, 1000, 646);
        page.setVisible (true);
        page.showMenu = [this] (juce::PopupMenu m, std::function<void (int)> done)
        {
            shownMenu = m;
            choose = std::move (done);
        };
    }

    // Runs before the members are destroyed, so the page no longer points to the shared look when
    // it goes.
    ~BoardPage() override { page.setLookAndFeel (nullptr); }

    BoardTab::Item& item (int i) { return *page.items[i]; }
    // Gives the first match in board order, or null when no item has the parameter.
    BoardTab::Item* itemFor (const juce::String& param)
    {
        for (auto* i : page.items)
            if (i->tree["param"].toString() == param)
                return i;
        return nullptr;
    }
    juce::String label (const juce::String& param) { return itemFor (param)->learnLabel(); }

    // triggerClick only posts a message, so the handler is wrapped to report when it has run. The
    // old handler must go back afterwards: the wrapper refers to locals of this call, which a
    // later click would find gone.
    void click (juce::Button& button)
    {
        bool clicked = false;
        auto previous = button.onClick;
        button.onClick = [&] { clicked = true; if (previous) previous(); };
        button.triggerClick();
        pumpUntil ([&] { return clicked; });
        button.onClick = previous;
    }

    /** Presses the item, moves the mouse by delta (in steps, as a real drag does) and lets go. */
    void drag (BoardTab::Item& i, juce::Point<int> delta, juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
    {
        // A mouse event is relative to the item, which itself moves during the drag, so the
        // distance already covered is taken off each step. Halfway through a 100 pixel drag, with
        // the item moved by 40, the mouse is at 20 + 50 - 40 = 30 inside it.
        const juce::Point<int> press { 20, 20 };
        i.mouseDown (mouseAt (i, press, press, mods));
        for (int step = 1; step <= 4; ++step)
            i.mouseDrag (mouseAt (i, press + delta * step / 4 - (i.getPosition() - startOf (i)), press, mods));
        // The release is reported at the press point, so the final position has to come from the
        // last drag step.
        i.mouseUp (mouseAt (i, press, press, mods));
    }

    // The first call for an item records its position, and later calls repeat it. A test that
    // drags the same item twice must clear pressedPositions in between, or the second drag is
    // measured from the first one's start.
    juce::Point<int> startOf (BoardTab::Item& i)
    {
        // Drag events are relative to where the item stood at the press.
        return pressedPositions.count (&i) ? pressedPositions[&i] : (pressedPositions[&i] = i.getPosition());
    }

    // Runs a 64-sample block on the calling thread with the event at sample 3. The processor has
    // handled it on return, but the page shows it only after its timer callback.
    void sendController (int number, int value)
    {
        juce::AudioBuffer<float> buffer (2, 64);
        buffer.clear();
        auto midi = test::reservedMidiBuffer();
        midi.addEvent (juce::MidiMessage::controllerEvent (1, number, value), 3);
        processor->processBlock (buffer, midi);
    }

    // The callback is taken out before it runs, so each opened menu can be answered once and a
    // callback may open another menu. The assertion leaves only this helper; the calling test goes
    // on.
    void chooseMenu (int result)
    {
        ASSERT_TRUE (choose != nullptr) << "no menu was opened";
        auto done = std::move (choose);
        choose = nullptr;
        done (result);
    }

    /** The entries of a menu: result number, text and tick, submenus by name. */
    static std::vector<std::tuple<int, juce::String, bool>> entriesOf (const juce::PopupMenu& m, const juce::String& submenu = {})
    {
        // An unknown submenu name gives an empty list, so callers check the size before they index
        // into it.
        std::vector<std::tuple<int, juce::String, bool>> entries;
        for (juce::PopupMenu::MenuItemIterator it (m); it.next();)
        {
            auto& entry = it.getItem();
            if (submenu.isEmpty())
                entries.emplace_back (entry.itemID, entry.text, entry.isTicked);
            else if (entry.text == submenu && entry.subMenu != nullptr)
                return entriesOf (*entry.subMenu);
        }
        return entries;
    }

    // Declared before the page, which holds a reference to it, so it is destroyed after the page.
    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    BoardTab page { *processor };
    juce::PopupMenu shownMenu;
    std::function<void (int)> choose;
    std::map<BoardTab::Item*, juce::Point<int>> pressedPositions;
};

// In board order; the tests compare by index. The first eight are tied to CC 21 to 28 in the same
// order, which puts rvbMix, at index 4, on CC 25.
const char* const defaultParams[] { "glide", "snap", "smpCut", "smpRes", "rvbMix", "dlyMix",
                                    "synthVol", "smpVol", "lfoDepth", "lfoRate", "smpAtk", "smpRel" };
} // namespace

// Only items 6 and 7 are faders. The last four have no controller, so their learn labels are
// empty.
TEST_F (BoardPage, ShowsTheDefaultBoardWithItsControllers)
{
    ASSERT_EQ (page.items.size(), 12);
    const char* const labels[] { "Glide", "Snap Threshold", "Filter", "Resonance", "Reverb Mix", "Delay Mix",
                                 "Synth Level", "Sampler", "LFO Depth", "LFO Rate", "Attack", "Release" };
    for (int i = 0; i < 12; ++i)
    {
        auto& it = item (i);
        EXPECT_EQ (it.tree["param"].toString(), defaultParams[i]);
        EXPECT_EQ (it.getPosition(), juce::Point<int> ((int) it.tree["x"], (int) it.tree["y"] + 50)) << i;
        const bool fader = i == 6 || i == 7;
        EXPECT_EQ (dynamic_cast<Fader*> (it.control.get()) != nullptr, fader) << i;
        auto* slider = fader ? &dynamic_cast<Fader&> (*it.control).slider : &dynamic_cast<Knob&> (*it.control).slider;
        EXPECT_EQ (slider->getTitle(), labels[i]);
        EXPECT_EQ (it.learnLabel(), i < 8 ? "CC " + juce::String (21 + i) : juce::String()) << i;
    }
    EXPECT_EQ (item (6).getBounds(), juce::Rectangle<int> (806, 80, 80, 220));
}

// Each button starts where the one before it ends: 14 + 120 = 134, 134 + 100 = 234, and so on.
// Only the two mode buttons keep a toggle state.
TEST_F (BoardPage, ToolbarButtonsSitInARow)
{
    struct Expected { juce::TextButton* button; juce::Rectangle<int> bounds; bool toggles; };
    const Expected buttons[] { { &page.arrangeButton, { 14, 6, 120, 40 }, true },
                               { &page.knobButton, { 134, 6, 100, 40 }, false },
                               { &page.faderButton, { 234, 6, 100, 40 }, false },
                               { &page.resetButton, { 334, 6, 90, 40 }, false },
                               { &page.learnButton, { 424, 6, 130, 40 }, true },
                               { &page.ccButton, { 554, 6, 110, 40 }, false } };
    for (auto& b : buttons)
    {
        EXPECT_EQ (b.button->getBounds(), b.bounds) << b.button->getButtonText();
        EXPECT_EQ (b.button->getClickingTogglesState(), b.toggles) << b.button->getButtonText();
    }
    EXPECT_EQ (page.learnButton.getTooltip(), "MIDI Learn: click a control, then move a knob or fader on your MIDI keyboard");
    EXPECT_EQ (page.ccButton.getTooltip(), "Tie CC 21-28 (a Launchkey's eight knobs) to the first eight controls again");
}

// The knob is 110 by 130 and must stay between (16, 56) and (984, 636), so its largest position is
// (874, 506). These limits are off the 10-pixel grid, so they have to be applied after snapping.
TEST_F (BoardPage, DraggingSnapsToTheGridWithinTheBoard)
{
    click (page.arrangeButton);
    auto& knob = item (0);
    drag (knob, { -500, -500 });
    EXPECT_EQ (knob.getPosition(), juce::Point<int> (16, 56));
    EXPECT_EQ ((int) knob.tree["x"], 16);
    EXPECT_EQ ((int) knob.tree["y"], 6);

    pressedPositions.clear();
    drag (knob, { 2000, 2000 });
    EXPECT_EQ (knob.getPosition(), juce::Point<int> (874, 506));
    EXPECT_EQ ((int) knob.tree["x"], 874);
    EXPECT_EQ ((int) knob.tree["y"], 456);

    // From (874, 506) the drag leads to (777, 473), which snaps down to (770, 470).
    pressedPositions.clear();
    drag (knob, { -97, -33 });
    EXPECT_EQ (knob.getPosition(), juce::Point<int> (770, 470)) << "snapped down to the 10-pixel grid";
}

// Arranging works because the control stops taking mouse clicks, so a press falls through to the
// item around it. Leaving the mode must give the clicks back, or the knob could no longer be
// turned.
TEST_F (BoardPage, PlayModeLeavesPressesToTheControls)
{
    auto& knob = item (0);
    drag (knob, { 300, 300 });
    EXPECT_EQ (knob.getPosition(), juce::Point<int> (40, 90));
    EXPECT_EQ ((int) knob.tree["x"], 40);

    click (page.arrangeButton);
    bool self = true, children = true;
    knob.control->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children);
    click (page.arrangeButton);
    knob.control->getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self && children);
}

// Starts in learn mode to show that adding switches over to arranging. Both new items land at the
// same spot, x 40 and y 430, with the size of their kind, and are appended after the twelve
// defaults.
TEST_F (BoardPage, AddingAKnobOrAFaderPutsItOnTheBoardReadyToDrag)
{
    click (page.learnButton);
    click (page.knobButton);

    ASSERT_EQ (page.items.size(), 13);
    auto& knob = item (12);
    EXPECT_EQ (knob.tree["param"].toString(), "glide");
    EXPECT_EQ (knob.tree["colour"].toString(), "ffffa6c9");
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (40, 430, 110, 130));
    EXPECT_TRUE (page.isArranging());
    EXPECT_FALSE (page.isLearning()) << "adding ends learn mode";
    EXPECT_EQ (processor->board().getNumChildren(), 13);

    click (page.faderButton);
    ASSERT_EQ (page.items.size(), 14);
    EXPECT_EQ (item (13).tree["param"].toString(), "synthVol");
    EXPECT_EQ (item (13).tree["colour"].toString(), "ffffe58a");
    EXPECT_EQ (item (13).getBounds(), juce::Rectangle<int> (40, 430, 60, 200));
    EXPECT_NE (dynamic_cast<Fader*> (item (13).control.get()), nullptr);
}

// With the board taken out of the state there is no tree to add to. The page must cope with that
// and still change its mode.
TEST_F (BoardPage, WithoutABoardAddingAddsNothing)
{
    processor->apvts.state.removeChild (processor->board(), nullptr);
    click (page.knobButton);
    EXPECT_EQ (page.items.size(), 0);
    EXPECT_TRUE (page.isArranging());
}

// A press arms the item, the next usable controller is tied to it inside processBlock, and the
// timer callback brings the label up to date. Learn mode itself stays on, so several controls can
// be tied in a row.
TEST_F (BoardPage, LearningTiesTheNextControllerAndStaysOn)
{
    click (page.learnButton);
    auto* reverb = itemFor ("rvbMix");
    EXPECT_EQ (reverb->learnLabel(), "CC 25");

    reverb->mouseDown (mouseAt (*reverb, { 30, 30 }, { 30, 30 }));
    EXPECT_EQ (reverb->learnLabel(), "move a knob...");

    sendController (64, 127); // the sustain pedal is never learned
    page.timerCallback();
    EXPECT_EQ (reverb->learnLabel(), "move a knob...");

    sendController (30, 127);
    page.timerCallback();
    EXPECT_EQ (reverb->learnLabel(), "CC 30");
    // The map is indexed by controller number, and -1 means that the controller moves nothing.
    EXPECT_EQ (processor->ccMap[25].load(), -1) << "the old controller is let go";
    EXPECT_TRUE (page.isLearning());
    EXPECT_EQ (page.midiLineText(), "MIDI in: CC 30 = 127");

    // CC 21-28 gives the first eight controls their controllers back.
    click (page.ccButton);
    EXPECT_EQ (reverb->learnLabel(), "CC 25");
}

// Only the parameters in learnParams can be tied to a controller, and this one is not among them.
// The press must leave the target at -1 and the label empty.
TEST_F (BoardPage, AChoiceCannotBeArmed)
{
    processor->board().appendChild (makeBoardItem ("knob", "mode", candies[0]), nullptr);
    page.rebuild();
    auto* choice = itemFor ("mode");
    ASSERT_NE (choice, nullptr);

    click (page.learnButton);
    choice->mouseDown (mouseAt (*choice, { 30, 30 }, { 30, 30 }));
    EXPECT_EQ (processor->learnTarget.load(), -1);
    EXPECT_EQ (choice->learnLabel(), "");
}

// learnTarget is shared with the audio side, and -1 means that nothing is armed. If it stayed set
// after learn mode ended, the next controller moved would still be tied to the control.
TEST_F (BoardPage, ModesExcludeEachOtherAndDisarm)
{
    click (page.learnButton);
    itemFor ("glide")->mouseDown (mouseAt (item (0), { 30, 30 }, { 30, 30 }));
    EXPECT_GE (processor->learnTarget.load(), 0);

    click (page.arrangeButton); // arranging disarms a pending learn
    EXPECT_FALSE (page.isLearning());
    EXPECT_EQ (processor->learnTarget.load(), -1);

    click (page.learnButton); // learning switches arranging off, and leaves the target alone
    EXPECT_FALSE (page.isArranging());
    EXPECT_TRUE (page.isLearning());
    // Set by hand to stand for an armed control, so that the last click has something to disarm.
    processor->learnTarget.store (3);
    bool self = true, children = true;
    item (0).control->getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self || children) << "presses go to the items while learning";

    click (page.learnButton); // and switching it off disarms
    EXPECT_EQ (processor->learnTarget.load(), -1);
    EXPECT_EQ (page.helpText(), "Play mode. ARRANGE to move things.");
}

// The hint stays until a first controller arrives; a timer tick alone must not replace it. The
// value shown is the raw MIDI value, 64 here, not the parameter's.
TEST_F (BoardPage, TheMidiLineShowsTheNewestController)
{
    EXPECT_EQ (page.midiLineText(), "MIDI in: plug in a keyboard (Launchkey 37 and others)");
    page.timerCallback();
    EXPECT_EQ (page.midiLineText(), "MIDI in: plug in a keyboard (Launchkey 37 and others)");

    sendController (21, 64);
    page.timerCallback();
    EXPECT_EQ (page.midiLineText(), "MIDI in: CC 21 = 64");
}

// Result numbers are split by range: parameters count from 1, colours from 1000, and 2000 removes.
// Parameters cannot start at 0, since a JUCE menu gives 0 when it is closed without a choice.
TEST_F (BoardPage, TheMenuOffersControlsColoursAndRemoval)
{
    click (page.arrangeButton);
    auto& snap = item (1);
    snap.mouseDown (mouseAt (snap, { 30, 30 }, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));

    auto top = entriesOf (shownMenu);
    ASSERT_EQ (top.size(), 3u);
    EXPECT_EQ (std::get<1> (top[0]), "Controls...");
    EXPECT_EQ (std::get<1> (top[1]), "Colour");
    EXPECT_EQ (top[2], std::make_tuple (2000, juce::String ("Remove"), false));

    auto controls = entriesOf (shownMenu, "Controls...");
    // The size is asserted first because the loop reads learnParams at the same indices.
    ASSERT_EQ (controls.size(), processor->learnParams.size()) << "every float parameter, in order";
    for (size_t i = 0; i < controls.size(); ++i)
    {
        auto* parameter = processor->learnParams[i];
        EXPECT_EQ (std::get<0> (controls[i]), (int) i + 1);
        EXPECT_EQ (std::get<1> (controls[i]), parameter->getName (40));
        EXPECT_EQ (std::get<2> (controls[i]), parameter->getParameterID() == "snap");
    }

    auto colours = entriesOf (shownMenu, "Colour");
    ASSERT_EQ (colours.size(), 4u);
    EXPECT_EQ (colours[1], std::make_tuple (1001, juce::String ("Mellow Yellow"), false));

    // A control from the list, then removal.
    const int reverbEntry = learnableIndexOf ("rvbMix", processor->learnParams) + 1;
    chooseMenu (reverbEntry);
    // The tree changes at once, while the control on the page follows later through the message
    // loop, hence the wait.
    EXPECT_EQ (snap.tree["param"].toString(), "rvbMix");
    ASSERT_TRUE (pumpUntil ([&] { return page.items[1]->tree["param"].toString() == "rvbMix"
                                         && page.items[1]->control.get() != nullptr
                                         && dynamic_cast<Knob&> (*page.items[1]->control).slider.getTitle() == "Reverb Mix"; }));

    // Fetched again because the page may have replaced its item objects by now, which would leave
    // the earlier reference dangling.
    auto& again = item (1);
    again.mouseDown (mouseAt (again, { 30, 30 }, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));
    chooseMenu (2000);
    // The stored board shrinks from 12 to 11 straight away, and the page catches up in the wait
    // below.
    EXPECT_EQ (processor->board().getNumChildren(), 11);
    EXPECT_TRUE (pumpUntil ([&] { return page.items.size() == 11; }));
}

// In arrange mode a plain press begins a drag, so it must not open a menu. The left button with
// Ctrl held counts as a menu click, just like the right button.
TEST_F (BoardPage, ControlClickOpensTheMenuAndAPlainPressDoesNot)
{
    click (page.arrangeButton);
    auto& knob = item (0);
    knob.mouseDown (mouseAt (knob, { 30, 30 }, { 30, 30 }));
    EXPECT_EQ (choose, nullptr);

    knob.mouseDown (mouseAt (knob, { 30, 30 }, { 30, 30 },
                             juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::ctrlModifier)));
    EXPECT_NE (choose, nullptr);
    EXPECT_TRUE (BoardTab::isPopupClick (mouseAt (knob, {}, {}, juce::ModifierKeys::rightButtonModifier)));
}

TEST_F (BoardPage, MellowYellowIsStoredAndShown)
{
    click (page.arrangeButton);
    // A ValueTree is a handle to shared data, so this copy still sees the edit after the rebuild
    // has replaced the item.
    auto tree = item (0).tree;
    item (0).mouseDown (mouseAt (item (0), { 30, 30 }, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));

    // The page is rebuilt while the menu is open (the BOARD tab clicked again).
    page.rebuild();
    // The choice belongs to an item that the rebuild has thrown away, so it has to reach the tree
    // without going through that item.
    chooseMenu (1001);

    EXPECT_EQ (tree["colour"].toString(), "ffffe58a");
    EXPECT_TRUE (pumpUntil ([&] {
        auto& knob = dynamic_cast<Knob&> (*page.items[0]->control);
        return knob.slider.findColour (juce::Slider::rotarySliderFillColourId) == col::yellow;
    }));
    EXPECT_EQ (page.items[0]->tree, tree);
}

// Moves one item and removes another, so the reset has to restore both the positions and the
// number of items. The page shows the result as soon as the click has been handled, with no timer
// tick.
TEST_F (BoardPage, ResetBringsBackTheDefaultBoard)
{
    click (page.arrangeButton);
    drag (item (0), { 300, 300 });
    item (1).mouseDown (mouseAt (item (1), { 30, 30 }, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));
    chooseMenu (2000);
    pumpUntil ([&] { return page.items.size() == 11; });

    click (page.resetButton);
    ASSERT_EQ (page.items.size(), 12);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (item (i).tree["param"].toString(), defaultParams[i]);
    EXPECT_EQ (item (0).getPosition(), juce::Point<int> (40, 90));
}

// Restoring a state puts a new board into the processor while the page's items still hold trees of
// the old one. Until the timer notices, edits made through those items must be dropped.
TEST_F (BoardPage, ABoardRestoredWhileShownIsRebuiltAndTheOldOneIsNotEdited)
{
    auto other = test::makeStandaloneProcessor();
    other->board().getChild (0).setProperty ("x", 500, nullptr);
    auto block = test::saveState (*other);

    click (page.arrangeButton);
    auto& old = item (0);
    auto oldTree = old.tree;
    old.mouseDown (mouseAt (old, { 30, 30 }, { 30, 30 }, juce::ModifierKeys::rightButtonModifier));

    processor->setStateInformation (block.getData(), (int) block.getSize());
    // A deep copy, since a plain ValueTree would share its data with the board and change along
    // with it.
    const auto restored = processor->board().createCopy();

    // Before the page's timer sees the new board: a menu choice and a drag on an
    // item of the old board change neither board.
    chooseMenu (1001);
    // Makes the drag measure from where the old item stands now.
    pressedPositions.clear();
    drag (old, { 200, 100 });
    EXPECT_EQ (oldTree["colour"].toString(), "ffffa6c9");
    EXPECT_EQ ((int) oldTree["x"], 40);
    EXPECT_TRUE (processor->board().isEquivalentTo (restored));

    page.timerCallback();
    ASSERT_EQ (page.items.size(), 12);
    // Comparing ValueTrees with == asks whether both refer to the same node, not whether their
    // contents match. An item holding an equal copy would fail here.
    EXPECT_EQ (item (0).tree, processor->board().getChild (0));
    EXPECT_EQ (item (0).getPosition(), juce::Point<int> (500, 90));
}

// The board changes while the page is hidden. Making it visible has to be enough to show the 11
// remaining items, without a timer tick.
TEST_F (BoardPage, ShowingThePageRebuildsIt)
{
    page.setVisible (false);
    processor->resetBoard();
    processor->board().removeChild (0, nullptr);
    page.setVisible (true);
    EXPECT_EQ (page.items.size(), 11);
    EXPECT_EQ (item (0).tree, processor->board().getChild (0));
}

// Places 49 items, one for each pair of seven awkward values, with width and height swapped
// against x and y so that every property meets every value. Bounds are limited only for display;
// the stored values stay as they are until a drag.
TEST_F (BoardPage, HostileGeometryStaysOnTheBoardAndInTheTreeUntilMoved)
{
    const juce::var hostile[] { std::numeric_limits<int>::max(), std::numeric_limits<int>::min(), juce::var(),
                                "lots", 1.0e300, juce::int64 (1) << 50, -7 };
    auto board = processor->board();
    board.removeAllChildren (nullptr);
    for (auto& x : hostile)
        for (auto& y : hostile)
        {
            auto child = makeBoardItem ("knob", "glide", candies[1]);
            child.setProperty ("x", x, nullptr).setProperty ("y", y, nullptr);
            child.setProperty ("w", y, nullptr).setProperty ("h", x, nullptr);
            board.appendChild (child, nullptr);
        }
    // Taken before the rebuild, so it also shows whether laying out the items writes limited
    // values back.
    const auto stored = board.toXmlString();

    page.rebuild();
    ASSERT_EQ (page.items.size(), board.getNumChildren());
    for (auto* i : page.items)
    {
        EXPECT_TRUE (juce::Rectangle<int> (16, 56, 968, 580).contains (i->getBounds())) << i->getBounds().toString();
        EXPECT_GE (i->getWidth(), 40);
        EXPECT_GE (i->getHeight(), 72);
    }

    click (page.arrangeButton);
    item (0).mouseDown (mouseAt (item (0), { 5, 5 }, { 5, 5 }));
    item (0).mouseUp (mouseAt (item (0), { 5, 5 }, { 5, 5 }));
    EXPECT_EQ (board.toXmlString(), stored) << "a press that moves nothing keeps the stored values";

    // The last one is stored at (-7, -7) with a size of -7: a small item that can move.
    auto& small = item (page.items.size() - 1);
    EXPECT_EQ (small.getBounds(), juce::Rectangle<int> (16, 56, 40, 72));
    // The shown position counts, not the stored one: (16, 56) plus 100 each way is (116, 156),
    // which snaps to (110, 150). The stored y is then 150 - 50 = 100.
    drag (small, { 100, 100 });
    EXPECT_EQ (small.getPosition(), juce::Point<int> (110, 150));
    EXPECT_EQ ((int) small.tree["x"], 110);
    EXPECT_EQ ((int) small.tree["y"], 100);
    EXPECT_EQ ((int) small.tree["w"], -7) << "only the position is written";
}

// Compares renderings of the same page in both modes, so what differs comes from the mode and not
// from the items.
TEST_F (BoardPage, PaintsTheModeOnTheCard)
{
    auto snapshot = [this] { return page.createComponentSnapshot (page.getLocalBounds(), true, 1.0f); };
    auto play = snapshot();
    click (page.arrangeButton);
    auto arrange = snapshot();
    {
        auto file = juce::File (MURMEL_BINARY_DIR).getChildFile ("test-artefacts/board-page-arrange.png");
        file.getParentDirectory().createDirectory();
        // A JUCE FileOutputStream appends to an existing file, so an image from an earlier run has
        // to go first.
        file.deleteFile();
        juce::FileOutputStream out (file);
        juce::PNGImageFormat().writeImageToStream (arrange, out);
    }

    // The arrange grid: a faint yellow dot at (30, 64) that play mode does not have.
    auto dot = arrange.getPixelAt (31, 65), bare = play.getPixelAt (31, 65);
    // Yellow raises red and green together, so their sum picks up even a faint dot.
    EXPECT_GT (dot.getRed() + dot.getGreen(), bare.getRed() + bare.getGreen());
    EXPECT_EQ (page.helpText(), "Drag to move. Right-click: control, colour, remove.");

    // Items carry a yellow frame in arrange mode.
    auto frame = arrange.getPixelAt (item (0).getX() + 1, item (0).getY() + 40);
    EXPECT_GT (frame.getRed(), 150);
    EXPECT_GT (frame.getGreen(), 130);
}

// Uses the real editor, so the click goes through the handler that the editor itself gave its
// button.
TEST (BoardTabInEditor, EveryClickOnBoardRebuildsThePage)
{
    Processor processor;
    Editor editor (processor);
    // Keeps the editor's own timer from running while the message loop is pumped.
    editor.stopTimer();
    BoardTab* board = nullptr;
    juce::TextButton* boardButton = nullptr;
    for (auto* child : editor.getChildren())
    {
        if (auto* page = dynamic_cast<BoardTab*> (child))
            board = page;
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == "BOARD")
            boardButton = button;
    }
    ASSERT_NE (board, nullptr);
    ASSERT_NE (boardButton, nullptr);

    // The first round leaves the page visible, so the second clicks a tab that is already open.
    // One more item is gone each time: 12 - 1 = 11, then 10.
    for (int remaining : { 11, 10 })
    {
        processor.board().removeChild (0, nullptr);
        bool clicked = false;
        auto action = boardButton->onClick;
        // The flag is set after the original action, so once the wait ends the rebuild has been
        // done.
        boardButton->onClick = [&] { action(); clicked = true; };
        boardButton->triggerClick();
        ASSERT_TRUE (pumpUntil ([&] { return clicked; }));
        boardButton->onClick = action;

        EXPECT_TRUE (board->isVisible());
        EXPECT_EQ (board->items.size(), remaining);
    }
}

// A second processor writes a pack whose board holds a single fader, and the page's processor
// opens it. One timer tick has to replace the twelve default items with that fader, at its default
// position and size.
TEST_F (BoardPage, APackOpenedWhileShownShowsItsBoardAtTheNextTimerTick)
{
    test::TempFolder folder;
    auto maker = test::makeStandaloneProcessor();
    maker->board().removeAllChildren (nullptr);
    maker->board().appendChild (makeBoardItem ("fader", "rvbMix", candies[2]), nullptr);
    ASSERT_TRUE (maker->exportPack (folder.dir, "One Fader").wasOk());

    ASSERT_TRUE (processor->openPack (folder.dir.getChildFile ("One Fader.murmel")).wasOk());
    page.timerCallback();
    ASSERT_EQ (page.items.size(), 1);
    EXPECT_EQ (item (0).tree["param"].toString(), "rvbMix");
    EXPECT_EQ (item (0).tree, processor->board().getChild (0)) << "the items edit the board that is in the state";
    EXPECT_EQ (item (0).getBounds(), juce::Rectangle<int> (40, 430, 60, 200));
}

// Here the board tree stays the same and only its children change, so the timer must also notice
// additions and removals within it. A tick after each step keeps the two from cancelling out, as
// the count goes from 12 to 11 and back.
TEST_F (BoardPage, ChildrenChangedBehindThePagesBackAreShownAtTheNextTimerTick)
{
    auto board = processor->board();
    board.removeChild (3, nullptr);
    page.timerCallback();
    EXPECT_EQ (page.items.size(), 11);

    board.appendChild (makeBoardItem ("knob", "rvbSize", candies[0]), nullptr);
    page.timerCallback();
    ASSERT_EQ (page.items.size(), 12);
    EXPECT_EQ (item (11).tree["param"].toString(), "rvbSize");
}
