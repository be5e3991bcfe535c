// The running application started on a settings file that is damaged: a saved state
// holding NaN and infinities, a file cut short, one nested absurdly deep, one whose
// value holds markup nested absurdly deep. Each time
// the app starts, shows its window, plays or keeps the file, and quits as usual.
#include "DamagedSettings.h"
#include "OutputRecording.h"
#include "RunningApp.h"

#include "common/SmallDisk.h"
#include "editor/look/Palettes.h"
#include "processor/state/Backup.h"

#include <sys/mount.h>

namespace
{
using namespace murmel::test;

/** A processor state whose numbers are unusable: the delay switched on with a NaN
    mix (once every output sample was NaN), a NaN gate (once the engine was deaf),
    infinities elsewhere, and a calibration of NaN and infinities. */
juce::String unusableStateBase64()
{
    return stateBase64 ({ { "fxOn6", "1.0" }, { "dlyMix", "nan" }, { "gate", "nan" }, { "a4", "inf" },
                          { "fxOn5", "1.0" }, { "phRate", "-inf" }, { "synthVol", "nan" }, { "glide", "inf" } },
                        [] (juce::XmlElement& state)
                        {
                            auto* calib = state.createNewChildElement ("CALIB");
                            for (int i = 0; i < 16; ++i)
                                calib->setAttribute ("c" + juce::String (i), i % 3 == 0 ? "nan" : (i % 3 == 1 ? "inf" : "-inf"));
                        });
}

class DamagedSettingsApp : public RunningApp
{
protected:
    /** The window shows its editor: the picture is not blank. A slow start (a
        sanitizer build) draws the editor a while after the window appears. */
    void expectWindowShown (const juce::String& shotName) const
    {
        waitFor ([&]
        {
            const auto image = screenshot (shotName);
            return coloursIn (image, image.getBounds(), 7) > 50;
        });
        expectScreenshotShowsTheWindow (artefactFolder().getChildFile (shotName), where);
    }

    void clickEditor (juce::Point<int> p) const { click (editorOrigin + p); }

    /** The FX page is up: the Chorus card (fifth in the top row) shows its pink knobs. */
    bool fxPageShown (const juce::Image& shot) const
    {
        if (! shot.isValid())
            return false;
        const auto area = juce::Rectangle<int> (14 + 4 * 196 + 12, 74 + 6 + 48, 162, 240) + editorOrigin;
        const auto pink = murmel::candies[0];
        int count = 0, all = 0;
        for (int y = area.getY(); y < area.getBottom(); y += 4)
            for (int x = area.getX(); x < area.getRight(); x += 4)
            {
                const auto c = shot.getPixelAt (x, y);
                count += std::abs (c.getRed() - pink.getRed()) <= 24 && std::abs (c.getGreen() - pink.getGreen()) <= 24
                         && std::abs (c.getBlue() - pink.getBlue()) <= 24;
                ++all;
            }
        return count * 20 > all;
    }

    /** Clicks the FX tab until its page shows; a starting application may miss a click. */
    bool showFxPage()
    {
        for (int attempt = 0; attempt < 10; ++attempt)
        {
            clickEditor ({ 587, 32 });
            for (int look = 0; look < 10; ++look)
            {
                juce::Thread::sleep (300);
                if (fxPageShown (screenshot ("damaged-state-fx.png")))
                    return true;
            }
        }
        return false;
    }

    void writeBytes (const juce::File& file, const juce::String& text) const
    {
        ASSERT_TRUE (file.getParentDirectory().createDirectory());
        ASSERT_TRUE (file.replaceWithData (text.toRawUTF8(), text.getNumBytesAsUTF8()));
    }

    /** Starts on the damaged file, then quits: the file must be kept aside unchanged
        and a good file of defaults written at quit. */
    void startOnUnreadableFile (const juce::String& text, const juce::String& logName)
    {
        writeBytes (settingsFile(), text);
        const auto damaged = bytesOf (settingsFile());

        ASSERT_NO_FATAL_FAILURE (start (logName));
        expectWindowShown (logName + ".png");
        const auto backup = murmel::backupFileFor (settingsFile(), 1);
        EXPECT_TRUE (backup.existsAsFile()) << "no " << backup.getFullPathName();
        EXPECT_TRUE (bytesOf (backup) == damaged) << "the kept file is not the damaged one, byte for byte";
        quit();

        auto written = juce::parseXML (settingsFile());
        ASSERT_NE (written, nullptr) << "the settings written at quit are unreadable";
        EXPECT_TRUE (written->hasTagName ("PROPERTIES"));
        const auto settings = storedSettings();
        for (auto* key : { "filterState", "audioSetup", "windowX" })
            EXPECT_TRUE (settings.containsKey (key)) << key;
        EXPECT_TRUE (bytesOf (backup) == damaged) << "the kept file changed at quit";
    }
};
} // namespace

TEST_F (DamagedSettingsApp, AStateOfNaNsAndInfinitiesPlaysSwitchesTabsAndQuits)
{
    ASSERT_TRUE (Subprocess::findProgram ("jack_rec") != juce::File()) << "jack_rec is missing (package jackd2)";
    writeSettings ({ { "filterState", unusableStateBase64() }, { "shouldMuteInput", false } });
    ASSERT_NO_FATAL_FAILURE (start ("damaged-state.log"));

    const auto recording = artefactFolder().getChildFile ("damaged-state-out_1.wav");
    recording.deleteFile();
    constexpr int recordSeconds = 8;
    auto recorder = recordOutput (recording, recordSeconds);
    ASSERT_TRUE (waitFor ([&] { return outputIsRecorded(); })) << "jack_rec did not connect to out_1";
    auto feeder = feed ({ "--notes", "57:1:0.3,60:1:0.3,64:1:0.3" }, "damaged-state-feeder.log");
    EXPECT_EQ (feeder->waitForExit (startTimeoutMs), std::optional<int> (0));
    ASSERT_TRUE (recorder->waitForExit ((recordSeconds + 10) * 1000).has_value()) << "jack_rec did not finish";

    double rate = 0.0;
    const auto audio = readRecording (recording, rate);
    ASSERT_GT (audio.getNumSamples(), 0) << "no recording in " << recording.getFullPathName();
    const auto peak = audio.getMagnitude (0, 0, audio.getNumSamples());
    // The recorder writes whole numbers, so a NaN would show as a full-scale sample.
    EXPECT_GT (peak, 0.01f) << "the sung notes made no sound on out_1";
    EXPECT_LT (peak, 0.99f) << "full-scale samples on out_1";

    EXPECT_TRUE (showFxPage()) << "a click on the FX tab did not show the FX page";
    quit();

    // What the app saved holds the defaults, not the unusable numbers.
    juce::MemoryBlock block;
    ASSERT_TRUE (block.fromBase64Encoding (storedSettings()["filterState"]));
    auto state = juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
    ASSERT_NE (state, nullptr);
    for (auto* param : state->getChildWithTagNameIterator ("PARAM"))
    {
        const auto value = param->getDoubleAttribute ("value");
        EXPECT_TRUE (std::isfinite ((float) value)) << param->toString();
        if (param->getStringAttribute ("id") == "gate")
        {
            EXPECT_EQ (value, -48.0);
        }
    }
    auto* calib = state->getChildByName ("CALIB");
    ASSERT_NE (calib, nullptr);
    for (int i = 0; i < calib->getNumAttributes(); ++i)
        EXPECT_TRUE (std::isfinite ((float) calib->getAttributeValue (i).getDoubleValue())) << calib->toString();
}

TEST_F (DamagedSettingsApp, ASettingsFileCutShortIsKeptAsBak)
{
    startOnUnreadableFile (settingsCutAfterTheState (home.getChildFile ("scratch.settings")), "settings-cut-short.log");
}

TEST_F (DamagedSettingsApp, ASettingsFileNestedFiftyThousandDeepIsKeptAsBak)
{
    startOnUnreadableFile (deeplyNestedSettings(), "settings-deep.log");
}

// The file nests two deep; the audio set-up the framework parses at start nests 50 000.
TEST_F (DamagedSettingsApp, ASettingsValueHoldingMarkupNestedFiftyThousandDeepIsKeptAsBak)
{
    startOnUnreadableFile (settingsWithDeeplyNestedValue(), "settings-deep-value.log");
}

// Where the file cannot be moved aside (its folder is on a read-only disk), it is
// neither read nor replaced.
TEST_F (DamagedSettingsApp, AnUnreadableFileThatCannotBeMovedAsideIsLeftAsItIs)
{
    SmallDisk disk;
    ASSERT_TRUE (disk.mounted) << disk.error;
    ASSERT_TRUE (disk.dir.createSymbolicLink (settingsFile().getParentDirectory(), false));
    writeBytes (settingsFile(), deeplyNestedSettings());
    const auto damaged = bytesOf (settingsFile());
    ASSERT_EQ (::mount (nullptr, disk.dir.getFullPathName().toRawUTF8(), nullptr, MS_REMOUNT | MS_RDONLY, nullptr), 0);

    ASSERT_NO_FATAL_FAILURE (start ("settings-stuck.log"));
    expectWindowShown ("settings-stuck.png");
    quit();
    EXPECT_TRUE (bytesOf (settingsFile()) == damaged) << "the unreadable file was replaced";
}
