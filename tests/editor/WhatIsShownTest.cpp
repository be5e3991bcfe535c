// The window shows what the editor draws only where it is repainted. The focus ring
// and the program name are drawn by the editor itself, and its tick repaints them
// only where they changed: whatever changes between two ticks, and whatever part of
// the window is painted in between, the window must end up showing them as a whole
// new paint would.
#include "editor/Editor.h"
#include "editor/board/BoardTab.h"
#include "editor/fx/FxTab.h"
#include "editor/look/Palettes.h"
#include "editor/Tabs.h"
#include "processor/MurmelProcessor.h"

#include "EditorPages.h"
#include "common/PeerHost.h"
#include "common/RepaintRecorder.h"
#include "common/TimerDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
using murmel::Editor;
using murmel::Processor;

class WhatIsShown : public ::testing::Test
{
protected:
    // Without sparks, whatever the picture gets wrong is the editor's own drawing.
    void SetUp() override { start (false); }

    void start (bool sparks)
    {
        host = nullptr;
        editor = nullptr;
        ::setenv ("MURMEL_REDUCE_MOTION", sparks ? "0" : "1", 1);
        editor = std::make_unique<Editor> (processor);
        editor->stopTimer();
        host = std::make_unique<murmel::test::PeerHost> (*editor, editor->getWidth(), editor->getHeight());
        picture = whole();
    }

    void TearDown() override
    {
        host = nullptr;
        editor = nullptr;
        ::unsetenv ("MURMEL_REDUCE_MOTION");
    }

    juce::Image whole()
    {
        juce::Image image (juce::Image::ARGB, host->getWidth(), host->getHeight(), true);
        juce::Graphics g (image);
        host->paintEntireComponent (g, true);
        return image;
    }

    /** Paints what was asked for since the last paint, as the window's peer does. */
    void paintAsked()
    {
        juce::RectangleList<int> region;
        for (auto r : host->peer().repaints)
            region.add (r);
        host->peer().repaints.clear();
        murmel::test::repaintRegion (*host, picture, region);
    }

    void tick()
    {
        editor->timerCallback();
        paintAsked();
    }

    /** Where the picture and a whole new paint differ, as text ("" where they agree). */
    juce::String staleArea()
    {
        const auto fresh = whole();
        juce::Rectangle<int> stale;
        for (int y = 0; y < fresh.getHeight(); ++y)
            for (int x = 0; x < fresh.getWidth(); ++x)
                if (fresh.getPixelAt (x, y) != picture.getPixelAt (x, y))
                    stale = stale.getUnion ({ x, y, 1, 1 });
        return stale.isEmpty() ? juce::String() : stale.toString();
    }

    void showTab (int tab)
    {
        auto* button = murmel::test::tabButton (*editor, tab);
        ASSERT_NE (button, nullptr) << "tab " << tab;
        button->setToggleState (true, juce::dontSendNotification);
        button->onClick();
    }

    murmel::BoardTab* board() { return murmel::test::pageOf<murmel::BoardTab> (*editor); }

    /** Whether the picture shows the focus ring's straight edges, 3 pixels outside the
        control where it is now; its stroke covers those pixels whole. */
    bool ringShownAround (const juce::Component& control) const
    {
        const auto ring = editor->getLocalArea (&control, control.getLocalBounds()).expanded (3);
        const auto corner = 10; // the ring's rounded corners
        for (int x = ring.getX() + corner; x < ring.getRight() - corner; ++x)
            for (auto y : { ring.getY(), ring.getBottom() - 1 })
                if (picture.getPixelAt (x, y) != murmel::col::yellow)
                    return false;
        for (int y = ring.getY() + corner; y < ring.getBottom() - corner; ++y)
            for (auto x : { ring.getX(), ring.getRight() - 1 })
                if (picture.getPixelAt (x, y) != murmel::col::yellow)
                    return false;
        return true;
    }

    Processor processor;
    std::unique_ptr<Editor> editor;
    std::unique_ptr<murmel::test::PeerHost> host;
    juce::Image picture;
    murmel::test::TimerDriver timers;
};

TEST_F (WhatIsShown, AFocusedControlMovedBetweenTicksTakesItsRingAlongAndLeavesNoneBehind)
{
    // Each move is painted at once, as the window's peer paints between two events,
    // and the ticks come seldom enough that the control moves several times between
    // two of them.
    struct Move
    {
        const char* name;
        int tab;
        std::function<void()> run; // focuses the control and moves it
    };
    const Move moves[] {
        // The ring lies outside the knob, where the knob's own move repaints do not
        // reach: a ring drawn at a place the ticks never saw would stay there.
        { "an arranged knob dragged in fast steps", 3, [this]
          {
              ASSERT_NE (board(), nullptr);
              board()->arrangeButton.setToggleState (true, juce::sendNotification);
              for (int i = 0; i < 3; ++i)
                  tick();
              EXPECT_EQ (staleArea(), juce::String());

              auto& item = *board()->items[0];
              const auto start = editor->getLocalArea (&item, item.getLocalBounds()).getCentre();
              host->mouse (start, true);
              EXPECT_TRUE (item.isParentOf (juce::Component::getCurrentlyFocusedComponent()))
                  << "the press on the knob gives it the keyboard focus";
              tick();
              for (int step = 1; step <= 24; ++step)
              {
                  host->mouse (start + juce::Point<int> (15, 12) * step, true);
                  paintAsked();
                  if (step % 3 == 0)
                      tick();
              }
              host->mouse (start + juce::Point<int> (15, 12) * 24, false);
              paintAsked();
              EXPECT_GT (item.getX(), 300) << "the knob was dragged";
          } },
        // The arrow stays put on its card and the card moves under it, twice. The
        // page repaints whole when its cards move, so here it is the ring's place
        // after the tick that could go wrong.
        { "an effect card moved twice by its focused arrow", 2, [this]
          {
              auto* fx = murmel::test::pageOf<murmel::FxTab> (*editor);
              ASSERT_NE (fx, nullptr);
              auto& card = *fx->modules[0];
              tick();
              card.laterButton.grabKeyboardFocus();
              tick();
              const auto before = card.getPosition();
              for (int move = 0; move < 2; ++move)
              {
                  card.laterButton.triggerClick();
                  juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
                  paintAsked();
              }
              EXPECT_NE (card.getPosition(), before) << "the card moved";
              EXPECT_TRUE (card.laterButton.hasKeyboardFocus (false));
          } },
    };

    for (const auto& move : moves)
    {
        SCOPED_TRACE (move.name);
        start (false);
        showTab (move.tab);
        move.run();
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        ASSERT_NE (focused, nullptr);

        tick();
        tick();
        EXPECT_EQ (staleArea(), juce::String()) << "the window keeps a ring where the control is no longer";
        EXPECT_TRUE (ringShownAround (*focused)) << "the ring did not follow the control";
    }
}

TEST_F (WhatIsShown, AFocusRingThatTheSparksRunByStaysWhole)
{
    // The toolbar's buttons stand where the board shows between the header and the
    // page's card, so the sparks run by the ring around a focused one.
    start (true);
    showTab (3);
    ASSERT_NE (board(), nullptr);
    board()->arrangeButton.grabKeyboardFocus();
    ASSERT_TRUE (board()->arrangeButton.hasKeyboardFocus (false));

    for (int i = 1; i <= 240; ++i)
    {
        tick();
        if (i % 8 == 0)
        {
            ASSERT_EQ (staleArea(), juce::String()) << "after tick " << i;
        }
    }
}

TEST_F (WhatIsShown, AProgramNamePaintedInPartIsDrawnWholeAfterTheTick)
{
    tick();
    ASSERT_EQ (staleArea(), juce::String());

    // A host changes the program; before the tick, something repaints a few pixels of
    // the name (an expose, a neighbour's focus ring).
    const auto before = processor.getProgramName (processor.getCurrentProgram());
    processor.setCurrentProgram ((processor.getCurrentProgram() + 1) % processor.getNumPrograms());
    ASSERT_NE (processor.getProgramName (processor.getCurrentProgram()), before);
    // The page's controls and displays follow the new program's values on their own.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (50);
    timers.run (*editor, 200.0);
    paintAsked();
    murmel::test::repaintRegion (*host, picture, juce::RectangleList<int> ({ 430, 52, 30, 22 }));

    tick();
    EXPECT_EQ (staleArea(), juce::String()) << "the rest of the name still shows the last program";
}
} // namespace
