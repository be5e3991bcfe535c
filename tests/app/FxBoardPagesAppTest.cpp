// The FX and BOARD pages in the running application, used as a person would: clicks,
// drags and menus by xdotool, a screenshot, SIGTERM, and the saved state read back.
#include "RunningApp.h"

#include "editor/look/Palettes.h"

#include <array>

namespace
{
using namespace murmel::test;

class PagesApp : public RunningApp
{
protected:
    juce::StringArray at (juce::Point<int> editorPoint) const
    {
        const auto p = editorOrigin + editorPoint;
        return { "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (p.y) };
    }

    void clickAt (juce::Point<int> editorPoint, int button = 1) const
    {
        click (editorOrigin + editorPoint, button);
        juce::Thread::sleep (300);
    }

    /** Of the four candy colours, the one most often seen in the area (editor coordinates). */
    int dominantCandy (const juce::Image& image, juce::Rectangle<int> area) const
    {
        std::array<int, 4> counts {};
        area += editorOrigin;
        for (int y = area.getY(); y < area.getBottom(); y += 2)
            for (int x = area.getX(); x < area.getRight(); x += 2)
                for (size_t k = 0; k < murmel::candies.size(); ++k)
                {
                    auto p = image.getPixelAt (x, y);
                    auto c = murmel::candies[k];
                    counts[k] += std::abs (p.getRed() - c.getRed()) <= 24 && std::abs (p.getGreen() - c.getGreen()) <= 24
                                 && std::abs (p.getBlue() - c.getBlue()) <= 24;
                }
        return (int) (std::max_element (counts.begin(), counts.end()) - counts.begin());
    }

    /** The knobs of the effect card in this slot of the chain. */
    static juce::Rectangle<int> fxKnobArea (int slot)
    {
        return { 14 + (slot % 5) * 196 + 12, 74 + 6 + (slot / 5) * 306 + 48, 162, 240 };
    }

    juce::String menuWindow (int timeoutMs = 2000) const { return waitForWindowNamed ("^menu$", timeoutMs); }

    /** Right-clicks or control-clicks until a menu opens; without a window manager the
        window needs the focus first, and an early press may be lost. */
    juce::String openMenu (juce::Point<int> editorPoint, bool withControl)
    {
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            tool ({ "xdotool", "windowfocus", window });
            tool (at (editorPoint));
            juce::Thread::sleep (400);
            if (withControl)
                tool ({ "xdotool", "keydown", "ctrl", "click", "1", "keyup", "ctrl" });
            else
                tool ({ "xdotool", "click", "3" });
            if (auto menu = menuWindow(); menu.isNotEmpty())
                return menu;
        }
        return {};
    }

    /** Hovers entry index of count entries in a menu window. */
    void hoverEntry (const juce::String& menu, int index, int count) const
    {
        auto g = geometry (menu);
        const auto y = juce::String ((int) ((index + 0.5) * g.height / count));
        tool ({ "xdotool", "mousemove", "--window", menu, "20", y });
        juce::Thread::sleep (200);
        tool ({ "xdotool", "mousemove", "--window", menu, "40", y });
        juce::Thread::sleep (700);
    }

    /** The processor's state as the application saved it at exit. */
    std::unique_ptr<juce::XmlElement> savedState() const
    {
        juce::MemoryBlock block;
        if (! block.fromBase64Encoding (storedSettings()["filterState"]) || block.getSize() < 9)
            return nullptr;
        return juce::parseXML (juce::String::fromUTF8 ((const char*) block.getData() + 8, (int) block.getSize() - 9));
    }
};
} // namespace

TEST_F (PagesApp, MovingChorusLaterOnTheFxPageIsShownAndSaved)
{
    ASSERT_NO_FATAL_FAILURE (start ("app-fx-page.log"));
    clickAt ({ 587, 32 }); // the FX tab

    const int chorusCandy = 4 % 4, phaserCandy = 5 % 4;
    ASSERT_TRUE (waitFor ([&] { return dominantCandy (screenshot ("app-fx-before.png"), fxKnobArea (4)) == chorusCandy; }))
        << "the FX page with Chorus at the end of the top row did not show";

    clickAt ({ 14 + 4 * 196 + 156, 74 + 6 + 30 }); // ">" on the Chorus card
    juce::Image shot;
    EXPECT_TRUE (waitFor ([&] {
        shot = screenshot ("app-fx-chorus-later.png");
        return dominantCandy (shot, fxKnobArea (4)) == phaserCandy && dominantCandy (shot, fxKnobArea (5)) == chorusCandy;
    })) << "Phaser's yellow and Chorus's pink did not swap slots";
    expectScreenshotShowsTheWindow (artefactFolder().getChildFile ("app-fx-chorus-later.png"), where);

    quit();
    auto state = savedState();
    ASSERT_NE (state, nullptr) << "no saved state";
    EXPECT_EQ (state->getStringAttribute ("fxOrder"), "0,1,2,3,5,4,6,7,8,9");
}

TEST_F (PagesApp, ArrangingTheBoardMovesAndRecoloursAnItem)
{
    ASSERT_NO_FATAL_FAILURE (start ("app-board-page.log"));
    clickAt ({ 670, 32 });  // the BOARD tab
    clickAt ({ 74, 100 });  // ARRANGE

    // Drag the first knob (Glide, at page (40, 90)) far to the top-left.
    tool ({ "xdotool", "windowfocus", window });
    tool (at ({ 95, 184 }));
    juce::Thread::sleep (300);
    tool ({ "xdotool", "mousedown", "1" });
    for (auto p : { juce::Point<int> { 80, 160 }, { 60, 120 }, { 30, 60 }, { 10, 20 }, { 2, 2 } })
    {
        tool (at (p));
        juce::Thread::sleep (80);
    }
    tool ({ "xdotool", "mouseup", "1" });
    juce::Thread::sleep (300);

    // The knob now sits at page (16, 56): its menu, Colour, Mellow Yellow.
    const juce::Point<int> knob { 16 + 40, 74 + 56 + 40 };
    auto menu = openMenu (knob, false);
    ASSERT_TRUE (menu.isNotEmpty()) << "right-click opened no menu";
    hoverEntry (menu, 1, 3);
    juce::String colours;
    ASSERT_TRUE (waitFor ([&] {
        for (auto& w : juce::StringArray::fromLines (tool ({ "xdotool", "search", "--onlyvisible", "--name", "^menu$" })))
            if (w.trim().isNotEmpty() && w.trim() != menu && geometry (w.trim()).height < 200)
                colours = w.trim();
        return colours.isNotEmpty();
    })) << "the Colour submenu did not open";
    hoverEntry (colours, 1, 4);
    tool ({ "xdotool", "click", "1" });
    EXPECT_TRUE (waitFor ([&] { return menuWindow (100).isEmpty(); }));

    // Control and the left button open the same menu.
    auto again = openMenu (knob, true);
    EXPECT_TRUE (again.isNotEmpty()) << "control-click opened no menu";
    tool ({ "xdotool", "key", "Escape" });
    juce::Thread::sleep (300);
    tool ({ "xdotool", "key", "Escape" });
    screenshot ("app-board-arranged.png");

    quit();
    auto state = savedState();
    ASSERT_NE (state, nullptr) << "no saved state";
    auto* board = state->getChildByName ("BOARD");
    ASSERT_NE (board, nullptr);
    auto* first = board->getFirstChildElement();
    ASSERT_NE (first, nullptr);
    EXPECT_EQ (first->getStringAttribute ("param"), "glide");
    EXPECT_EQ (first->getIntAttribute ("x"), 16);
    EXPECT_EQ (first->getIntAttribute ("y"), 6);
    EXPECT_EQ (first->getStringAttribute ("colour"), "ffffe58a");
}

namespace
{
/** Where two screenshots differ inside an area (window coordinates), as a picture
    with every differing pixel in magenta over the first screenshot, and a count. */
struct ShotDifference
{
    int pixels = 0;
    juce::Rectangle<int> bounds;
    juce::Image picture;
};

ShotDifference differenceIn (const juce::Image& a, const juce::Image& b, juce::Rectangle<int> area)
{
    ShotDifference d;
    d.picture = a.createCopy();
    area = area.getIntersection (a.getBounds()).getIntersection (b.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
            {
                ++d.pixels;
                d.bounds = d.bounds.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : d.bounds.getUnion ({ x, y, 1, 1 });
                d.picture.setPixelAt (x, y, juce::Colours::magenta);
            }
    return d;
}

void save (const juce::Image& image, const juce::String& name)
{
    auto file = artefactFolder().getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream out (file);
    juce::PNGImageFormat().writeImageToStream (image, out);
}
} // namespace

// The focus ring is drawn by the editor around the focused control. Dragged in steps
// faster than the editor's animation tick, an arranged knob must leave no piece of its
// ring anywhere on the board: the page as the drag left it is the page drawn afresh.
TEST_F (PagesApp, AKnobDraggedInFastStepsLeavesNoFocusRingBehind)
{
    ASSERT_NO_FATAL_FAILURE (start ("app-board-focus-ring.log"));
    clickAt ({ 670, 32 }); // the BOARD tab
    clickAt ({ 74, 100 }); // ARRANGE

    // Press the first knob (Glide, at page (40, 90)) and drag it down and right across
    // the board, one step every 30 to 50 ms, in one run of xdotool so that the steps
    // keep their pace.
    const juce::Point<int> press { 95, 184 }, step { 21, 13 };
    const int steps = 24;
    const auto end = press + step * steps;
    tool ({ "xdotool", "windowfocus", window });
    tool (at (press));
    juce::Thread::sleep (300);
    juce::StringArray drag { "xdotool", "mousedown", "1" };
    for (int i = 1; i <= steps; ++i)
    {
        drag.addArray ({ "sleep", i % 3 == 0 ? "0.05" : i % 3 == 1 ? "0.03" : "0.04" });
        const auto p = editorOrigin + press + step * i;
        drag.addArray ({ "mousemove", "--window", window, juce::String (p.x), juce::String (p.y) });
    }
    drag.addArray ({ "sleep", "0.04", "mouseup", "1" });
    tool (drag);

    // Inside the board's card: the page's opaque card hides the editor's sparks, so
    // nothing there moves by itself once the application has drawn what it was asked
    // to (a slow build may take a while after the last step).
    const auto board = juce::Rectangle<int> (14, 74 + 50, 972, 590).reduced (12) + editorOrigin;
    const auto settled = [&] (const juce::String& name)
    {
        auto shot = screenshot (name);
        for (int attempt = 0; attempt < 60; ++attempt)
        {
            juce::Thread::sleep (300);
            auto again = screenshot (name);
            if (shot.isValid() && again.isValid() && differenceIn (shot, again, board).pixels == 0)
                break;
            shot = again;
        }
        return shot;
    };

    // The pointer goes where it rests for the picture drawn afresh too, off the window.
    juce::Thread::sleep (1000);
    tool ({ "xdotool", "mousemove", juce::String (screenWidth - 10), juce::String (screenHeight - 10) });
    const auto dragged = settled ("app-board-ring-after-drag.png");
    ASSERT_TRUE (dragged.isValid());

    // Another tab and back draws the whole page again; the knob is pressed where the
    // drag left it, so that it has the focus again (a press without a move leaves it
    // where it is).
    clickAt ({ 587, 32 }); // FX
    clickAt ({ 670, 32 }); // BOARD
    clickAt (end);
    tool ({ "xdotool", "mousemove", juce::String (screenWidth - 10), juce::String (screenHeight - 10) });
    juce::Thread::sleep (1000);
    const auto fresh = settled ("app-board-ring-drawn-afresh.png");
    ASSERT_TRUE (fresh.isValid());

    const auto left = differenceIn (dragged, fresh, board);
    save (left.picture, "app-board-ring-difference.png");
    EXPECT_EQ (left.pixels, 0) << "pieces of the focus ring stay in " << left.bounds.toString()
                               << " (see app-board-ring-difference.png)";

    quit();
    auto state = savedState();
    ASSERT_NE (state, nullptr) << "no saved state";
    auto* first = state->getChildByName ("BOARD") != nullptr ? state->getChildByName ("BOARD")->getFirstChildElement() : nullptr;
    ASSERT_NE (first, nullptr);
    EXPECT_GT (first->getIntAttribute ("x"), 400) << "the knob was dragged";
}

namespace
{
/** The application without zenity and kdialog on its PATH, so that LOAD IR opens the
    framework's own file dialog. */
class PagesAppOwnDialog : public PagesApp
{
protected:
    std::unique_ptr<Subprocess> launchWithOwnDialog (const juce::String& logName)
    {
        emptyPath = home.getChildFile ("no-programs");
        emptyPath.createDirectory();
        Subprocess::Options options;
        options.arguments = { servers.application.getFullPathName() };
        options.environment = appEnvironment();
        options.environment["PATH"] = emptyPath.getFullPathName();
        options.output = servers.logs.getChildFile (logName);
        return std::make_unique<Subprocess> (options);
    }

    /** Types a whole path into the dialog's file box and presses Return twice: the
        first goes to the file's folder, the second opens the file. */
    void typeIntoDialog (const juce::String& dialog, const juce::File& file) const
    {
        auto g = geometry (dialog);
        tool ({ "xdotool", "windowfocus", dialog });
        tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (g.width / 2), juce::String (g.height - 63) });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "click", "--repeat", "3", "1" }); // selects what the box held
        tool ({ "xdotool", "type", "--delay", "10", file.getFullPathName() });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "key", "Return" });
        juce::Thread::sleep (700);
        tool ({ "xdotool", "key", "Return" });
    }

    juce::File emptyPath;
};
} // namespace

TEST_F (PagesAppOwnDialog, LoadIrOpensTheFrameworksDialogAndTakesAWav)
{
    auto response = home.getChildFile ("HALL.WAV");
    int code = -1;
    Subprocess::run ({ "sox", "-n", "-r", "48000", "-c", "2", "-b", "24", "-t", "wav", response.getFullPathName(),
                       "synth", "0.25", "whitenoise", "fade", "q", "0", "0.25", "0.25" }, {}, &code);
    ASSERT_EQ (code, 0) << "sox could not make the impulse response";

    ASSERT_NO_FATAL_FAILURE (start (launchWithOwnDialog ("app-load-ir.log")));
    clickAt ({ 587, 32 }); // the FX tab
    juce::String dialog;
    for (int attempt = 0; attempt < 5 && dialog.isEmpty(); ++attempt)
    {
        clickAt ({ 14 + 3 * 196 + 93, 74 + 6 + 306 + 271 }); // LOAD IR on the Convolution card
        dialog = waitForWindowNamed ("^Impulse response$", 3000);
    }
    ASSERT_TRUE (dialog.isNotEmpty()) << "LOAD IR opened no dialog titled \"Impulse response\"";
    screenshot ("app-load-ir-dialog.png");

    typeIntoDialog (dialog, response);
    EXPECT_TRUE (waitFor ([&] { return waitForWindowNamed ("^Impulse response$", 100).isEmpty(); }))
        << "the dialog did not take HALL.WAV";
    EXPECT_TRUE (app->isRunning());

    quit();
}
