/*
 * Keeps a page of movable knobs and faders in step with the processor's board tree. Adding,
 * resetting or a menu choice changes the tree first and then rebuilds the items from it, while a
 * drag writes the new position into the item's own node. The toggle states of the arrange and
 * learn buttons are the mode, and they decide whether a press reaches a control or the item around
 * it. While the page is visible a timer polls the processor for a replaced board and for new MIDI
 * values.
 */
#include "editor/board/BoardTab.h"

#include "editor/controls/Fader.h"
#include "editor/controls/Knob.h"
#include "editor/look/DrawingHelpers.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/state/BoardEdits.h"
#include "processor/state/BoardGeometry.h"
#include "processor/state/LearnLabel.h"
#include "quento/QuentoArt.h"

namespace murmel
{
namespace
{
// The editor gives every page its full width; before it does, items are kept
// within that width.
constexpr int editorWidth = 1000;
constexpr int timerMs = 100;

// One toolbar row. The pointer to member lets the constructor and resized() treat all the buttons
// in one loop; a null tooltip sets none.
struct ToolbarButton
{
    juce::TextButton BoardTab::* button;
    int x, width;
    juce::Colour colour;
    bool toggles;
    const char* tooltip;
};

const ToolbarButton toolbar[] {
    { &BoardTab::arrangeButton, 14, 120, col::yellow, true, nullptr },
    { &BoardTab::knobButton, 134, 100, col::pink, false, nullptr },
    { &BoardTab::faderButton, 234, 100, col::mint, false, nullptr },
    { &BoardTab::resetButton, 334, 90, col::peri, false, nullptr },
    { &BoardTab::learnButton, 424, 130, col::pink, true,
      "MIDI Learn: click a control, then move a knob or fader on your MIDI keyboard" },
    { &BoardTab::ccButton, 554, 110, col::mint, false,
      "Tie CC 21-28 (a Launchkey's eight knobs) to the first eight controls again" },
};

// Uses only the size of bounds: a 100 by 80 item gets a 98 by 78 outline starting at (1, 1). The
// jmax keeps tiny items from producing a negative size.
void frame (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour colour, float thickness)
{
    const auto r = juce::Rectangle<float> (1.0f, 1.0f, (float) juce::jmax (0, bounds.getWidth() - 2),
                                           (float) juce::jmax (0, bounds.getHeight() - 2));
    g.setColour (colour);
    g.drawRoundedRectangle (r, 10.0f, thickness);
}

void badge (juce::Graphics& g, const juce::String& label, bool waiting, int itemWidth)
{
    const auto font = quento::art::gothic (11.0f);
    // Text plus 12 pixels of padding, but at least 4 pixels narrower than the item: a 90 pixel
    // text on an 80 pixel item gets 76, and drawText shortens it with an ellipsis.
    const int width = juce::jmin (font.getStringWidth (label) + 12, itemWidth - 4);
    const juce::Rectangle<int> r (2, 2, juce::jmax (0, width), 16);

    g.setColour (waiting ? col::yellow : juce::Colour (0xD91E1B22));
    g.fillRoundedRectangle (r.toFloat(), 8.0f);
    g.setColour (waiting ? juce::Colour (0xFF1E1B22) : col::mint);
    g.setFont (font);
    g.drawText (label, r, juce::Justification::centred, true);
}
} // namespace

//==============================================================================
BoardTab::Item::Item (juce::ValueTree t, std::unique_ptr<juce::Component> c)
    : tree (std::move (t)), control (std::move (c))
{
    addAndMakeVisible (*control);
    // A repaint that reaches an item from outside (the page drawn again, a neighbour
    // dragged over it, the focus ring) copies its picture, which looks the same under
    // any clip: an item is drawn again only when its control, its mode frame or its
    // label changes.
    setBufferedToImage (true);
}

BoardTab::Item::~Item() = default;

bool BoardTab::isPopupClick (const juce::MouseEvent& e)
{
    return e.mods.isPopupMenu() || e.mods.isRightButtonDown() || e.mods.isCtrlDown();
}

void BoardTab::Item::mouseDown (const juce::MouseEvent& e)
{
    // Noted on every press, before the mode is looked at, so that mouseUp can tell a real move
    // from a plain click.
    positionAtPress = getPosition();
    if (isLearning())
    {
        onLearn();
        return;
    }
    if (! isArranging())
        return;

    if (isPopupClick (e))
        onMenu (*this);
    else
        dragger.startDraggingComponent (this, e);
}

void BoardTab::Item::mouseDrag (const juce::MouseEvent& e)
{
    if (! isArranging() || isLearning() || isPopupClick (e) || getParentComponent() == nullptr)
        return;

    // The dragger puts the item back under the pointer by the offset held since the press, so the
    // snapping of earlier drag events does not add up.
    dragger.dragComponent (this, e, nullptr);
    setTopLeftPosition (snappedDragPosition (getPosition(), getWidth(), getHeight(),
                                             getParentComponent()->getWidth()));
}

void BoardTab::Item::mouseUp (const juce::MouseEvent&)
{
    // A stored position that had to be pulled onto the board stays as it was until the
    // item is really moved; an item of a replaced board writes nothing.
    if (! isArranging() || getPosition() == positionAtPress || ! isOnBoard())
        return;

    // The node is shared with the processor's board, so this is the whole edit; without an undo
    // manager it cannot be undone. x is the page's own, y counts from boardTop.
    tree.setProperty ("x", getX(), nullptr);
    tree.setProperty ("y", getY() - boardTop, nullptr);
}

void BoardTab::Item::paintOverChildren (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    if (isArranging())
        frame (g, bounds, col::yellow.withAlpha ((juce::uint8) 0xB2), 1.5f);

    const auto label = learnLabel();
    // The state is read from the wording: a label that no longer began with "move" would lose the
    // thick yellow frame and the yellow badge.
    const bool waiting = label.startsWith ("move");
    if (isLearning())
    {
        if (waiting)
            frame (g, bounds, col::yellow.withAlpha ((juce::uint8) 0xE6), 3.0f);
        else
            frame (g, bounds, col::pink.withAlpha ((juce::uint8) 0x80), 1.5f);
    }

    if (label.isNotEmpty())
        badge (g, label, waiting, getWidth());
}

void BoardTab::Item::resized()
{
    control->setBounds (getLocalBounds());
}

//==============================================================================
BoardTab::BoardTab (Processor& p) : processor (p)
{
    setName ("BOARD");
    showMenu = [] (juce::PopupMenu m, std::function<void (int)> done)
    {
        m.showMenuAsync (juce::PopupMenu::Options(), std::move (done));
    };

    for (auto& spec : toolbar)
    {
        auto& button = this->*spec.button;
        button.setColour (juce::TextButton::buttonColourId, spec.colour);
        button.setClickingTogglesState (spec.toggles);
        if (spec.tooltip != nullptr)
            button.setTooltip (spec.tooltip);
        addAndMakeVisible (button);
    }

    arrangeButton.onClick = [this] { arrangeClicked(); };
    learnButton.onClick = [this] { learnClicked(); };
    knobButton.onClick = [this] { add ("knob", ids::glide); };
    faderButton.onClick = [this] { add ("fader", ids::synthVol); };
    resetButton.onClick = [this]
    {
        processor.resetBoard();
        rebuild();
    };
    ccButton.onClick = [this]
    {
        processor.defaultCCMap();
        repaintItems();
    };

    // Needs the buttons set up above, since the rebuild ends by applying the current mode.
    rebuild();
}

BoardTab::~BoardTab()
{
    // Stopped before the items and buttons that timerCallback uses are destroyed.
    stopTimer();
}

// Runs after the button has toggled. Arrange and learn exclude each other, so switching arrange on
// ends learn: its button goes off silently and -1 withdraws the waiting target.
void BoardTab::arrangeClicked()
{
    if (isArranging() && isLearning())
    {
        learnButton.setToggleState (false, juce::dontSendNotification);
        processor.learnTarget.exchange (-1);
    }
    updateClicks();
}

void BoardTab::learnClicked()
{
    // Switching arrange off with a notification runs arrangeClicked, which by then finds
    // isArranging() false and so leaves learn mode on.
    if (isLearning())
        arrangeButton.setToggleState (false, juce::sendNotification);
    else
        processor.learnTarget.exchange (-1);
    updateClicks();
}

int BoardTab::pageWidth() const { return getWidth() > 0 ? getWidth() : editorWidth; }

// Returns null for a node whose parameter the processor does not know; the node stays in the tree
// but is not shown. A type other than "fader" gives a knob.
std::unique_ptr<BoardTab::Item> BoardTab::makeItem (const juce::ValueTree& child)
{
    const auto param = child.getProperty ("param").toString();
    auto* parameter = processor.apvts.getParameter (param);
    if (parameter == nullptr)
        return nullptr;

    const auto colour = boardColourOf (child.getProperty ("colour").toString());
    const auto label = parameter->getName (20);
    std::unique_ptr<juce::Component> control;
    if (child.getProperty ("type").toString() == "fader")
        control = std::make_unique<Fader> (processor.apvts, param, label, colour, true);
    else
        control = std::make_unique<Knob> (processor.apvts, param, label, colour);

    auto item = std::make_unique<Item> (child, std::move (control));
    item->onMenu = [this] (Item& i) { menu (i, i.tree); };
    item->isArranging = [this] { return isArranging(); };
    item->isLearning = [this] { return isLearning(); };
    item->onLearn = [this, param] { learn (param); };
    item->learnLabel = [this, param]
    {
        return learnLabelText (param, processor.learnTarget.load(), processor.ccMap, processor.learnParams);
    };
    // The copied ValueTree still refers to the same node, while the board is fetched anew on each
    // call, so a replaced board is noticed.
    item->isOnBoard = [this, tree = child] { return murmel::isOnBoard (tree, processor.board()); };
    return item;
}

// Destroys every Item, so it must not run inside an item's own mouse callback; menu() defers it
// for that reason.
void BoardTab::rebuild()
{
    items.clear();
    itemsBoard = processor.board();
    // Counts all nodes, also those makeItem turns down: five nodes with one unknown parameter give
    // four items but a size of 5, which is what itemsAreStale compares.
    itemsBoardSize = itemsBoard.getNumChildren();

    for (const auto& child : itemsBoard)
        if (auto item = makeItem (child))
        {
            auto* shown = items.add (std::move (item));
            addAndMakeVisible (*shown);
            shown->setBounds (itemPageBounds (child, pageWidth()));
        }

    // New controls take clicks by default, so the mode has to be applied to them again.
    updateClicks();
}

void BoardTab::add (const juce::String& type, const juce::String& param)
{
    // The colours go round by the number of items shown: with five on the board, the next one gets
    // candies[1].
    auto item = makeBoardItem (type, param, candies[(size_t) (items.size() % 4)]);
    if (auto board = processor.board(); board.isValid())
        board.appendChild (item, nullptr);

    rebuild();
    // If arrange is already on, nothing is notified, and the rebuild above has applied the mode to
    // the new item.
    arrangeButton.setToggleState (true, juce::sendNotification);
}

void BoardTab::menu (Item&, juce::ValueTree tree)
{
    juce::PopupMenu controls;
    juce::StringArray parameterIds;
    const auto current = tree.getProperty ("param").toString();
    for (auto* parameter : processor.getParameters())
        if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (parameter))
        {
            parameterIds.add (floatParameter->getParameterID());
            // The size is read after the add, so IDs start at 1 and entry 1 stands for
            // parameterIds[0]. JUCE reports 0 for a menu dismissed without a choice.
            controls.addItem (parameterIds.size(), floatParameter->getName (40), true,
                              floatParameter->getParameterID() == current);
        }

    juce::PopupMenu colours;
    const char* const colourNames[] { "Macaron Pink", "Mellow Yellow", "Periwinkle", "Mint" };
    for (int i = 0; i < boardMenu::numColours; ++i)
        colours.addItem (boardMenu::firstColour + i, colourNames[i]);

    juce::PopupMenu m;
    m.addSubMenu ("Controls...", controls);
    m.addSubMenu ("Colour", colours);
    m.addItem (boardMenu::remove, "Remove");

    // The answer can come after the page is gone, hence the safe pointer; the tree is captured by
    // value, so it outlives a rebuild of its item.
    juce::Component::SafePointer<BoardTab> self (this);
    showMenu (m, [self, tree, parameterIds] (int result)
    {
        if (self == nullptr)
            return;
        if (applyBoardMenuResult (self->processor.board(), tree, result, parameterIds, candies))
            juce::MessageManager::callAsync ([self]
            {
                if (self != nullptr)
                    self->rebuild();
            });
    });
}

void BoardTab::updateClicks()
{
    const bool toItems = isArranging() || isLearning();
    for (auto* item : items)
        item->control->setInterceptsMouseClicks (! toItems, ! toItems);

    // The card's colour, the grid, the help text and the items' frames follow the mode.
    invalidateStatic();
    repaintItems();
}

void BoardTab::learn (const juce::String& param)
{
    processor.learnTarget.exchange (learnableIndexOf (param, processor.learnParams));
    // All items, since the one that was waiting before changes its label too.
    repaintItems();
}

void BoardTab::repaintItems()
{
    // Items are buffered to images, so repainting the page alone would copy their old frames and
    // labels.
    for (auto* item : items)
        item->repaint();
    repaint();
}

void BoardTab::resized()
{
    // Lays out only the toolbar; items get their bounds in rebuild(), from the page width at that
    // moment.
    for (auto& spec : toolbar)
        (this->*spec.button).setBounds (spec.x, 6, spec.width, 40);
}

void BoardTab::visibilityChanged()
{
    if (isVisible())
    {
        // Nothing is polled while the page is hidden, so it catches up with the board before the
        // timer takes over.
        rebuild();
        startTimer (timerMs);
    }
    else
    {
        stopTimer();
    }
}

bool BoardTab::itemsAreStale() const
{
    const auto board = processor.board();
    // Comparing ValueTrees compares the node they refer to, not its contents, so an equal copy
    // counts as another board.
    if (board != itemsBoard || board.getNumChildren() != itemsBoardSize)
        return true;
    // One node removed and another added leaves the count the same, so each item's node is looked
    // up as well. A changed property, such as x, does not count as stale.
    for (auto* item : items)
        if (! murmel::isOnBoard (item->tree, board))
            return true;
    return false;
}

void BoardTab::timerCallback()
{
    if (itemsAreStale())
        rebuild();

    const int c = processor.lastCc.load();
    const int v = processor.lastCcValue.load();
    // Reads and clears the flag in one step, so a change that lands just afterwards is kept for
    // the next tick.
    const bool changed = processor.ccMapChanged.exchange (false);
    // In learn mode the items are repainted on every tick, since their labels depend on
    // learnTarget, which is not compared here.
    if (! changed && c == shownCc && v == shownCcValue && ! isLearning())
        return;

    shownCc = c;
    shownCcValue = v;
    repaintItems();
}

juce::String BoardTab::helpText() const
{
    if (isLearning())
        return "Click a control, then move a knob on your keyboard.";
    if (isArranging())
        return "Drag to move. Right-click: control, colour, remove.";
    return "Play mode. ARRANGE to move things.";
}

juce::String BoardTab::midiLineText() const
{
    // Tests for below zero because CC 0 is a valid controller; shownCc starts at -1.
    if (shownCc < 0)
        return "MIDI in: plug in a keyboard (Launchkey 37 and others)";
    return "MIDI in: CC " + juce::String (shownCc) + " = " + juce::String (shownCcValue);
}

// Depends on the mode, so a mode change must drop the static layer, as updateClicks does. The
// fixed coordinates suit a page 1000 wide: the card runs from 14 to 986.
void BoardTab::paintStatic (juce::Graphics& g)
{
    cardBox (g, { 14.0f, 50.0f, 972.0f, 590.0f }, {}, isArranging() ? col::yellow : col::peri);

    if (isArranging())
    {
        g.setColour (col::yellow.withAlpha ((juce::uint8) 0x14));
        // 29 rows of 48 dots, drawn once per mode change or resize instead of on every paint.
        for (int y = 64; y <= 624; y += 20)
            for (int x = 30; x <= 970; x += 20)
                g.fillEllipse ((float) x, (float) y, 2.0f, 2.0f);
    }

    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.0f));
    g.drawFittedText (helpText(), 680, 4, 300, 24, juce::Justification::centredRight, 1);
}

// The MIDI line changes with incoming controllers, so it stays out of the static layer and needs
// just a repaint.
void BoardTab::paintLive (juce::Graphics& g)
{
    g.setColour (col::muted);
    g.setFont (quento::art::gothic (12.0f));
    g.drawText (midiLineText(), 680, 26, 300, 20, juce::Justification::centredRight, true);
}

} // namespace murmel
