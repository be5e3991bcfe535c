// The SAMPLER page in the running application: files dropped on it by a real XDND
// source, a pack exported and opened again through the framework's own dialogs, and
// the preview keyboard played right after such a dialog, recorded through JACK.
#include "OutputRecording.h"
#include "RealApp.h"

#include "editor/look/Palettes.h"
#include "sound/sampler/ZoneGridGeometry.h"

using namespace murmel::test;

namespace
{
// The editor's place inside the window: the framework's title bar above, a border of
// one pixel around; any banner shown above the editor does not change its bottom.
constexpr int editorWidth = 1000, editorHeight = 720;
constexpr int gridX = 28, gridY = 74 + 46, gridWidth = 944, gridHeight = 192;

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

struct Point
{
    int x, y;
};

class SamplerApp : public RealApp
{
protected:
    /** The application with no zenity or kdialog on the PATH, so the framework shows its own chooser. */
    std::unique_ptr<Subprocess> launchWithoutDialogTools (const juce::String& logName)
    {
        const auto noDialogTools = home.getChildFile ("bin");
        noDialogTools.createDirectory();
        auto options = Subprocess::Options();
        options.arguments = { servers.application.getFullPathName() };
        options.environment = appEnvironment();
        options.environment["PATH"] = noDialogTools.getFullPathName();
        options.output = servers.logs.getChildFile (logName);
        return std::make_unique<Subprocess> (options);
    }

    /** The application, as launchWithoutDialogTools starts it, with its window settled
        and the SAMPLER page shown. */
    void startOnSamplerPage (const juce::String& logName)
    {
        app = launchWithoutDialogTools (logName);
        window = waitForWindow (*app);
        ASSERT_TRUE (window.isNotEmpty());
        where = settledGeometry (window);
        origin = editorOrigin (where);
        ASSERT_TRUE (showSamplerPage (window, where)) << "the SAMPLER page did not show";
    }

    Point editorOrigin (const Geometry& window) const
    {
        return { (window.width - editorWidth) / 2, window.height - editorHeight - 1 };
    }

    void clickInEditor (const juce::String& window, const Geometry& where, int x, int y) const
    {
        const auto origin = editorOrigin (where);
        tool ({ "xdotool", "windowfocus", window });
        tool ({ "xdotool", "mousemove", "--window", window, juce::String (origin.x + x), juce::String (origin.y + y) });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "click", "1" });
        juce::Thread::sleep (300);
    }

    juce::Image screenshotImage (const juce::String& window, const juce::String& name) const
    {
        return juce::ImageFileFormat::loadFrom (screenshot (window, name));
    }

    /** Clicks the SAMPLER tab until the page shows: its grid's dark ground where the
        VOICE page has other things. A slow start may miss the first click. */
    bool showSamplerPage (const juce::String& window, const Geometry& where) const
    {
        const auto origin = editorOrigin (where);
        for (int attempt = 0; attempt < 5; ++attempt)
        {
            clickInEditor (window, where, 504, 32);
            const auto shot = screenshotImage (window, "sampler-tab.png");
            if (shot.isValid() && near (shot.getPixelAt (origin.x + gridX + 59, origin.y + gridY + 100), murmel::col::bg, 12))
                return true;
            juce::Thread::sleep (1000);
        }
        return false;
    }

    juce::File screenshot (const juce::String& window, const juce::String& name) const
    {
        auto shot = artefactFolder().getChildFile (name);
        shot.deleteFile();
        tool ({ "import", "-window", window, shot.getFullPathName() });
        return shot;
    }

    /** Types a folder into the framework's own chooser and confirms it with its OK button. */
    bool chooseFolderInDialog (const juce::String& titlePattern, const juce::File& folder, const juce::String& shotName) const
    {
        const auto dialog = waitForWindowNamed (titlePattern, 10000);
        if (dialog.isEmpty())
            return false;
        const auto where = settledGeometry (dialog);
        tool ({ "xdotool", "windowfocus", dialog });
        // The file name box runs along the bottom of the browser, over the buttons.
        tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (where.width / 2), juce::String (where.height - 62) });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "click", "1" });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "type", "--delay", "20", folder.getFullPathName() });
        juce::Thread::sleep (300);
        screenshot (dialog, shotName);
        tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (where.width - 42), juce::String (where.height - 24) });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "click", "1" });
        return waitFor ([&] { return waitForWindowNamed (titlePattern, 100).isEmpty(); });
    }

    /** The zones of the state the application saved, from its settings file. */
    juce::var savedMap() const
    {
        juce::MemoryBlock block;
        if (! block.fromBase64Encoding (storedSettings()["filterState"]))
            return {};
        auto xml = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
        return xml != nullptr ? juce::JSON::parse (xml->getStringAttribute ("map")) : juce::var();
    }

    std::unique_ptr<Subprocess> app;
    juce::String window;
    Geometry where;
    Point origin {};
};

juce::File sox (const juce::File& file, const char* frequency, const juce::StringArray& format)
{
    juce::StringArray args { "sox", "-n" };
    args.addArray (format);
    args.addArray ({ file.getFullPathName(), "synth", "1", "sine", frequency, "vol", "0.5" });
    Subprocess::run (args);
    return file;
}

/** The colour a zone box shows at a point away from its name and root dot. */
juce::Colour boxColour (const juce::Image& shot, Point origin, int lowKey, int highKey)
{
    const auto keyLeft = [] (int key) { return (float) (key - 21) / 88.0f * (float) gridWidth; };
    const auto x = (int) (keyLeft (lowKey) + 0.7f * (keyLeft (highKey + 1) - keyLeft (lowKey)));
    const auto y = gridHeight - 30;
    return shot.getPixelAt (origin.x + gridX + x, origin.y + gridY + y);
}

} // namespace

TEST_F (SamplerApp, PianosDroppedByAFileManagerBecomeZonesAndAPackRoundTripsThroughTheDialogs)
{
    // Names with blanks and "#" travel as %-escapes in the drop's URI list.
    const auto samples = home.getChildFile ("Sample Pack #1");
    samples.createDirectory();
    const auto c3 = sox (samples.getChildFile ("Piano C3.wav"), "261.6", { "-r", "44100", "-b", "16" });
    const auto c4 = sox (samples.getChildFile ("Piano C4.aiff"), "523.3", { "-r", "48000", "-b", "24", "-c", "2" });
    const auto c5 = sox (samples.getChildFile ("Piano C5.flac"), "1046.5", { "-r", "44100", "-b", "16" });
    for (auto& f : { c3, c4, c5 })
        ASSERT_TRUE (f.existsAsFile()) << "sox (tools/setup.sh installs it)";
    const auto exports = home.getChildFile ("Exports");
    exports.createDirectory();

    ASSERT_NO_FATAL_FAILURE (startOnSamplerPage ("app-sampler.log"));

    int code = -1;
    Subprocess::run ({ MURMEL_XDND_DROP, window, juce::String (where.x + origin.x + gridX + gridWidth / 2),
                       juce::String (where.y + origin.y + gridY + gridHeight / 2), c4.getFullPathName(),
                       c5.getFullPathName(), c3.getFullPathName() },
                     { { "DISPLAY", servers.display } }, &code);
    ASSERT_EQ (code, 0) << "the drop did not finish";

    // Candy over the grid's dark ground; the last dropped zone is selected and stronger.
    const int keys[3][2] { { 48, 66 }, { 67, 78 }, { 79, 96 } };
    juce::String seenColours;
    const auto threeCandyBoxes = [&] (int selected)
    {
        const auto shot = screenshotImage (window, "sampler-dropped.png");
        if (! shot.isValid())
            return false;
        bool all = true;
        seenColours = {};
        for (int i = 0; i < 3; ++i)
        {
            const auto expected = murmel::col::bg.interpolatedWith (murmel::candies[(size_t) i],
                                                                    (i == selected ? 0xd9 : 0x73) / 255.0f);
            const auto seen = boxColour (shot, origin, keys[i][0], keys[i][1]);
            all = all && near (seen, expected, 12);
            seenColours << "zone " << i << ": " << seen.toDisplayString (false) << " (expected about "
                        << expected.toDisplayString (false) << ") ";
        }
        return all;
    };
    EXPECT_TRUE (waitFor ([&] { return threeCandyBoxes (2); })) << seenColours;

    // EXPORT PACK: the folder through the framework's chooser, the proposed name by Return.
    clickInEditor (window, where, 386, 692);
    ASSERT_TRUE (chooseFolderInDialog ("^Export the instrument pack into", exports, "sampler-export-dialog.png"))
        << "the export chooser did not take the folder";
    const auto prompt = waitForWindowNamed ("^Name your instrument$", 10000);
    ASSERT_TRUE (prompt.isNotEmpty()) << "no name prompt";
    tool ({ "xdotool", "windowfocus", prompt });
    juce::Thread::sleep (300);
    tool ({ "xdotool", "key", "Return" });
    const auto pack = exports.getChildFile ("My Murmel.murmel");
    ASSERT_TRUE (waitFor ([&] { return pack.getChildFile ("pack.json").existsAsFile(); })) << "no pack was written";
    EXPECT_EQ (pack.getChildFile ("samples").getNumberOfChildFiles (juce::File::findFiles), 3);

    // CLEAR, then OPEN PACK brings the zones back from inside the pack.
    clickInEditor (window, where, 531, 692);
    clickInEditor (window, where, 241, 692);
    ASSERT_TRUE (chooseFolderInDialog ("^Open a .murmel pack$", pack, "sampler-open-dialog.png"))
        << "the open chooser did not take the pack";
    EXPECT_TRUE (waitFor ([&] { return threeCandyBoxes (-1); })) << "the opened zones are not shown: " << seenColours;
    screenshot (window, "sampler-opened.png");

    app->signal (SIGTERM);
    ASSERT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));

    const auto map = savedMap();
    ASSERT_TRUE (map.isArray()) << "no zones in the saved state";
    ASSERT_EQ (map.size(), 3);
    const int roots[] { 60, 72, 84 };
    const char* names[] { "Piano C3.wav", "Piano C4.aiff", "Piano C5.flac" };
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ ((int) map[i]["root"], roots[i]);
        EXPECT_EQ (map[i]["file"].toString(), pack.getChildFile ("samples").getChildFile (names[i]).getFullPathName())
            << "the zones come from the opened pack";
    }
}

TEST_F (SamplerApp, theFirstPressOnThePreviewKeyboardAfterTheFileChooserSoundsUntilItsRelease)
{
    ASSERT_TRUE (Subprocess::findProgram ("jack_rec") != juce::File()) << "jack_rec is missing (package jackd2)";
    ASSERT_NO_FATAL_FAILURE (startOnSamplerPage ("app-sampler-keyboard.log"));

    // ADD SAMPLES, then Cancel in the framework's chooser: the window gets the focus
    // back only with the next press.
    clickInEditor (window, where, 96, 692);
    const auto dialog = waitForWindowNamed ("^Add samples$", 10000);
    ASSERT_TRUE (dialog.isNotEmpty()) << "the chooser did not open";
    const auto dialogWhere = settledGeometry (dialog);
    screenshot (dialog, "sampler-add-dialog.png");
    tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (dialogWhere.width - 148), juce::String (dialogWhere.height - 24) });
    juce::Thread::sleep (300);
    tool ({ "xdotool", "click", "1" });
    ASSERT_TRUE (waitFor ([&] { return waitForWindowNamed ("^Add samples$", 100).isEmpty(); })) << "Cancel did not close the chooser";

    const auto recording = artefactFolder().getChildFile ("sampler-keyboard-out_1.wav");
    recording.deleteFile();
    constexpr int recordSeconds = 6;
    auto recorder = recordOutput (recording, recordSeconds);
    ASSERT_TRUE (waitFor ([&] { return outputIsRecorded(); })) << "jack_rec did not connect to out_1";
    juce::Thread::sleep (500);

    // Middle C, low on its white key: the pointer over it first (the hovered key is
    // drawn lighter), then a press held for a second, with a look halfway.
    constexpr int keyboardY = 74 + 244, keyboardHeight = 48;
    const auto keyX = gridX + (int) ((murmel::zonegrid::keyLeft (60, (float) gridWidth) + murmel::zonegrid::keyRight (60, (float) gridWidth)) / 2.0f);
    const auto keyY = keyboardY + keyboardHeight - 8;
    tool ({ "xdotool", "mousemove", "--window", window, juce::String (origin.x + keyX), juce::String (origin.y + keyY) });
    juce::Thread::sleep (500);
    const auto hovered = screenshotImage (window, "sampler-key-hovered.png");
    const auto down = juce::Time::getMillisecondCounterHiRes();
    tool ({ "xdotool", "mousedown", "1" });
    juce::Thread::sleep (500);
    const auto held = screenshotImage (window, "sampler-key-held.png");
    while (juce::Time::getMillisecondCounterHiRes() - down < 1000.0)
        juce::Thread::sleep (5);
    tool ({ "xdotool", "mouseup", "1" });
    const auto heldSeconds = (juce::Time::getMillisecondCounterHiRes() - down) / 1000.0;

    ASSERT_TRUE (hovered.isValid() && held.isValid());
    int changed = 0;
    for (int y = keyY - 12; y < keyY + 4; ++y)
        for (int x = keyX - 3; x <= keyX + 3; ++x)
            changed += hovered.getPixelAt (origin.x + x, origin.y + y) != held.getPixelAt (origin.x + x, origin.y + y);
    EXPECT_GT (changed, 50) << "the key is not drawn down while held";

    ASSERT_TRUE (recorder->waitForExit ((recordSeconds + 10) * 1000).has_value()) << "jack_rec did not finish";
    double rate = 0.0;
    const auto audio = readRecording (recording, rate);
    ASSERT_GT (audio.getNumSamples(), 0) << "no recording in " << recording.getFullPathName();
    const auto spans = soundingSpans (audio, rate);
    ASSERT_EQ (spans.size(), 1u) << "one press, one sound: " << describe (spans);
    EXPECT_GE (spans[0].end - spans[0].start, 0.9) << "the note was cut short: " << describe (spans);
    EXPECT_LE (spans[0].end - spans[0].start, heldSeconds + 1.0) << "the note went on after the release: " << describe (spans);

    app->signal (SIGTERM);
    ASSERT_EQ (app->waitForExit (quitTimeoutMs), std::optional<int> (0));
}
