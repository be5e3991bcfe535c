// The take recorder in the running application, driven as a singer drives it: REC,
// a melody sung into the app's JACK input by the feeder, STOP, SAVE MIDI, all by
// clicks; the saved file read back by a separate MIDI reader; then the drag chip's
// file dragged out of the window onto another program's drop target.
#include "RealApp.h"

#include "../take/MidiCsv.h"

namespace
{
using namespace murmel::test;

// Where the Voice page puts the take recorder, in window pixels: the framework's
// title bar and border come before the editor, whose page starts 74 pixels down.
juce::Point<int> onPage (const Geometry& window, int x, int y)
{
    const auto editorX = (window.width - 1000) / 2;
    const auto editorY = window.height - 720 - editorX;
    return { editorX + x, editorY + 74 + y };
}

constexpr int recX = 554, recY = 588;     // the REC button's centre on the page
constexpr int saveX = 648, saveY = 588;   // SAVE MIDI
constexpr int chipX = 827, chipY = 588;   // the drag chip
constexpr int pillBelowCaption = 10;      // from the chip's centre down: the pill, not the caption
constexpr int chipWidth = 98, chipHeight = 44;
constexpr int awayX = 335, awayY = 200;   // between two cards: nothing there answers the mouse

struct Pixel
{
    juce::Colour colour;
    bool isCard2() const { return colour == juce::Colour (0xFF38323F); }
    bool isMint() const { return colour.getGreen() > colour.getRed() + 30 && colour.getGreen() > 180; }
    bool isHot() const { return colour.getRed() > 200 && colour.getGreen() < 190; }
};

class TakeRecorderApp : public RealApp
{
protected:
    void start()
    {
        app = launch ("app-take-recorder.log");
        window = waitForWindow (*app);
        ASSERT_TRUE (window.isNotEmpty()) << "no window titled \"Murmel MIDI\" appeared";
        where = settledGeometry (window);
        tool ({ "xdotool", "windowfocus", window });
    }

    juce::File shot (const juce::String& name) const
    {
        auto file = artefactFolder().getChildFile (name);
        file.deleteFile();
        tool ({ "import", "-window", window, file.getFullPathName() });
        return file;
    }

    /** A screenshot once the window shows the Voice page: the first frames of a
        start may still be blank. */
    juce::File paintedShot (const juce::String& name) const
    {
        juce::File picture;
        for (int waited = 0; waited < startTimeoutMs; waited += 250)
        {
            picture = shot (name);
            if (pixelAt (picture, onPage (where, chipX, chipY + pillBelowCaption)).isCard2())
                break;
            juce::Thread::sleep (250);
        }
        return picture;
    }

    Pixel pixelAt (const juce::File& picture, juce::Point<int> p) const
    {
        auto image = juce::ImageFileFormat::loadFrom (picture);
        return { image.isValid() ? image.getPixelAt (p.x, p.y) : juce::Colour() };
    }

    void clickOnPage (int x, int y) const
    {
        auto p = onPage (where, x, y);
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (p.y), "click", "1" });
    }

    /** Clicks REC until the button shows the state asked for: a slow start (a sanitizer
        build) may miss a click. The screenshot of the last try is returned. */
    juce::File clickRecUntil (bool lit, const juce::String& shotName)
    {
        juce::File picture;
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            clickOnPage (recX, recY);
            juce::Thread::sleep (400);
            picture = shot (shotName);
            if (pixelAt (picture, onPage (where, recX - 30, recY + 12)).isHot() == lit)
                break;
        }
        return picture;
    }

    juce::File feeder() const { return builtTool ("murmel-feed"); }

    /** The chip once it shows what is expected, or as it is when the wait gives up.
        The picture that showed it is kept: a later one could be drawn differently. */
    juce::Image chipOnceDrawn (const juce::String& shotName, const std::function<bool (const juce::Image&)>& expected) const
    {
        juce::Image chip;
        bool drawn = false;
        waitFor ([&]
        {
            if (! drawn)
                drawn = expected (chip = chipIn (shot (shotName)));
            return drawn;
        });
        return chip;
    }

    /** The chip's own pixels in a screenshot. */
    juce::Image chipIn (const juce::File& picture) const
    {
        auto image = juce::ImageFileFormat::loadFrom (picture);
        const auto at = onPage (where, chipX - chipWidth / 2, chipY - chipHeight / 2);
        return image.isValid() ? image.getClippedImage ({ at.x, at.y, chipWidth, chipHeight }).createCopy() : juce::Image();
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

    void moveTo (int x, int y) const
    {
        auto p = onPage (where, x, y);
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (p.y) });
    }

    std::unique_ptr<Subprocess> app;
    juce::String window;
    Geometry where;
};

TEST_F (TakeRecorderApp, aSungTakeIsSavedByClicksAndDraggedOut)
{
    ASSERT_TRUE (feeder().existsAsFile()) << "tools/murmel-feed is not built";
    ASSERT_TRUE (builtTool ("murmel-drop-target").existsAsFile()) << "tools/murmel-drop-target is not built";
    ASSERT_TRUE (Subprocess::findProgram ("midicsv") != juce::File()) << "midicsv is missing (tools/setup.sh)";
    start();

    auto before = paintedShot ("take-chip-before-save.png");
    expectScreenshotShowsTheWindow (before, where);
    EXPECT_TRUE (pixelAt (before, onPage (where, chipX, chipY + pillBelowCaption)).isCard2())
        << "the grey \"no take yet\" pill before a save";
    EXPECT_FALSE (pixelAt (before, onPage (where, recX - 30, recY + 12)).isHot()) << "REC is dark before a take";

    auto recording = clickRecUntil (true, "take-rec-lit.png");
    ASSERT_TRUE (pixelAt (recording, onPage (where, recX - 30, recY + 12)).isHot()) << "REC lights up while it records";

    int fed = -1;
    Subprocess::run ({ feeder().getFullPathName(), "--notes", "57:0.6:0.3,60:0.6:0.3,64:0.6:0.3", "--wait", "20" },
                     { { "JACK_DEFAULT_SERVER", servers.jackName } }, &fed);
    ASSERT_EQ (fed, 0) << "the feeder could not sing into the app";
    juce::Thread::sleep (300);

    auto stopped = clickRecUntil (false, "take-rec-stopped.png");
    ASSERT_FALSE (pixelAt (stopped, onPage (where, recX - 30, recY + 12)).isHot()) << "STOP ends the take";

    for (int attempt = 0; attempt < 5 && savedTakes().isEmpty(); ++attempt)
    {
        clickOnPage (saveX, saveY);
        waitFor ([&] { return ! savedTakes().isEmpty(); });
    }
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

    juce::Thread::sleep (300);
    auto after = shot ("take-chip-after-save.png");
    EXPECT_TRUE (pixelAt (after, onPage (where, chipX, chipY + pillBelowCaption)).isMint())
        << "the mint \"DRAG .MID\" pill after the save";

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

    auto chip = onPage (where, chipX, chipY);
    const int fromX = where.x + chip.x, fromY = where.y + chip.y;
    const int toX = targetX + 55, toY = targetY + 80;
    for (int attempt = 0; attempt < 3 && ! dropped.existsAsFile(); ++attempt)
    {
        tool ({ "xdotool", "windowfocus", window });
        tool ({ "xdotool", "mousemove", juce::String (fromX), juce::String (fromY) });
        juce::Thread::sleep (200);
        tool ({ "xdotool", "mousedown", "1" });
        for (int step = 1; step <= 20; ++step)
        {
            tool ({ "xdotool", "mousemove", juce::String (fromX + (toX - fromX) * step / 20),
                    juce::String (fromY + (toY - fromY) * step / 20) });
            juce::Thread::sleep (50);
        }
        juce::Thread::sleep (300);
        tool ({ "xdotool", "mouseup", "1" });
        for (int waited = 0; waited < 3000 && ! dropped.existsAsFile(); waited += 100)
            juce::Thread::sleep (100);
    }
    ASSERT_TRUE (dropped.existsAsFile()) << "nothing reached the drop target";
    EXPECT_EQ (dropped.loadFileAsString().trim(), takes[0].getFullPathName());

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
}

// The chip follows the mouse and its file: it lights up under the pointer and goes
// dark again when the pointer leaves, and once the saved file is deleted behind the
// application's back it reads "no take yet" again without any other redraw.
TEST_F (TakeRecorderApp, theChipFollowsTheMouseAndItsFile)
{
    ASSERT_TRUE (feeder().existsAsFile()) << "tools/murmel-feed is not built";
    start();
    const auto noTake = chipIn (paintedShot ("chip-follows-before.png"));

    ASSERT_TRUE (pixelAt (clickRecUntil (true, "chip-follows-rec.png"), onPage (where, recX - 30, recY + 12)).isHot());
    int fed = -1;
    Subprocess::run ({ feeder().getFullPathName(), "--notes", "60:0.6:0.3", "--wait", "20" },
                     { { "JACK_DEFAULT_SERVER", servers.jackName } }, &fed);
    ASSERT_EQ (fed, 0) << "the feeder could not sing into the app";
    juce::Thread::sleep (300);
    ASSERT_FALSE (pixelAt (clickRecUntil (false, "chip-follows-stopped.png"), onPage (where, recX - 30, recY + 12)).isHot());
    for (int attempt = 0; attempt < 5 && savedTakes().isEmpty(); ++attempt)
    {
        clickOnPage (saveX, saveY);
        waitFor ([&] { return ! savedTakes().isEmpty(); });
    }
    auto takes = savedTakes();
    ASSERT_EQ (takes.size(), 1) << "SAVE MIDI writes the take";

    moveTo (awayX, awayY);
    juce::Thread::sleep (500);
    auto saved = shot ("chip-follows-saved.png");
    ASSERT_TRUE (pixelAt (saved, onPage (where, chipX, chipY + pillBelowCaption)).isMint()) << "\"DRAG .MID\" after the save";
    const auto away = chipIn (saved);

    // A sanitizer build may take a while to draw; a missed enter or exit never does.
    moveTo (chipX, chipY);
    const auto hovered = chipOnceDrawn ("chip-follows-hovered.png", [&] (const juce::Image& chip)
                                        { return differingPixels (away, chip) > 100; });
    EXPECT_GT (differingPixels (away, hovered), 100) << "the chip lights up under the mouse";

    moveTo (awayX, awayY);
    const auto left = chipOnceDrawn ("chip-follows-left.png", [&] (const juce::Image& chip)
                                     { return differingPixels (away, chip) == 0; });
    EXPECT_EQ (differingPixels (away, left), 0) << "and goes back when the mouse leaves";

    ASSERT_TRUE (takes[0].deleteFile());
    juce::Thread::sleep (1500);
    auto gone = shot ("chip-follows-file-deleted.png");
    EXPECT_TRUE (pixelAt (gone, onPage (where, chipX, chipY + pillBelowCaption)).isCard2())
        << "the grey \"no take yet\" pill 1.5 s after the file was deleted";
    EXPECT_EQ (differingPixels (noTake, chipIn (gone)), 0) << "the whole chip as before the first save";

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
}

} // namespace
