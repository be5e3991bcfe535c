// The STATION page in the running application: a deck records while MAKE & PLAY
// sounds, stops, and saves its take through the framework's own save dialog (no
// zenity or kdialog on the PATH); the file is read back with soxi and sox.
#include "RealApp.h"

namespace
{
using namespace murmel::test;

constexpr int editorHeight = 720, pageTop = 74;

bool gold (juce::Colour c) { return c.getRed() > 200 && c.getGreen() > 120 && c.getBlue() + 60 < c.getRed(); }

int coloursIn (const juce::Image& image, juce::Rectangle<int> area)
{
    std::set<juce::uint32> colours;
    for (int y = area.getY(); y < area.getBottom(); y += 3)
        for (int x = area.getX(); x < area.getRight(); x += 3)
            colours.insert (image.getPixelAt (x, y).getARGB());
    return (int) colours.size();
}

class StationPageApp : public RealApp
{
protected:
    void start()
    {
        // A PATH with nothing but "which", which the framework asks for zenity and kdialog.
        auto bin = home.getChildFile ("bin");
        bin.createDirectory();
        bin.getChildFile ("which").createSymbolicLink (Subprocess::findProgram ("which"), true);

        Subprocess::Options options;
        options.arguments = { servers.application.getFullPathName() };
        options.environment = appEnvironment();
        options.environment["PATH"] = bin.getFullPathName();
        options.output = servers.logs.getChildFile ("station-page.log");
        app = std::make_unique<Subprocess> (options);

        window = waitForWindow (*app);
        ASSERT_TRUE (window.isNotEmpty()) << "no window titled \"Murmel MIDI\" appeared";
        where = settledGeometry (window);
        editorTop = where.height - editorHeight;
        tool ({ "xdotool", "windowfocus", window });
    }

    /** A click at a point of the editor. */
    void clickEditor (juce::Point<int> p) const
    {
        // Hover first: a click that arrives with the pointer still elsewhere can be missed.
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (p.x), juce::String (editorTop + p.y) });
        juce::Thread::sleep (200);
        tool ({ "xdotool", "click", "1" });
        juce::Thread::sleep (200);
    }

    juce::Colour pagePixel (const juce::Image& shot, juce::Point<int> p) const
    {
        return shot.getPixelAt (p.x, editorTop + pageTop + p.y);
    }

    void clickPage (juce::Point<int> p) const { clickEditor (p.translated (0, pageTop)); }

    juce::Image screenshot (const juce::String& name) const
    {
        auto shot = artefactFolder().getChildFile (name);
        shot.deleteFile();
        tool ({ "import", "-window", window, shot.getFullPathName() });
        return juce::ImageFileFormat::loadFrom (shot);
    }

    juce::Rectangle<int> onPage (juce::Rectangle<int> r) const { return r.translated (0, editorTop + pageTop); }

    std::unique_ptr<Subprocess> app;
    juce::String window;
    Geometry where;
    int editorTop = 0;
};

TEST_F (StationPageApp, aDeckRecordsTheMadeSoundAndSavesItThroughTheFrameworksDialog)
{
    start();
    // The STATION tab, until the page shows (a starting application may miss a click).
    const juce::Point<int> plates[] { { 684 + 40, 48 + 90 }, { 828 + 40, 48 + 90 } };
    juce::Image shot;
    for (int attempt = 0; attempt < 5; ++attempt)
    {
        clickEditor ({ 753, 32 });
        juce::Thread::sleep (400);
        shot = screenshot ("station-page.png");
        if (shot.isValid() && gold (pagePixel (shot, plates[0])))
            break;
    }
    ASSERT_TRUE (shot.isValid());
    EXPECT_GT (coloursIn (shot, onPage ({ 356, 46, 288, 178 })), 60) << "no chord machine picture";
    for (int deck = 0; deck < 3; ++deck)
        EXPECT_GT (coloursIn (shot, onPage ({ 14 + 327 * deck + 14, 434 + 40, 112, 118 })), 30) << "no picture on deck " << deck;
    for (auto plate : plates)
        EXPECT_TRUE (gold (pagePixel (shot, plate)))
            << "no gold plate at " << plate.toString() << ": " << pagePixel (shot, plate).toDisplayString (false);
    EXPECT_FALSE (gold (pagePixel (shot, { 684 + 72, 48 + 2 }))) << "the plates are not where they belong";

    // REC on the Silver deck, MAKE & PLAY while it records, then STOP.
    clickPage ({ 14 + 162, 434 + 88 });
    const auto recordStart = juce::Time::getMillisecondCounterHiRes();
    clickPage ({ 85, 328 });
    juce::Thread::sleep (2500);
    clickPage ({ 14 + 275, 434 + 88 });
    const auto recorded = (juce::Time::getMillisecondCounterHiRes() - recordStart) / 1000.0;

    // SAVE WAV opens the framework's own dialog, proposing "Tape Silver.wav" at home
    // (a fresh home has no music folder); Return takes it.
    clickPage ({ 14 + 270, 434 + 124 });
    const auto dialog = waitForWindowNamed ("^Save the tape as a WAV$", 10000);
    ASSERT_TRUE (dialog.isNotEmpty()) << "the save dialog did not open";
    screenshot ("station-save-dialog.png");
    tool ({ "xdotool", "windowfocus", dialog });
    juce::Thread::sleep (300);
    tool ({ "xdotool", "key", "Return" });

    const auto saved = home.getChildFile ("Tape Silver.wav");
    ASSERT_TRUE (waitFor ([&] { return saved.existsAsFile() && saved.getSize() > 44; })) << "nothing was saved";
    juce::Thread::sleep (300);

    const auto path = saved.getFullPathName();
    EXPECT_EQ (Subprocess::run ({ "soxi", "-b", path }).trim(), "24");
    EXPECT_EQ (Subprocess::run ({ "soxi", "-r", path }).trim(), "48000");
    EXPECT_EQ (Subprocess::run ({ "soxi", "-c", path }).trim(), "2");
    const auto seconds = Subprocess::run ({ "soxi", "-D", path }).trim().getDoubleValue();
    EXPECT_NEAR (seconds, recorded, 0.6) << "the take lasts about as long as the deck recorded";

    // sox prints its statistics on stderr; a shell gathers them.
    const auto stats = Subprocess::run ({ "sh", "-c", "sox \"$0\" -n stat 2>&1", path });
    const auto peak = stats.fromFirstOccurrenceOf ("Maximum amplitude:", false, false).trim().getDoubleValue();
    EXPECT_GT (peak, 0.05) << "the take is silent: " << stats;

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
}

} // namespace
