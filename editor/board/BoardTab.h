#pragma once

#include "editor/Page.h"

#include <functional>
#include <memory>

namespace murmel
{

class Processor;

/** The BOARD page: knobs and faders that the user places on a free surface, binds
    to any parameter and ties to hardware controllers by MIDI learn. Every edit goes
    straight into the processor's board tree. */
class BoardTab : public Page,
                 public juce::Timer
{
public:
    explicit BoardTab (Processor&);
    ~BoardTab() override;

    /** One control on the board, built from one ITEM of the board tree. */
    class Item : public juce::Component
    {
    public:
        Item (juce::ValueTree tree, std::unique_ptr<juce::Component> control);
        ~Item() override;

        void mouseDown (const juce::MouseEvent&) override;
        void mouseDrag (const juce::MouseEvent&) override;
        void mouseUp (const juce::MouseEvent&) override;
        void paintOverChildren (juce::Graphics&) override;
        void resized() override;

        juce::ValueTree tree;
        std::unique_ptr<juce::Component> control;
        juce::ComponentDragger dragger;
        std::function<void (Item&)> onMenu;
        std::function<bool()> isArranging;
        std::function<bool()> isLearning;
        std::function<void()> onLearn;
        std::function<juce::String()> learnLabel;
        /** True while tree is still on the processor's board; a replaced board is
            never written. */
        std::function<bool()> isOnBoard;

    private:
        juce::Point<int> positionAtPress;

        JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Item)
    };

    /** The right button or a press with the control key held: JUCE counts only the
        right button as a popup click on Linux. */
    static bool isPopupClick (const juce::MouseEvent&);

    /** Recreates every item from the board tree. */
    void rebuild();

    /** Appends a new control of this type for this parameter to the board and shows it. */
    void add (const juce::String& type, const juce::String& param);

    /** Opens the arrange-mode menu of an item: its parameter, its colour, or removal. */
    void menu (Item&, juce::ValueTree tree);

    /** Sends presses to the items in arrange and learn modes, to the controls in play mode. */
    void updateClicks();

    void resized() override;
    void visibilityChanged() override;
    void timerCallback() override;

    /** Shows a menu and hands its result to the callback; tests choose here. */
    std::function<void (juce::PopupMenu, std::function<void (int)>)> showMenu;

    bool isArranging() const { return arrangeButton.getToggleState(); }
    bool isLearning() const { return learnButton.getToggleState(); }

    /** The MIDI line's text for what the page last showed. */
    juce::String midiLineText() const;

    /** The help text of the current mode. */
    juce::String helpText() const;

    Processor& processor;
    juce::OwnedArray<Item> items;
    juce::TextButton arrangeButton { "ARRANGE" };
    juce::TextButton knobButton { "+ KNOB" };
    juce::TextButton faderButton { "+ FADER" };
    juce::TextButton resetButton { "RESET" };
    juce::TextButton learnButton { "MIDI LEARN" };
    juce::TextButton ccButton { "CC 21-28" };
    int shownCc = -1;
    int shownCcValue = 0;

private:
    void paintStatic (juce::Graphics&) override;
    void paintLive (juce::Graphics&) override;

    void arrangeClicked();
    void learnClicked();
    std::unique_ptr<Item> makeItem (const juce::ValueTree& child);
    void learn (const juce::String& param);
    void repaintItems();
    int pageWidth() const;

    // The board the items were built from: once the processor's board is another
    // tree (a state restore, an opened pack) or its children changed behind the
    // page's back, the items are rebuilt.
    juce::ValueTree itemsBoard;
    int itemsBoardSize = 0;
    bool itemsAreStale() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BoardTab)
};

} // namespace murmel
