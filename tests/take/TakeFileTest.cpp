/*
 * Checks the bytes that writeTakeFile puts on disk and the names that takeFileName and takeFolder
 * give. One small chord goes through cleanTake and the writer, and the result is compared with a
 * literal byte table and with midicsv's listing, so a mistake shared by our own writer and reader
 * could not hide. The file tests work in temporary folders, while the folder test changes the home
 * folder and clears up behind itself.
 */
#include "MidiCsv.h"
#include "common/TempFolder.h"
#include "processor/take/CleanTake.h"
#include "processor/take/TakeFile.h"

#include <gtest/gtest.h>

namespace
{
using murmel::RecEvent;

juce::MidiMessageSequence chordTrack()
{
    // C and E together at 0.5 s for half a second, at 120 bpm.
    std::vector<RecEvent> take { { 0.5, 0x90, 60, 100 }, { 0.5, 0x90, 64, 100 }, { 1.0, 0x80, 60, 0 }, { 1.0, 0x80, 64, 0 } };
    // With latency, ghost length and grid at 0 the times come through unchanged: 0.5 s at 120 bpm
    // is one quarter, 960 ticks.
    murmel::CleanStats stats;
    return murmel::cleanTake (take, 0, 0, 0, 120, stats, 960);
}

std::vector<uint8_t> bytesOf (const juce::File& file)
{
    juce::MemoryBlock block;
    file.loadFileAsData (block);
    auto* data = static_cast<const uint8_t*> (block.getData());
    // Pointers cannot become uint8_t values, so these braces pick the vector's range constructor.
    // A file that cannot be read gives an empty vector, so assert the writes before comparing two
    // files, or two failures would look equal.
    return { data, data + block.getSize() };
}

TEST (TakeFile, isTheStandardMidiFileOfTheTrack)
{
    murmel::test::TempFolder folder;
    auto file = folder / "Take 2024-05-01 14-03-27.mid";
    ASSERT_TRUE (murmel::writeTakeFile (chordTrack(), file, 960).wasOk());

    // 0x03 0xc0 is 960 ticks a quarter. Delta times carry seven bits a byte, so 0x87 0x40 is 7 *
    // 128 + 64 = 960. The track length 27 is the tempo (7), two events of 5 bytes, two of 3 and
    // the end mark (4).
    const std::vector<uint8_t> expected {
        'M', 'T', 'h', 'd', 0, 0, 0, 6, 0, 1, 0, 1, 0x03, 0xc0,
        'M', 'T', 'r', 'k', 0, 0, 0, 27,
        0x00, 0xff, 0x51, 0x03, 0x07, 0xa1, 0x20, // the tempo, 500000 µs a quarter
        0x87, 0x40, 0x90, 60, 100,                // 960 ticks later
        0x00, 64, 100,                            // running status
        0x87, 0x40, 0x80, 60, 0,
        0x00, 64, 0,
        0x00, 0xff, 0x2f, 0x00 };
    EXPECT_EQ (bytesOf (file), expected);

    EXPECT_EQ (murmel::test::midiCsv (file),
               "0, 0, Header, 1, 1, 960\n"
               "1, 0, Start_track\n"
               "1, 0, Tempo, 500000\n"
               "1, 960, Note_on_c, 0, 60, 100\n"
               "1, 960, Note_on_c, 0, 64, 100\n"
               "1, 1920, Note_off_c, 0, 60, 0\n"
               "1, 1920, Note_off_c, 0, 64, 0\n"
               "1, 1920, End_track\n"
               "0, 0, End_of_file\n");

    auto left = folder.dir.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no);
    EXPECT_EQ (left.size(), 1) << "the hidden file it was written into is gone";
}

TEST (TakeFile, replacesAFileOfTheSameNameWhole)
{
    murmel::test::TempFolder folder;
    auto file = folder / "Take.mid";
    // 1200 bytes of text against a MIDI file of 49, so writing over the start alone would leave a
    // tail.
    ASSERT_TRUE (file.replaceWithText (juce::String::repeatedString ("an older and much longer take ", 40)));
    ASSERT_TRUE (murmel::writeTakeFile (chordTrack(), file, 960).wasOk());

    auto fresh = folder / "fresh.mid";
    ASSERT_TRUE (murmel::writeTakeFile (chordTrack(), fresh, 960).wasOk());
    EXPECT_EQ (bytesOf (file), bytesOf (fresh));
}

TEST (TakeFile, isNamedAfterTheLocalTime)
{
    // month counts from 0, as juce::Time takes it: 11 gives 12 in the name and 0 gives 01.
    struct Case { int year, month, day, hours, minutes, seconds; const char* name; };
    for (auto c : { Case { 2024, 4, 1, 14, 3, 27, "Take 2024-05-01 14-03-27.mid" },
                    Case { 1999, 11, 31, 23, 59, 59, "Take 1999-12-31 23-59-59.mid" },
                    Case { 2030, 0, 9, 0, 0, 5, "Take 2030-01-09 00-00-05.mid" } })
        EXPECT_EQ (murmel::takeFileName (juce::Time (c.year, c.month, c.day, c.hours, c.minutes, c.seconds, 0, true)),
                   c.name);
}

TEST (TakeFolder, isMurmelMidiInTheMusicFolderOfTheDesktop)
{
    auto home = juce::File ("~");
    auto userDirs = home.getChildFile (".config/user-dirs.dirs");
    struct Case
    {
        const char* userDirsLine; // none: no user-dirs.dirs
        bool createTunes;
        const char* expected;
    };
    // A setting that names a missing folder is passed over for Music, although Music does not
    // exist here either.
    for (auto c : { Case { nullptr, false, "Music/Murmel MIDI" },
                    Case { "XDG_MUSIC_DIR=\"$HOME/Tunes\"", true, "Tunes/Murmel MIDI" },
                    Case { "XDG_MUSIC_DIR=\"$HOME/Tunes\"", false, "Music/Murmel MIDI" } })
    {
        // Cleared for each case, because the Tunes made for the second would otherwise still be
        // there for the third, which has to do without it.
        for (auto* name : { "Music", "Tunes", ".config" })
            home.getChildFile (name).deleteRecursively();
        if (c.userDirsLine != nullptr)
        {
            userDirs.getParentDirectory().createDirectory();
            ASSERT_TRUE (userDirs.replaceWithText (juce::String ("XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n") + c.userDirsLine + "\n"));
        }
        if (c.createTunes)
            home.getChildFile ("Tunes").createDirectory();

        auto folder = murmel::takeFolder();
        EXPECT_EQ (folder, home.getChildFile (c.expected)) << c.expected;
        EXPECT_FALSE (folder.exists()) << "naming the folder makes nothing: " << c.expected;
    }
    for (auto* name : { "Music", "Tunes", ".config" })
        home.getChildFile (name).deleteRecursively();
}

} // namespace
