// The take recorder in the running application, driven as a singer drives it: REC,
// a melody sung into the app's JACK input by the feeder, STOP, SAVE MIDI, all by
// clicks; the saved file read back by a separate MIDI reader; then the drag chip's
// file dragged out of the window onto another program's drop target.
#include "RunningApp.h"

#include "../take/MidiCsv.h"

namespace
{
using namespace murmel::test;

constexpr juce::Point<int> chip { 827, 588 }; // the drag chip's centre on the page
constexpr int pillBelowCaption = 10;           // from the chip's centre down: the pill, not the caption
constexpr int chipWidth = 98, chipHeight = 44;
constexpr juce::Point<int> away { 335, 200 };  // between two cards: nothing there answers the mouse

bool isCard2 (juce::Colour c) { return c == juce::Colour (0xFF38323F); }
bool isMint (juce::Colour c) { return c.getGreen() > c.getRed() + 30 && c.getGreen() > 180; }

class TakeRecorderApp : public RunningApp
{
protected:
    void start()
    {
        ASSERT_NO_FATAL_FAILURE (RunningApp::start ("app-take-recorder.log"));
        tool ({ "xdotool", "windowfocus", window });
    }

    juce::Colour pill (const juce::Image& shot) const
    {
        const auto at = onPage (chip.translated (0, pillBelowCaption));
        return shot.getPixelAt (at.x, at.y);
    }

    /** A picture once the window shows the Voice page: the first frames of a start may
        still be blank. */
    juce::Image paintedShot (const juce::String& name) const
    {
        return screenshotShowing (name, [this] (const juce::Image& shot) { return isCard2 (pill (shot)); });
    }

    /** The chip's own pixels in a picture of the window. */
    juce::Image chipIn (const juce::Image& shot) const
    {
        const auto at = onPage (chip) - juce::Point<int> (chipWidth / 2, chipHeight / 2);
        return shot.isValid() ? shot.getClippedImage ({ at.x, at.y, chipWidth, chipHeight }).createCopy() : juce::Image();
    }

    /** The chip once a picture shows it as expected, or as it is when the wait gives up. */
    juce::Image chipOnceDrawn (const juce::String& shotName, const std::function<bool (const juce::Image&)>& expected) const
    {
        return chipIn (screenshotShowing (shotName, [&] (const juce::Image& shot) { return expected (chipIn (shot)); }));
    }

    /** Pixels of two pictures of the chip that differ by more than the few levels an
        edge's shading changes by when a repaint's clip ends beside it. */
    static int differingPixels (const juce::Image& a, const juce::Image& b)
    {
        if (! a.isValid() || ! b.isValid())
            return -1;
        int n = 0;
        for (int y = 0; y < chipHeight; ++y)
            for (int x = 0; x < chipWidth; ++x)
            {
                const auto p = a.getPixelAt (x, y), q = b.getPixelAt (x, y);
                n += std::abs (p.getRed() - q.getRed()) + std::abs (p.getGreen() - q.getGreen())
                             + std::abs (p.getBlue() - q.getBlue()) > 6 ? 1 : 0;
            }
        return n;
    }

    /** REC, a phrase sung into the application, STOP and SAVE MIDI: the take saved. */
    void recordAndSave (const juce::String& notes, const juce::String& shotPrefix)
    {
        ASSERT_TRUE (clickRecUntil (true, shotPrefix + "-rec.png")) << "REC did not light up";
        ASSERT_TRUE (sing ({ "--notes", notes }, shotPrefix + "-feeder.log")) << "the feeder could not sing into the app";
        juce::Thread::sleep (300);
        ASSERT_TRUE (clickRecUntil (false, shotPrefix + "-stopped.png")) << "STOP did not end the take";
        ASSERT_TRUE (saveTake()) << "SAVE MIDI wrote no take into Music/Murmel MIDI";
    }
};

TEST_F (TakeRecorderApp, aSungTakeIsSavedByClicksAndDraggedOut)
{
    ASSERT_TRUE (builtTool ("murmel-drop-target").existsAsFile()) << "tools/murmel-drop-target is not built";
    ASSERT_TRUE (Subprocess::findProgram ("midicsv") != juce::File()) << "midicsv is missing (tools/setup.sh)";
    ASSERT_NO_FATAL_FAILURE (start());

    const auto before = paintedShot ("take-chip-before-save.png");
    expectScreenshotShowsTheWindow (artefactFolder().getChildFile ("take-chip-before-save.png"), where);
    EXPECT_TRUE (isCard2 (pill (before))) << "the grey \"no take yet\" pill before a save";
    EXPECT_FALSE (recLit (before)) << "REC is dark before a take";

    ASSERT_NO_FATAL_FAILURE (recordAndSave ("57:0.6:0.3,60:0.6:0.3,64:0.6:0.3", "take"));
    auto takes = savedTakes();
    ASSERT_EQ (takes.size(), 1) << "SAVE MIDI writes one take into Music/Murmel MIDI";

    juce::StringArray notes;
    for (auto& line : juce::StringArray::fromLines (midiCsv (takes[0])))
    {
        auto fields = juce::StringArray::fromTokens (line, ",", "");
        fields.trim();
        if (fields[2] == "Note_on_c" && fields[5].getIntValue() > 0)
            notes.add ("channel " + juce::String (fields[3].getIntValue() + 1) + " note " + fields[4]);
    }
    EXPECT_EQ (notes, juce::StringArray ({ "channel 1 note 57", "channel 1 note 60", "channel 1 note 64" }))
        << midiCsv (takes[0]);

    const auto after = screenshotShowing ("take-chip-after-save.png", [this] (const juce::Image& shot) { return isMint (pill (shot)); });
    EXPECT_TRUE (isMint (pill (after))) << "the mint \"DRAG .MID\" pill after the save";

    // Drag the chip onto a drop target beside the window, with the button held all the way.
    auto dropped = home.getChildFile ("dropped.txt");
    const int targetX = where.x + where.width + 10, targetY = where.y + where.height - 200;
    Subprocess::Options options;
    options.arguments = { builtTool ("murmel-drop-target").getFullPathName(), dropped.getFullPathName(),
                          juce::String (targetX), juce::String (targetY), "110", "160" };
    options.environment = { { "DISPLAY", servers.display }, { "HOME", home.getFullPathName() } };
    options.output = servers.logs.getChildFile ("drop-target.log");
    Subprocess target (options);
    ASSERT_TRUE (waitForWindowNamed ("^Murmel drop target$").isNotEmpty()) << "the drop target did not appear";

    const auto from = onPage (chip) + juce::Point<int> (where.x, where.y);
    const juce::Point<int> to { targetX + 55, targetY + 80 };
    for (int attempt = 0; attempt < 3 && ! dropped.existsAsFile(); ++attempt)
    {
        tool ({ "xdotool", "windowfocus", window });
        tool ({ "xdotool", "mousemove", juce::String (from.x), juce::String (from.y) });
        juce::Thread::sleep (200);
        tool ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 20; ++step)
        {
            const auto p = from + (to - from) * step / 20;
            tool ({ "xdotool", "mousemove", juce::String (p.x), juce::String (p.y) });
            juce::Thread::sleep (50);
        }
        juce::Thread::sleep (300);
        tool ({ "xdotool", "mouseup", "1" });
        waitUntil ([&] { return dropped.existsAsFile(); }, 3000);
    }
    ASSERT_TRUE (dropped.existsAsFile()) << "nothing reached the drop target";
    EXPECT_EQ (dropped.loadFileAsString().trim(), takes[0].getFullPathName());

    quit();
}

// The chip follows the mouse and its file: it lights up under the pointer and goes
// dark again when the pointer leaves, and once the saved file is deleted behind the
// application's back it reads "no take yet" again without any other redraw.
TEST_F (TakeRecorderApp, theChipFollowsTheMouseAndItsFile)
{
    ASSERT_NO_FATAL_FAILURE (start());
    const auto noTake = chipIn (paintedShot ("chip-follows-before.png"));

    ASSERT_NO_FATAL_FAILURE (recordAndSave ("60:0.6:0.3", "chip-follows"));
    auto takes = savedTakes();
    ASSERT_EQ (takes.size(), 1) << "SAVE MIDI writes the take";

    hover (onPage (away), 500);
    const auto saved = screenshotShowing ("chip-follows-saved.png", [this] (const juce::Image& shot) { return isMint (pill (shot)); });
    ASSERT_TRUE (isMint (pill (saved))) << "\"DRAG .MID\" after the save";
    const auto awayChip = chipIn (saved);

    // A sanitizer build may take a while to draw; a missed enter or exit never does.
    hover (onPage (chip), 0);
    const auto hovered = chipOnceDrawn ("chip-follows-hovered.png", [&] (const juce::Image& c) { return differingPixels (awayChip, c) > 100; });
    EXPECT_GT (differingPixels (awayChip, hovered), 100) << "the chip lights up under the mouse";

    hover (onPage (away), 0);
    const auto left = chipOnceDrawn ("chip-follows-left.png", [&] (const juce::Image& c) { return differingPixels (awayChip, c) == 0; });
    EXPECT_EQ (differingPixels (awayChip, left), 0) << "and goes back when the mouse leaves";

    // Within the chip's bound of a second and a half of its file going.
    ASSERT_TRUE (takes[0].deleteFile());
    juce::Thread::sleep (1500);
    const auto gone = screenshot ("chip-follows-file-deleted.png");
    EXPECT_TRUE (isCard2 (pill (gone))) << "the grey \"no take yet\" pill 1.5 s after the file was deleted";
    EXPECT_EQ (differingPixels (noTake, chipIn (gone)), 0) << "the whole chip as before the first save";

    quit();
}

} // namespace
