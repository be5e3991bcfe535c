// Runs the built application for real: under a private X server (Xvfb), against a
// private JACK server with the dummy driver, so a paced audio callback drives the
// processor, with HOME in a temporary folder.
#include "RealApp.h"

#include <climits>

namespace
{
using namespace murmel::test;

/** Centred when placed, with the size it had then; the muted-input banner may have
    gone since, so a few pixels of slack. */
void expectCentred (const Geometry& where)
{
    EXPECT_NEAR (where.x + where.width / 2, screenWidth / 2, 8) << "the window is not centred";
    EXPECT_NEAR (where.y + where.height / 2, screenHeight / 2, 24) << "the window is not centred";
}

TEST_F (RealApp, FirstRunShowsOneWindowDrivesTheProcessorAndSavesOnSigterm)
{
    auto app = launch ("app-first-run.log");
    auto window = waitForWindow (*app);
    ASSERT_TRUE (window.isNotEmpty()) << "no window titled \"Murmel MIDI\" appeared";

    auto where = settledGeometry (window);
    expectCentred (where);

   #if MURMEL_APP_PROBE
    EXPECT_TRUE (blockClockAdvances (*app)) << "the audio callback does not run the processor's blocks";
   #endif

    auto shot = artefactFolder().getChildFile ("app-window.png");
    shot.deleteFile();
    tool ({ "import", "-window", window, shot.getFullPathName() });
    expectScreenshotShowsTheWindow (shot, where);

    // Take the focus away, so that the second launch has something to do.
    auto root = tool ({ "xdotool", "search", "--maxdepth", "0", "--name", "" }).trim();
    tool ({ "xdotool", "windowfocus", root });
    ASSERT_NE (focusedWindow(), window);

    auto second = launch ("app-second-launch.log");
    EXPECT_EQ (second->waitForExit (startTimeoutMs), std::optional<int> (0)) << "a second launch must end by itself";
    EXPECT_EQ (windows().size(), 1);
    EXPECT_TRUE (app->isRunning());
    EXPECT_TRUE (waitFor ([&] { return focusedWindow() == window; })) << "the running window comes to the front";

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));

    auto settings = storedSettings();
    for (auto* key : { "audioSetup", "shouldMuteInput", "filterState", "windowX", "windowY" })
        EXPECT_TRUE (settings.containsKey (key)) << key << " missing from " << settingsFile().getFullPathName();
    EXPECT_EQ (settings["shouldMuteInput"], "0") << "the first run un-mutes the input";
    EXPECT_EQ (settings["windowX"].getIntValue(), where.x);
    EXPECT_EQ (settings["windowY"].getIntValue(), where.y);
}

TEST_F (RealApp, TheCloseButtonSavesTheStateAndQuits)
{
    auto app = launch ("app-close-button.log");
    auto window = waitForWindow (*app);
    ASSERT_TRUE (window.isNotEmpty());
    auto where = settledGeometry (window);

    // The framework draws its own title bar; the close button is its right-most one.
    // A slow start (a sanitizer build) may miss a click, so try a few times.
    std::optional<int> exitCode;
    for (int attempt = 0; attempt < 5 && ! exitCode.has_value(); ++attempt)
    {
        tool ({ "xdotool", "windowfocus", window });
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (where.width - 17), "13", "click", "1" });
        exitCode = app->waitForExit (attempt < 4 ? 3000 : quitTimeoutMs);
    }
    EXPECT_EQ (exitCode, std::optional<int> (0));

    auto settings = storedSettings();
    EXPECT_TRUE (settings.containsKey ("filterState"));
    EXPECT_EQ (settings["windowX"].getIntValue(), where.x);
}

TEST_F (RealApp, AQuitRequestClosesTheOpenSettingsDialogFirst)
{
    auto app = launch ("app-quit-with-dialog.log");
    auto window = waitForWindow (*app);
    ASSERT_TRUE (window.isNotEmpty());
    settledGeometry (window);

    ASSERT_TRUE (openAudioSettings (window)) << "the audio settings dialog did not open";

    app->signal (SIGTERM);
    EXPECT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
    EXPECT_TRUE (storedSettings().containsKey ("filterState"));
}

struct PlacementCase
{
    int storedX, storedY;
    bool centred;
    int expectedX, expectedY;
};

void PrintTo (const PlacementCase& c, std::ostream* os) { *os << "stored " << c.storedX << "," << c.storedY; }

class RealAppPlacement : public RealApp,
                         public ::testing::WithParamInterface<PlacementCase> {};

TEST_P (RealAppPlacement, TakesItsPositionFromTheSettings)
{
    const auto& c = GetParam();
    writeSettings ({ { "windowX", c.storedX }, { "windowY", c.storedY }, { "shouldMuteInput", true } });

    auto app = launch ("app-placement.log");
    auto window = waitForWindow (*app);
    ASSERT_TRUE (window.isNotEmpty());
    auto where = settledGeometry (window);

    if (c.centred)
    {
        expectCentred (where);
    }
    else
    {
        EXPECT_EQ (where.x, c.expectedX < 0 ? screenWidth - where.width : c.expectedX);
        EXPECT_EQ (where.y, std::min (c.expectedY, screenHeight - where.height));
    }

    app->signal (SIGTERM);
    ASSERT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
    EXPECT_EQ (storedSettings()["shouldMuteInput"], "1") << "a later run keeps the stored mute choice";
}

INSTANTIATE_TEST_SUITE_P (Positions, RealAppPlacement,
                          ::testing::Values (PlacementCase { -100, 5, true, 0, 0 },
                                             PlacementCase { 30, 5, false, 30, 5 },
                                             PlacementCase { 5000, 5, false, -1, 5 },
                                             // Damaged: the framework's display lookup
                                             // once overflowed on it.
                                             PlacementCase { INT_MAX, INT_MAX, false, -1, INT_MAX }));
} // namespace
