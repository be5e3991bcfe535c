// The SAMPLER page in the running application: files dropped on it by a real XDND
// source, a pack exported and opened again through the framework's own dialogs, and
// the preview keyboard played right after such a dialog, recorded through JACK.
#include "OutputRecording.h"
#include "RunningApp.h"

#include "editor/look/Palettes.h"
#include "sound/sampler/ZoneGridGeometry.h"

using namespace murmel::test;

namespace
{
constexpr int gridX = 28, gridY = 74 + 46, gridWidth = 944, gridHeight = 192;

bool near (juce::Colour a, juce::Colour b, int tolerance)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance
        && std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

class SamplerApp : public RunningApp
{
protected:
    /** The application, with the framework's own dialogs, its window settled and the
        SAMPLER page shown. */
    void startOnSamplerPage (const juce::String& logName)
    {
        ASSERT_NO_FATAL_FAILURE (start (launchWithoutDialogTools (logName)));
        const auto shown = [this] (const juce::Image& shot) { return samplerPageShown (shot); };
        ASSERT_TRUE (shown (showPage (inEditor ({ 504, 32 }), "sampler-tab.png", shown))) << "the SAMPLER page did not show";
    }

    /** The grid's dark ground, where the VOICE page has other things. */
    bool samplerPageShown (const juce::Image& shot) const
    {
        return near (shot.getPixelAt (editorOrigin.x + gridX + 59, editorOrigin.y + gridY + 100), murmel::col::bg, 12);
    }

    void clickInEditor (juce::Point<int> p) const
    {
        click (inEditor (p));
        juce::Thread::sleep (300);
    }

    /** Types a folder into the framework's own chooser and confirms it with its OK button. */
    bool chooseFolderInDialog (const juce::String& titlePattern, const juce::File& folder, const juce::String& shotName) const
    {
        const auto dialog = waitForWindowNamed (titlePattern, 10000);
        if (dialog.isEmpty())
            return false;
        const auto dialogWhere = settledGeometry (dialog);
        tool ({ "xdotool", "windowfocus", dialog });
        // The file name box runs along the bottom of the browser, over the buttons.
        tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (dialogWhere.width / 2), juce::String (dialogWhere.height - 62) });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "click", "1" });
        juce::Thread::sleep (300);
        tool ({ "xdotool", "type", "--delay", "20", folder.getFullPathName() });
        juce::Thread::sleep (300);
        screenshotOf (dialog, shotName);
        tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (dialogWhere.width - 42), juce::String (dialogWhere.height - 24) });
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
juce::Colour boxColour (const juce::Image& shot, juce::Point<int> origin, int lowKey, int highKey)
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
    Subprocess::run ({ MURMEL_XDND_DROP, window, juce::String (where.x + editorOrigin.x + gridX + gridWidth / 2),
                       juce::String (where.y + editorOrigin.y + gridY + gridHeight / 2), c4.getFullPathName(),
                       c5.getFullPathName(), c3.getFullPathName() },
                     { { "DISPLAY", servers.display } }, &code);
    ASSERT_EQ (code, 0) << "the drop did not finish";

    // Candy over the grid's dark ground; the last dropped zone is selected and stronger.
    const int keys[3][2] { { 48, 66 }, { 67, 78 }, { 79, 96 } };
    juce::String seenColours;
    const auto threeCandyBoxes = [&] (int selected)
    {
        const auto shot = screenshot ("sampler-dropped.png");
        if (! shot.isValid())
            return false;
        bool all = true;
        seenColours = {};
        for (int i = 0; i < 3; ++i)
        {
            const auto expected = murmel::col::bg.interpolatedWith (murmel::candies[(size_t) i],
                                                                    (i == selected ? 0xd9 : 0x73) / 255.0f);
            const auto seen = boxColour (shot, editorOrigin, keys[i][0], keys[i][1]);
            all = all && near (seen, expected, 12);
            seenColours << "zone " << i << ": " << seen.toDisplayString (false) << " (expected about "
                        << expected.toDisplayString (false) << ") ";
        }
        return all;
    };
    EXPECT_TRUE (waitFor ([&] { return threeCandyBoxes (2); })) << seenColours;

    // EXPORT PACK: the folder through the framework's chooser, the proposed name by Return.
    clickInEditor ({ 386, 692 });
    ASSERT_TRUE (chooseFolderInDialog ("^Export the instrument pack into", exports, "sampler-export-dialog.png"))
        << "the export chooser did not take the folder";
    const auto prompt = waitForWindowNamed ("^Name your instrument$", 10000);
    ASSERT_TRUE (prompt.isNotEmpty()) << "no name prompt";
    pressReturnIn (prompt);
    const auto pack = exports.getChildFile ("My Murmel.murmel");
    ASSERT_TRUE (waitFor ([&] { return pack.getChildFile ("pack.json").existsAsFile(); })) << "no pack was written";
    EXPECT_EQ (pack.getChildFile ("samples").getNumberOfChildFiles (juce::File::findFiles), 3);

    // CLEAR, then OPEN PACK brings the zones back from inside the pack.
    clickInEditor ({ 531, 692 });
    clickInEditor ({ 241, 692 });
    ASSERT_TRUE (chooseFolderInDialog ("^Open a .murmel pack$", pack, "sampler-open-dialog.png"))
        << "the open chooser did not take the pack";
    EXPECT_TRUE (waitFor ([&] { return threeCandyBoxes (-1); })) << "the opened zones are not shown: " << seenColours;
    screenshot ("sampler-opened.png");

    quit();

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
    ASSERT_NO_FATAL_FAILURE (startOnSamplerPage ("app-sampler-keyboard.log"));

    // ADD SAMPLES, then Cancel in the framework's chooser: the window gets the focus
    // back only with the next press.
    clickInEditor ({ 96, 692 });
    const auto dialog = waitForWindowNamed ("^Add samples$", 10000);
    ASSERT_TRUE (dialog.isNotEmpty()) << "the chooser did not open";
    const auto dialogWhere = settledGeometry (dialog);
    screenshotOf (dialog, "sampler-add-dialog.png");
    tool ({ "xdotool", "mousemove", "--window", dialog, juce::String (dialogWhere.width - 148), juce::String (dialogWhere.height - 24) });
    juce::Thread::sleep (300);
    tool ({ "xdotool", "click", "1" });
    ASSERT_TRUE (waitFor ([&] { return waitForWindowNamed ("^Add samples$", 100).isEmpty(); })) << "Cancel did not close the chooser";

    auto output = recordOutputFor ("sampler-keyboard-out_1.wav", 8);
    ASSERT_TRUE (output.problem.isEmpty()) << output.problem;
    juce::Thread::sleep (500);

    // Middle C, low on its white key: the pointer over it first (the hovered key is
    // drawn lighter), then a press held for two seconds, within which the key must be
    // drawn down.
    constexpr int keyboardY = 74 + 244, keyboardHeight = 48;
    const auto key = inEditor ({ gridX + (int) ((murmel::zonegrid::keyLeft (60, (float) gridWidth) + murmel::zonegrid::keyRight (60, (float) gridWidth)) / 2.0f),
                                 keyboardY + keyboardHeight - 8 });
    hover (key, 500);
    const auto hovered = screenshot ("sampler-key-hovered.png");
    ASSERT_TRUE (hovered.isValid());
    const auto drawnDown = [&] (const juce::Image& shot)
    {
        int changed = 0;
        for (int y = key.y - 12; y < key.y + 4; ++y)
            for (int x = key.x - 3; x <= key.x + 3; ++x)
                changed += hovered.getPixelAt (x, y) != shot.getPixelAt (x, y);
        return changed > 50;
    };
    const auto hold = pressAndHold (2000, "sampler-key-held.png", drawnDown);
    EXPECT_TRUE (hold.shown) << "the key is not drawn down while held";
    EXPECT_TRUE (hold.shownAtTheEnd) << "the key came up before its release";

    // The press's own marks bound how long the button was down: the note sounds about
    // that long and has died away within a second of the release.
    const auto spans = output.finish();
    ASSERT_TRUE (output.problem.isEmpty()) << output.problem;
    ASSERT_EQ (spans.size(), 1u) << "one press, one sound: " << describe (spans);
    EXPECT_GE (spans[0].end - spans[0].start, hold.soundsAtLeastSeconds())
        << "the note was cut short of the " << hold.atLeastSeconds() << " s hold: " << describe (spans);
    EXPECT_LE (spans[0].end - spans[0].start, hold.atMostSeconds() + 1.0)
        << "the note went on after the release: " << describe (spans);

    quit();
}
