/*
 * Builds real editors on a real processor and checks the shell around the pages: header layout,
 * tab and program buttons, board painting, reduced motion and the overlay. The fixture sets the
 * motion preference before a test body creates its Editor, and its processor outlives the editors
 * made there. Controls are found by caption and pages by their exact bounds, so a change to either
 * breaks the lookups. What the editor posts to the message loop takes effect only once a test runs
 * that loop, through pumpUntil or directly.
 */
#include "editor/Editor.h"
#include "editor/look/Palettes.h"
#include "processor/MurmelProcessor.h"

#include "art/ArtTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>

namespace
{
using murmel::Editor;
using murmel::Processor;

/** Runs the message loop until the condition holds; false if it never does. */
bool pumpUntil (const std::function<bool()>& condition)
{
    // The condition is tested before each turn, so one that already holds returns without running
    // the loop. The limit is 400 turns of 5 ms, about two seconds.
    for (int i = 0; i < 400 && ! condition(); ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    return condition();
}

// Renders the whole component at scale 1, so image pixels and component coordinates are the same
// numbers.
juce::Image snapshot (juce::Component& c) { return c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f); }

bool identical (const juce::Image& a, const juce::Image& b) { return murmel::test::samePixels (a, b); }

// Searches direct children only and compares the caption exactly. The first match wins, and
// nullptr means there is none.
juce::TextButton* buttonWithText (juce::Component& parent, const juce::String& text)
{
    for (auto* child : parent.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child); button != nullptr && button->getButtonText() == text)
            return button;
    return nullptr;
}

/** The pages are the children that fill the area under the header. */
juce::Array<juce::Component*> pagesOf (Editor& editor)
{
    juce::Array<juce::Component*> pages;
    // The header takes the top 74 pixels and a page the other 646 of 720. The result keeps child
    // order, which the tab test relies on to match pages with tabNames.
    for (auto* child : editor.getChildren())
        if (child->getBounds() == juce::Rectangle<int> (0, 74, 1000, 646))
            pages.add (child);
    return pages;
}

/** Above every other child (the tooltip window floats above everything anyway). */
bool isTopmost (juce::Component& parent, juce::Component* child)
{
    // A component that is not a child gives index -1; the last line then turns what would be a
    // pass into false.
    auto index = parent.getIndexOfChildComponent (child);
    for (int i = index + 1; i < parent.getNumChildComponents(); ++i)
        if (dynamic_cast<juce::TooltipWindow*> (parent.getChildComponent (i)) == nullptr)
            return false;
    return index >= 0;
}

// In page order: entry i names the tab that must show page i.
const char* const tabNames[] { "VOICE", "SAMPLER", "FX", "BOARD", "STATION" };

class EditorShell : public ::testing::Test
{
protected:
    // Runs before the test body, so an Editor created there finds the variable set. ReducedMotion
    // overwrites it before making its own editor.
    void SetUp() override { ::setenv ("MURMEL_REDUCE_MOTION", "0", 1); }
    void TearDown() override { ::unsetenv ("MURMEL_REDUCE_MOTION"); }

    // As a fixture member it is destroyed after the test body's locals, so no editor there
    // outlives the processor it was given.
    Processor processor;
};

TEST_F (EditorShell, PaintsAThousandBySevenHundredTwentyWindow)
{
    Editor editor (processor);
    auto image = snapshot (editor);

    ASSERT_EQ (image.getWidth(), 1000);
    ASSERT_EQ (image.getHeight(), 720);
    std::set<juce::uint32> colours;
    // Samples every ninth pixel, 112 columns by 80 rows. More than 200 distinct colours rules out
    // a blank or flatly filled window.
    for (int y = 0; y < 720; y += 9)
        for (int x = 0; x < 1000; x += 9)
            colours.insert (image.getPixelAt (x, y).getARGB());
    EXPECT_GT (colours.size(), 200u);
}

TEST_F (EditorShell, HeaderControlsSitAtTheirPlaces)
{
    Editor editor (processor);
    // The tabs are 79 wide with gaps of 4, so each starts 83 after the one before: 382, 465, 548
    // and so on. The last is 78 wide and ends at 792.
    const std::pair<const char*, juce::Rectangle<int>> expected[] {
        { "VOICE", { 382, 14, 79, 36 } }, { "SAMPLER", { 465, 14, 79, 36 } }, { "FX", { 548, 14, 79, 36 } },
        { "BOARD", { 631, 14, 79, 36 } }, { "STATION", { 714, 14, 78, 36 } },
        { "<", { 400, 52, 28, 22 } },     { ">", { 622, 52, 28, 22 } },
    };

    for (auto& [text, bounds] : expected)
    {
        auto* button = buttonWithText (editor, text);
        ASSERT_NE (button, nullptr) << text;
        EXPECT_EQ (button->getBounds(), bounds) << text;
        EXPECT_TRUE (button->isVisible()) << text;
    }
}

TEST_F (EditorShell, StartsOnTheVoicePageAndEachTabShowsOnlyItsPage)
{
    Editor editor (processor);
    auto pages = pagesOf (editor);
    ASSERT_EQ (pages.size(), 5);

    auto visiblePages = [&]
    {
        juce::Array<int> shown;
        for (int i = 0; i < pages.size(); ++i)
            if (pages[i]->isVisible())
                shown.add (i);
        return shown;
    };
    EXPECT_EQ (visiblePages(), juce::Array<int> { 0 });
    EXPECT_TRUE (buttonWithText (editor, "VOICE")->getToggleState());

    for (auto i : { 3, 1, 4, 2, 0, 0 })
    {
        auto* tab = buttonWithText (editor, tabNames[i]);
        // triggerClick posts the click instead of handling it here, so the page changes only when
        // the message loop runs.
        tab->triggerClick();
        EXPECT_TRUE (pumpUntil ([&] { return visiblePages() == juce::Array<int> { i }; })) << tabNames[i];

        // Exactly one tab may be lit, so the other four are checked for being off as well.
        for (int t = 0; t < 5; ++t)
            EXPECT_EQ (buttonWithText (editor, tabNames[t])->getToggleState(), t == i) << tabNames[t];
    }
}

struct StepCase
{
    int start;
    const char* button;
    int expected;
};

// GoogleTest finds this by argument lookup and uses it to describe the parameter; without it a
// failure would show the struct's raw bytes.
void PrintTo (const StepCase& c, std::ostream* os) { *os << c.button << " on " << c.start; }

class ProgramStepper : public EditorShell,
                       public ::testing::WithParamInterface<StepCase> {};

TEST_P (ProgramStepper, WrapsAroundTheSevenPrograms)
{
    Editor editor (processor);
    processor.setCurrentProgram (GetParam().start);

    // Calls the handler directly, so the program has changed by the next line and no loop turn is
    // needed.
    buttonWithText (editor, GetParam().button)->onClick();

    EXPECT_EQ (processor.getCurrentProgram(), GetParam().expected);
}

// Programs run from 0 to 6. Stepping back from 0 gives 6 and forward from 6 gives 0; the other two
// cases step without wrapping.
INSTANTIATE_TEST_SUITE_P (Steps, ProgramStepper,
                          ::testing::Values (StepCase { 0, "<", 6 }, StepCase { 0, ">", 1 }, StepCase { 6, ">", 0 },
                                             StepCase { 6, "<", 5 }));

TEST_F (EditorShell, TwoEditorsPaintTheSameBoardPixelForPixel)
{
    Editor first (processor);
    // The message loop does not run between the two snapshots, so no timer tick can move the
    // sparks and make the pictures differ.
    auto a = snapshot (first);
    Editor second (processor);
    auto b = snapshot (second);

    EXPECT_TRUE (identical (a, b));
}

TEST_F (EditorShell, TheBoardDependsOnlyOnItsSize)
{
    auto a = murmel::generateBoard (1000, 720);
    auto b = murmel::generateBoard (1000, 720);
    ASSERT_EQ (a.glowTraces.size(), 16u);
    EXPECT_TRUE (identical (a.image, b.image));
    for (size_t i = 0; i < a.glowTraces.size(); ++i)
    {
        EXPECT_EQ (a.glowTraces[i].first, b.glowTraces[i].first);
        // Trace colours cycle through the four candies: trace 5 gets candies[1], and so does trace
        // 9.
        EXPECT_EQ (a.glowTraces[i].second, murmel::candies[i % 4]);
    }

    // An empty size still yields a valid image, one pixel by one.
    auto tiny = murmel::generateBoard (0, 0);
    EXPECT_EQ (tiny.image.getBounds(), juce::Rectangle<int> (0, 0, 1, 1));
}

struct MotionCase
{
    // The value given to MURMEL_REDUCE_MOTION, not the name of a variable.
    const char* variable;
    // Timer period in milliseconds: 83 is about twelve ticks a second, 250 is four.
    int interval;
    bool sparksMove;
};

void PrintTo (const MotionCase& c, std::ostream* os) { *os << "MURMEL_REDUCE_MOTION=" << c.variable; }

class ReducedMotion : public EditorShell,
                      public ::testing::WithParamInterface<MotionCase> {};

TEST_P (ReducedMotion, SetsTheTimerAndTheSparks)
{
    ::setenv ("MURMEL_REDUCE_MOTION", GetParam().variable, 1);
    Editor editor (processor);
    EXPECT_EQ (editor.getTimerInterval(), GetParam().interval);

    auto before = snapshot (editor);
    // Ticks by hand, since the message loop is not running: twelve ticks are about a second at the
    // 83 ms rate. With motion reduced they must leave every pixel alone.
    for (int i = 0; i < 12; ++i)
        editor.timerCallback();
    auto after = snapshot (editor);

    EXPECT_EQ (! identical (before, after), GetParam().sparksMove);
}

INSTANTIATE_TEST_SUITE_P (Preference, ReducedMotion,
                          ::testing::Values (MotionCase { "1", 250, false }, MotionCase { "0", 83, true }));

TEST_F (EditorShell, AnOverlayCoversTheEditorAndANewOneReplacesIt)
{
    Editor editor (processor);
    // Only observes the component: the editor takes ownership on the next line, and the
    // SafePointer turns null when the component is deleted.
    juce::Component::SafePointer<juce::Component> first (new juce::Component());
    editor.showOverlay (std::unique_ptr<juce::Component> (first.getComponent()));

    EXPECT_EQ (first->getBounds(), editor.getLocalBounds());
    EXPECT_TRUE (isTopmost (editor, first.getComponent()));

    auto* second = new juce::Component();
    editor.showOverlay (std::unique_ptr<juce::Component> (second));
    // Replacing deletes the old overlay within showOverlay itself, whereas closeOverlay leaves the
    // deletion to the message loop.
    EXPECT_EQ (first.getComponent(), nullptr);
    EXPECT_EQ (editor.getOverlay(), second);
    EXPECT_TRUE (isTopmost (editor, second));
}

TEST_F (EditorShell, ClosingTheOverlayTwiceDeletesItOnce)
{
    Editor editor (processor);
    juce::Component::SafePointer<juce::Component> overlay (new juce::Component());
    editor.showOverlay (std::unique_ptr<juce::Component> (overlay.getComponent()));

    editor.closeOverlay();
    // Both requests are made before the loop runs, so the second comes while the overlay still
    // exists.
    editor.closeOverlay();
    EXPECT_NE (overlay.getComponent(), nullptr) << "closing waits for the next turn of the message loop";

    EXPECT_TRUE (pumpUntil ([&] { return overlay == nullptr; }));
    EXPECT_EQ (editor.getOverlay(), nullptr);
}

TEST_F (EditorShell, AClosePostedBeforeTheEditorDiesDoesNothing)
{
    {
        // The inner scope destroys the editor while its close request is still waiting in the
        // message queue.
        Editor editor (processor);
        editor.showOverlay (std::make_unique<juce::Component>());
        editor.closeOverlay();
    }
    // The posted call runs now and must find the editor gone.
    for (int i = 0; i < 10; ++i)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);
    // Getting here without a crash is the whole check.
    SUCCEED();
}
TEST_F (EditorShell, DrawsOffScreenWithoutReachingAnyXServer)
{
    // An X server found by chance (another run's Xvfb) can vanish mid-test and end
    // the test process with it.
    Editor editor (processor);
    EXPECT_TRUE (snapshot (editor).isValid());
    EXPECT_EQ (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "the test reached an X server";
}
} // namespace
