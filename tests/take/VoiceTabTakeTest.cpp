// REC, SAVE MIDI and the drag chip on the Voice page, on a real processor prepared
// at 48 kHz: a sung take is recorded by the page's timer, saved by a click and read
// back by a separate MIDI reader; the chip and the REC button show what happened.
#include "MidiCsv.h"
#include "editor/look/CandyLook.h"
#include "editor/look/Palettes.h"
#include "editor/voice/VoiceTab.h"
#include "processor/MurmelProcessor.h"
#include "processor/take/TakeFile.h"

#include "art/ArtTestSupport.h"
#include "common/ProcessorFixture.h"
#include "common/RepaintRecorder.h"
#include "common/TempFolder.h"
#include "common/TestVoice.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
using namespace murmel;

void pump() { juce::MessageManager::getInstance()->runDispatchLoopUntil (20); }

class TakePage : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::File ("~/Music").deleteRecursively();
        processor->setPlayConfigDetails (2, 2, 48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        page->setLookAndFeel (&look());
        page->setBounds (0, 74, 1000, 646);
        page->setVisible (true);
        page->stopTimer();
    }

    void TearDown() override
    {
        page->setLookAndFeel (nullptr);
        page = nullptr;
        juce::File ("~/Music").deleteRecursively();
    }

    void click (juce::Button& button)
    {
        button.triggerClick();
        pump();
    }

    /** Sings the melody into the processor block by block, ticking the page's timer
        about every 33 ms as the message thread would. */
    void sing (const std::vector<int>& notes)
    {
        std::vector<test::SungNote> melody;
        for (auto note : notes)
            melody.push_back ({ test::hzOfNote (note, 432.0), 0.4, 0.2 });
        auto voice = test::renderTestVoice (melody);
        test::runTake (*processor, voice.samples, 512, (int64_t) voice.samples.size(), [this] (int64_t start)
        {
            if (start % (512 * 3) == 0)
                page->timerCallback();
        });
    }

    /** The chip as the page paints it. */
    juce::Image chipPicture()
    {
        return page->createComponentSnapshot (page->dragChip.getBounds(), true, 1.0f);
    }

    std::unique_ptr<Processor> processor = test::makeStandaloneProcessor();
    std::unique_ptr<VoiceTab> page = std::make_unique<VoiceTab> (*processor);
};

juce::StringArray noteOnsIn (const juce::File& file)
{
    juce::StringArray ons;
    for (auto& line : juce::StringArray::fromLines (test::midiCsv (file)))
    {
        auto fields = juce::StringArray::fromTokens (line, ",", "");
        fields.trim();
        if (fields[2] == "Note_on_c" && fields[5].getIntValue() > 0)
            ons.add ("channel " + fields[3] + " note " + fields[4]);
    }
    return ons;
}

TEST_F (TakePage, recordsASungTakeAndSavesItForTheChip)
{
    EXPECT_EQ (chipPicture().getPixelAt (49, 34), col::card2) << "the grey pill before any save";

    click (page->recButton);
    EXPECT_EQ (page->recButton.getButtonText(), "STOP");
    EXPECT_TRUE (processor->takeRecording.load());

    sing ({ 57, 60, 64 });
    EXPECT_GT (page->take.size(), 0u) << "the timer drains the take while it records";
    EXPECT_TRUE (page->statusText.endsWith ("  -  recording " + juce::String ((int) page->take.size()) + " events"))
        << page->statusText;

    click (page->recButton);
    EXPECT_EQ (page->recButton.getButtonText(), "REC");
    EXPECT_FALSE (processor->takeRecording.load());

    auto clicked = juce::Time::getCurrentTime();
    click (page->saveButton);
    EXPECT_TRUE (page->statusText.startsWith ("Saved 3 notes (")) << page->statusText;
    EXPECT_TRUE (page->statusText.endsWith (" ghost notes removed). Drag it into your DAW.")) << page->statusText;

    juce::File saved (page->dragChip.file);
    EXPECT_EQ (saved.getParentDirectory(), juce::File ("~/Music/Murmel MIDI"));
    EXPECT_TRUE (saved.getFileName() == takeFileName (clicked)
                 || saved.getFileName() == takeFileName (clicked + juce::RelativeTime::seconds (1)))
        << saved.getFileName();
    EXPECT_EQ (noteOnsIn (saved), juce::StringArray ({ "channel 0 note 57", "channel 0 note 60", "channel 0 note 64" }));

    auto pill = chipPicture().getPixelAt (49, 34);
    EXPECT_GT (pill.getGreen(), pill.getRed() + 30) << "the mint pill after the save";
    auto events = page->take.size();
    click (page->saveButton);
    EXPECT_EQ (page->take.size(), events) << "the take stays for another save";

    // On a slow machine the second save can fall into the next second and get a name
    // of its own; the chip then offers that one.
    saved = juce::File (page->dragChip.file);
    ASSERT_TRUE (saved.deleteFile());
    EXPECT_EQ (chipPicture().getPixelAt (49, 34), col::card2) << "the grey pill once the file is gone";
}

TEST_F (TakePage, recLightsUpWhileItRecords)
{
    auto off = page->createComponentSnapshot (page->recButton.getBounds(), true, 1.0f);
    click (page->recButton);
    auto on = page->createComponentSnapshot (page->recButton.getBounds(), true, 1.0f);
    click (page->recButton);

    auto lit = on.getPixelAt (12, 34), unlit = off.getPixelAt (12, 34);
    EXPECT_EQ (unlit, col::card2);
    EXPECT_GT (lit.getRed(), 200) << "a hot pink pill";
}

TEST_F (TakePage, anEmptyTakeAsksForARecordingAndMakesNothing)
{
    auto entries = [] { return juce::File ("~").findChildFiles (juce::File::findFilesAndDirectories, true, "*",
                                                                juce::File::FollowSymlinks::no); };
    const auto before = entries();

    click (page->saveButton);
    EXPECT_EQ (page->statusText, "Record a take first (REC, sing, STOP).");
    EXPECT_TRUE (page->dragChip.file.isEmpty());
    EXPECT_FALSE (juce::File ("~/Music").exists()) << "no take folder for no take";
    EXPECT_EQ (entries(), before) << "nothing made in the home";
}

TEST_F (TakePage, aFailedSaveKeepsTheChipsTake)
{
    click (page->recButton);
    sing ({ 60 });
    click (page->recButton);
    click (page->saveButton);
    auto first = page->dragChip.file;
    ASSERT_TRUE (juce::File (first).existsAsFile()) << page->statusText;

    {
        // The kernel refuses every byte past the first: the disk is full, as far as
        // the save can tell.
        auto previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        rlimit previous {};
        getrlimit (RLIMIT_FSIZE, &previous);
        auto lowered = previous;
        lowered.rlim_cur = 1;
        setrlimit (RLIMIT_FSIZE, &lowered);
        click (page->saveButton);
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }
    EXPECT_EQ (page->statusText, "Couldn't save to Music/Murmel MIDI.");
    EXPECT_EQ (page->dragChip.file, first);
    EXPECT_EQ (juce::File ("~/Music/Murmel MIDI").getNumberOfChildFiles (juce::File::findFiles), 1);
}

// The take's file is deleted, moved or replaced by a folder behind the page's back
// (a file manager): within a second of the page's ticks the window shows "no take
// yet", as a fresh paint of the page would.
TEST_F (TakePage, theChipTurnsBackWithinASecondOfItsFileGoing)
{
    enum Change { deleted, moved, folderInstead };
    for (auto change : { deleted, moved, folderInstead })
    {
        test::TempFolder folder;
        auto file = folder / "Take 2024-05-01 14-03-27.mid";
        ASSERT_TRUE (file.replaceWithText ("MThd"));
        page->dragChip.file = file.getFullPathName();

        auto& recorder = test::RepaintRecorder::attach (*page);
        auto wholePaint = [&]
        {
            juce::Image picture (juce::Image::ARGB, page->getWidth(), page->getHeight(), true);
            test::repaintRegion (*page, picture, page->getLocalBounds());
            return picture;
        };
        auto screen = wholePaint();
        recorder.take();
        const auto chip = page->dragChip.getBounds();
        auto pill = [&] { return screen.getPixelAt (chip.getX() + 49, chip.getY() + 34); };
        EXPECT_GT (pill().getGreen(), pill().getRed() + 30) << "the mint pill of a saved take, change " << change;

        if (change == deleted)
            file.deleteFile();
        if (change == moved)
            file.moveFileTo (folder / "elsewhere.mid");
        if (change == folderInstead)
        {
            file.deleteFile();
            file.createDirectory();
        }

        for (int tick = 0; tick < 30; ++tick) // a second of 33 ms ticks
        {
            page->timerCallback();
            test::repaintRegion (*page, screen, recorder.take());
        }
        EXPECT_EQ (pill(), col::card2) << "the grey \"no take yet\" pill, change " << change;
        EXPECT_EQ (test::differingPixels (screen, wholePaint(), chip), 0) << "the chip as a fresh paint draws it, change " << change;
        page->setCachedComponentImage (nullptr);
    }
}

} // namespace
