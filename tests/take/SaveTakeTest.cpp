/*
 * Runs saveTake on real folders and checks both what it reports and what is left on disk, with
 * midicsv reading the MIDI content back. Small made-up takes go in with fixed settings and a fixed
 * time, so the file name and the ticks are known beforehand. The tests share one home folder, so
 * the fixture wipes the music folder before and after each of them. The last test has the kernel
 * refuse the bytes, to reach a failure that comes after the folder already exists.
 */
#include "MidiCsv.h"
#include "processor/take/TakeFile.h"
#include "processor/take/TakeRecorder.h"

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

namespace
{
using murmel::RecEvent;

// juce::Time counts months from 0, so 4 is May. The last argument makes it local time, which the
// file name shows.
const juce::Time savedAt (2024, 4, 1, 14, 3, 27, 0, true);
const murmel::TakeSettings plain { 0.0, 0.0, 0, 120.0 };
constexpr const char* couldNotSave = "Couldn't save to Music/Murmel MIDI.";

/** notes kept notes of 200 ms and ghosts notes of 20 ms, one after the other. */
std::vector<RecEvent> takeOf (int notes, int ghosts)
{
    std::vector<RecEvent> take;
    double t = 0.1;
    // A note starts every 0.3 s and lasts at most 0.2 s, so none overlap. The 20 ms ones are
    // counted as ghosts even though plain sets a ghost length of 0.
    for (int i = 0; i < notes + ghosts; ++i, t += 0.3)
    {
        auto note = (uint8_t) (48 + i % 24);
        take.push_back ({ t, 0x90, note, 90 });
        take.push_back ({ t + (i < notes ? 0.2 : 0.02), 0x80, note, 0 });
    }
    return take;
}

/** The music folder as the user has it: HOME is a fresh folder for every test process. */
class SaveTake : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Music may also be a plain file, which one test puts there. HOME has to be a throwaway
        // folder, since whatever its Music holds is deleted.
        home.getChildFile ("Music").deleteRecursively();
        home.getChildFile (".config").deleteRecursively();
    }
    void TearDown() override { SetUp(); }

    juce::Array<juce::File> filesIn (const juce::File& folder) const
    {
        // Hidden files are listed too, so a temporary file left behind would be counted.
        return folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    }

    juce::File home { "~" };
};

TEST_F (SaveTake, writesTheCleanedTakeAndSaysHowManyNotesItKept)
{
    auto saved = murmel::saveTake (takeOf (24, 3), plain, murmel::takeFolder(), savedAt);
    EXPECT_EQ (saved.status, "Saved 24 notes (3 ghost notes removed). Drag it into your DAW.");
    EXPECT_EQ (saved.file, home.getChildFile ("Music/Murmel MIDI/Take 2024-05-01 14-03-27.mid"));

    auto csv = murmel::test::midiCsv (saved.file);
    // Index 3 comes after the header, the track start and the tempo. At 120 bpm and 960 ticks a
    // quarter, 0.1 s is 192 ticks.
    EXPECT_EQ (juce::StringArray::fromLines (csv).indexOf ("1, 192, Note_on_c, 0, 48, 90"), 3) << csv;
    int ons = 0;
    for (auto& line : juce::StringArray::fromLines (csv))
        ons += line.contains ("Note_on_c") ? 1 : 0;
    EXPECT_EQ (ons, 24);
}

TEST_F (SaveTake, anEmptyTakeAsksForARecordingAndWritesNothing)
{
    auto saved = murmel::saveTake ({}, plain, murmel::takeFolder(), savedAt);
    EXPECT_EQ (saved.status, "Record a take first (REC, sing, STOP).");
    EXPECT_EQ (saved.file, juce::File());
    EXPECT_FALSE (home.getChildFile ("Music").exists()) << "no folder is made for nothing";
}

TEST_F (SaveTake, aSecondSaveInTheSameSecondReplacesTheFile)
{
    // The longer take is saved first, so anything left of it would show in the listing below.
    auto first = murmel::saveTake (takeOf (40, 0), plain, murmel::takeFolder(), savedAt);
    auto second = murmel::saveTake (takeOf (1, 0), plain, murmel::takeFolder(), savedAt);
    ASSERT_EQ (first.file, second.file);
    EXPECT_EQ (second.status, "Saved 1 notes (0 ghost notes removed). Drag it into your DAW.");
    EXPECT_EQ (murmel::test::midiCsv (second.file),
               "0, 0, Header, 1, 1, 960\n1, 0, Start_track\n1, 0, Tempo, 500000\n"
               "1, 192, Note_on_c, 0, 48, 90\n1, 576, Note_off_c, 0, 48, 0\n1, 576, End_track\n0, 0, End_of_file\n");
    EXPECT_EQ (filesIn (murmel::takeFolder()).size(), 1);
}

TEST_F (SaveTake, aMusicFolderThatCannotExistIsReported)
{
    ASSERT_TRUE (home.getChildFile ("Music").replaceWithText ("a plain file where the folder should be"));
    auto saved = murmel::saveTake (takeOf (3, 0), plain, murmel::takeFolder(), savedAt);
    EXPECT_EQ (saved.status, couldNotSave);
    EXPECT_EQ (saved.file, juce::File());
    EXPECT_TRUE (home.getChildFile ("Music").existsAsFile());
}

/** Lowers the largest file this process may write; the kernel then refuses the bytes
    beyond it (with SIGXFSZ ignored, as an error instead of the end of the process). */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        previousHandler = std::signal (SIGXFSZ, SIG_IGN);
        getrlimit (RLIMIT_FSIZE, &previous);
        // Only the soft limit is lowered. An ordinary process may raise that again up to the hard
        // limit, which the destructor relies on.
        auto lowered = previous;
        lowered.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit goes back before the handler, so no write can meet the low limit while the
        // signal would end the process.
        setrlimit (RLIMIT_FSIZE, &previous);
        std::signal (SIGXFSZ, previousHandler);
    }

    rlimit previous {};
    void (*previousHandler) (int) = nullptr;
};

TEST_F (SaveTake, bytesTheDiskRefusesLeaveNoFileAndTheOldOneWhole)
{
    auto folder = murmel::takeFolder();
    auto earlier = murmel::saveTake (takeOf (5, 0), plain, folder, savedAt);
    ASSERT_TRUE (earlier.file.existsAsFile());
    juce::MemoryBlock before;
    earlier.file.loadFileAsData (before);

    // 0 refuses the very first byte. 30 leaves room for the two chunk headers (14 and 8 bytes) and
    // cuts the file off inside the track.
    for (rlim_t limit : { (rlim_t) 0, (rlim_t) 30 })
    {
        murmel::SavedTake saved;
        {
            // The limit holds for the whole process, so this block ends it before the checks,
            // whose output may itself go to a file.
            FileSizeLimit fileSize (limit);
            saved = murmel::saveTake (takeOf (12, 0), plain, folder, savedAt);
        }
        EXPECT_EQ (saved.status, couldNotSave) << "limit " << limit;
        EXPECT_EQ (saved.file, juce::File());

        auto left = filesIn (folder);
        ASSERT_EQ (left.size(), 1) << "no partial file stays, limit " << limit;
        juce::MemoryBlock after;
        left[0].loadFileAsData (after);
        EXPECT_EQ (after, before) << "the file saved before is untouched, limit " << limit;
    }
}

} // namespace
