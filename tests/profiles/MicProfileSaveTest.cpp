/*
 * Saves microphone profiles into the one JSON file that holds all slots, and checks both the bytes
 * on disk and what loadMicProfile reads back. The tests cover what a save must not harm: the other
 * slots, an unreadable file, an earlier backup, and the old file when the disk refuses the write.
 * They share the real path from micProfileFile(), so the fixture empties it before and after each
 * test. The last test checks the time stamp text on its own.
 */
#include "processor/state/MicProfileWriter.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <ctime>
#include <sys/resource.h>

using namespace murmel;

namespace
{
// Every number here is exact in binary, such as 0.0625 and -61.5, so it survives the trip through
// decimal text and can be compared without a tolerance. The values also differ from the built-in
// ones, so a load that fell back to those would show.
MicProfile measured()
{
    MicProfile p;
    p.gate = -61.5f;
    p.hp = 95.0f;
    p.input = 2;
    p.f1 = { 700.0f, 450.0f, 280.0f, 500.0f, 350.0f };
    p.f2 = { 1200.0f, 1900.0f, 2400.0f, 950.0f, 750.0f };
    p.low = { 0.5f, 0.125f, 0.0625f };
    p.high = { 0.25f, 0.375f, 0.75f };
    p.calibrated = true;
    p.when = "20260101T120000.000Z";
    return p;
}

// Holds what a careless rewrite would lose: a key in slot 0 that no profile has, a slot 2 with
// some keys missing, and an entry whose name is no slot number.
const char* const otherSlots = R"({ "0": { "gate": -40, "hp": 60, "input": 0, "note": "kept as written" },
  "2": { "gate": -52.25, "hp": 70, "input": 1, "f1": [1, 2, 3, 4, 5], "calibrated": true, "when": "x" },
  "custom": [1, 2, 3] })";

class MicProfileSave : public ::testing::Test
{
protected:
    void SetUp() override { clear(); }
    void TearDown() override { clear(); }

    void clear()
    {
        // Recursive because one test puts a folder where the file belongs. The pattern below also
        // catches numbered backups such as mic-profiles.json(2).bak.
        file.deleteRecursively();
        for (const auto& kept : file.getParentDirectory().findChildFiles (juce::File::findFiles, false, "mic-profiles.json*.bak"))
            kept.deleteFile();
    }

    // Parses the file without loadMicProfile, whose fallbacks and conversions would hide missing
    // keys and wrong types.
    static juce::var stored() { return juce::JSON::parse (micProfileFile().loadFileAsString()); }

    // Looked up when the test runs: HOME is the test's own folder only from then on.
    const juce::File file = micProfileFile();
    const juce::File backup = file.getSiblingFile ("mic-profiles.json.bak");
};

void expectSameReading (const MicProfile& before, const MicProfile& after)
{
    EXPECT_EQ (after.gate, before.gate);
    EXPECT_EQ (after.hp, before.hp);
    EXPECT_EQ (after.input, before.input);
    EXPECT_EQ (after.f1, before.f1);
    EXPECT_EQ (after.f2, before.f2);
    EXPECT_EQ (after.low, before.low);
    EXPECT_EQ (after.high, before.high);
    EXPECT_EQ (after.calibrated, before.calibrated);
    EXPECT_EQ (after.when, before.when);
}
} // namespace

TEST_F (MicProfileSave, writesTheSlotWithItsKeysInOrderAsMultiLineTextWithCrLf)
{
    ASSERT_TRUE (saveMicProfile (3, measured()).wasOk());

    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    const auto text = bytes.toString();
    EXPECT_GT (text.indexOf ("\r\n"), 0) << "the framework's JSON writer ends lines with CR LF";
    // Once every CR LF pair is taken out, any LF still there must have stood alone.
    EXPECT_EQ (text.replace ("\r\n", "").indexOfChar ('\n'), -1) << "no line ends with a bare LF";
    EXPECT_EQ (text.indexOfChar ('\r'), text.indexOf ("\r\n"));

    const auto root = stored();
    // The object belongs to root, so root has to outlive this pointer.
    auto* slot = root["3"].getDynamicObject();
    ASSERT_NE (slot, nullptr) << text;
    juce::StringArray keys;
    for (auto& property : slot->getProperties())
        keys.add (property.name.toString());
    EXPECT_EQ (keys.joinIntoString (","), "gate,hp,input,f1,f2,low,high,calibrated,when");

    // What the loader reads back is what was saved.
    const auto back = loadMicProfile (3);
    expectSameReading (measured(), back);
    EXPECT_TRUE (back.calibrated);
    // The loader converts types, so the stored ones are checked here: input has to be written as
    // 2, not 2.0, to parse as an int.
    EXPECT_TRUE (slot->getProperty ("input").isInt());
    EXPECT_TRUE (slot->getProperty ("calibrated").isBool());

    EXPECT_FALSE (backup.exists()) << "a missing file needs no backup";
    EXPECT_EQ (file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*", juce::File::FollowSymlinks::no).size(), 1)
        << "no temporary file is left beside it";
}

TEST_F (MicProfileSave, keepsEveryOtherSlotOfAReadableFile)
{
    // The null line ending keeps the text as it is instead of converting its line breaks, so the
    // file can be compared with the string byte for byte.
    ASSERT_TRUE (file.replaceWithText (otherSlots, false, false, nullptr));
    const auto before = juce::JSON::parse (otherSlots);

    // Slot 2 is already in the file and slot 3 is not, so one save replaces an entry and the other
    // adds one.
    ASSERT_TRUE (saveMicProfile (2, measured()).wasOk());
    ASSERT_TRUE (saveMicProfile (3, measured()).wasOk());

    const auto after = stored();
    // Two object vars are equal only if they hold the same object, so the contents are compared as
    // JSON text.
    EXPECT_EQ (juce::JSON::toString (after["0"]), juce::JSON::toString (before["0"]));
    EXPECT_EQ (juce::JSON::toString (after["custom"]), juce::JSON::toString (before["custom"]));
    EXPECT_EQ ((double) after["2"]["gate"], -61.5) << "the saved slot replaces what it held";
    EXPECT_EQ ((double) after["3"]["gate"], -61.5);
    EXPECT_FALSE (backup.exists());
}

TEST_F (MicProfileSave, anUnreadableFileIsKeptAsABackupAndAnEmptyOneStartsFresh)
{
    struct Case { const char* what; const char* text; bool backedUp; };
    // What counts is whether there are bytes to keep: blank text holds no JSON but is still backed
    // up, while an empty file has nothing to lose.
    const Case cases[] {
        { "not JSON", "{\"2\": {\"gate\": -40,", true },
        { "JSON but not an object", "[ {\"gate\": -40} ]", true },
        { "a bare number", "42", true },
        { "blank", "   \r\n", true },
        { "empty", "", false },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // A backup left by the case before would make the empty case look as if it had written
        // one.
        clear();
        ASSERT_TRUE (file.replaceWithText (c.text, false, false, nullptr));

        ASSERT_TRUE (saveMicProfile (3, measured()).wasOk());
        EXPECT_EQ (backup.existsAsFile(), c.backedUp);
        if (c.backedUp)
        {
            EXPECT_EQ (backup.loadFileAsString(), c.text) << "the backup holds the old bytes";
        }
        const auto root = stored();
        ASSERT_NE (root.getDynamicObject(), nullptr);
        // One property means that slot 3 is all the new file holds; nothing of the unreadable text
        // was carried over.
        EXPECT_EQ (root.getDynamicObject()->getProperties().size(), 1);
        EXPECT_EQ (loadMicProfile (3).gate, -61.5f);
    }
}

namespace
{
/** Lowers the largest file this process may write; writing past it fails with EFBIG
    instead of stopping the process. */
struct FileSizeLimit
{
    explicit FileSizeLimit (rlim_t bytes)
    {
        getrlimit (RLIMIT_FSIZE, &old);
        // Ignored before the limit drops, because the signal's default action ends the process.
        previous = std::signal (SIGXFSZ, SIG_IGN);
        rlimit lowered = old;
        // Only the soft limit is lowered. The hard limit stays, as a process without privileges
        // could not raise it again afterwards.
        lowered.rlim_cur = bytes;
        setrlimit (RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit goes back first, so the signal is still ignored for as long as writes can run
        // into it.
        setrlimit (RLIMIT_FSIZE, &old);
        std::signal (SIGXFSZ, previous);
    }
    rlimit old {};
    void (*previous) (int) = nullptr;
};
} // namespace

TEST_F (MicProfileSave, aRefusedWriteIsReportedAndLeavesTheOldFileWhole)
{
    ASSERT_TRUE (file.replaceWithText (otherSlots, false, false, nullptr));
    {
        // One slot's nine keys with their quotes and values already need more than 64 bytes, so
        // the write must break off part way. The limit holds for the whole process, hence the
        // narrow scope.
        FileSizeLimit limit (64);
        const auto result = saveMicProfile (3, measured());
        EXPECT_TRUE (result.failed());
        EXPECT_EQ (result.getErrorMessage(), "Couldn't save the mic profile.");
    }
    EXPECT_EQ (file.loadFileAsString(), otherSlots);
    EXPECT_EQ (file.getParentDirectory().getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1)
        << "the half-written temporary file is gone";

    // A folder standing where the file should be.
    clear();
    // Creates the parents too, so the profile's own path becomes a folder. The child inside shows
    // later that the failed save did not clear it.
    ASSERT_TRUE (file.getChildFile ("something").createDirectory());
    EXPECT_TRUE (saveMicProfile (3, measured()).failed());
    EXPECT_TRUE (file.getChildFile ("something").isDirectory());

    // A damaged file is not replaced by one that cannot be written.
    clear();
    // These 200 bytes are above the limit of 64 themselves, so copying them to a backup would fail
    // as well as writing the new profile. Either way the old text must still stand under its own
    // name.
    const auto damaged = juce::String::repeatedString ("x", 200);
    ASSERT_TRUE (file.replaceWithText (damaged));
    {
        FileSizeLimit limit (64);
        EXPECT_TRUE (saveMicProfile (3, measured()).failed());
    }
    EXPECT_EQ (file.loadFileAsString(), damaged);
}

TEST_F (MicProfileSave, anotherUnreadableFileNeverReplacesAnEarlierBackup)
{
    // Both texts count as unreadable: this one never closes its braces, and the next is valid JSON
    // but an array.
    const juce::String earlier = "{ \"3\": { \"gate\": -41, \"when\": \"the user's own\"";
    const juce::String later = "[ \"defaults written since\" ]";
    ASSERT_TRUE (file.replaceWithText (earlier, false, false, nullptr));
    ASSERT_TRUE (saveMicProfile (3, measured()).wasOk());
    ASSERT_EQ (backup.loadFileAsString(), earlier);

    ASSERT_TRUE (file.replaceWithText (later, false, false, nullptr));
    ASSERT_TRUE (saveMicProfile (3, measured()).wasOk());
    EXPECT_EQ (backup.loadFileAsString(), earlier) << "the earlier backup stays byte for byte";
    EXPECT_EQ (file.getSiblingFile ("mic-profiles.json(2).bak").loadFileAsString(), later)
        << "the newer bad file is kept under the next free name";
    EXPECT_EQ (loadMicProfile (3).gate, -61.5f);
}

// 1e999 reads as an infinity, which the slot's reader replaces by its built-in value;
// the JSON writer would write it back as null, which reads as 0.
TEST_F (MicProfileSave, savingOneSlotLeavesEveryOtherReadingAsBefore)
{
    ASSERT_TRUE (file.replaceWithText (R"({
        "0": { "gate": 1e999, "hp": -1e999, "input": 1e999, "f1": [1e999, 500, -1e999, 1e999, 1e999, 1e999, -1e999],
               "f2": [1, 2], "low": "not a list", "high": [0.5, 1e999, 0.25], "calibrated": 1e999, "when": 1e999,
               "note": [1e999, { "deep": -1e999 }] },
        "1": { "gate": 1e999, "hp": 1e999, "input": -1e999, "f1": [1e999], "calibrated": true, "when": "20240101T000000.000Z" },
        "2": { "gate": "-41", "hp": 70, "input": 4294967298, "f2": [1e999, 1e999, 1e999, 1e999, 1e999] },
        "3": { "gate": 1e999 },
        "-1": { "gate": 1e999, "input": -3e9 },
        "007": { "gate": 1e999 },
        "custom": [1e999, -1e999]
    })", false, false, nullptr));

    // Slot 4 has no entry and 7 appears only as 007. Both must read the same before and after the
    // save, like the slots that are present.
    const int others[] { 0, 1, 2, -1, 7, 4 };
    std::vector<MicProfile> before;
    for (auto slot : others)
        before.push_back (loadMicProfile (slot));
    // An input no int32 can hold reads as the slot's built-in input, as gate and hp do.
    EXPECT_EQ (before[0].input, 0);
    EXPECT_EQ (before[1].input, 1);
    // 4294967298 is 2^32 + 2, so cutting it to 32 bits would give 2. The built-in 1 shows that the
    // range is checked before the conversion.
    EXPECT_EQ (before[2].input, 1);
    EXPECT_EQ (before[3].input, 0);

    ASSERT_TRUE (saveMicProfile (3, measured()).wasOk());

    for (size_t i = 0; i < before.size(); ++i)
    {
        SCOPED_TRACE (others[i]);
        expectSameReading (before[i], loadMicProfile (others[i]));
    }
    expectSameReading (measured(), loadMicProfile (3));
    // This also covers values that are not part of any profile: note and custom hold infinities
    // too, and neither may come out as null.
    EXPECT_FALSE (file.loadFileAsString().contains ("null")) << file.loadFileAsString();
    EXPECT_FALSE (backup.exists()) << "a readable file needs no backup";
}

TEST (MicProfileWhen, isTheLocalTimeWithItsOffsetFromUtc)
{
    // POSIX zone strings carry their own offset, so no zone database is needed.
    struct Case { const char* zone; const char* when; };
    // POSIX counts offsets westward, so the signs turn round: CET-1 is one hour ahead of UTC and
    // gives +0100, EST5 is five behind and gives -0500. An offset of zero is written as Z, not
    // +0000.
    const Case cases[] {
        { "UTC0", "20240315T142530.250Z" },
        { "CET-1", "20240315T142530.250+0100" },
        { "EST5", "20240315T142530.250-0500" },
        { "IST-5:30", "20240315T142530.250+0530" },
        { "NST3:30", "20240315T142530.250-0330" },
    };
    const auto* saved = std::getenv ("TZ");
    // A copy, because setenv may invalidate the text getenv returned. After the loop saved is only
    // tested for null, never read.
    const juce::String before = saved != nullptr ? saved : "";
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.zone);
        // The zone must be set, and taken up by tzset, before local is built, since that turns the
        // local clock time into an instant using the current zone.
        setenv ("TZ", c.zone, 1);
        tzset();
        // 14:25:30.250 local time on 15 March 2024, whatever the zone.
        const juce::Time local (2024, 2, 15, 14, 25, 30, 250, true);
        EXPECT_EQ (micProfileWhen (local), c.when);
    }
    if (saved != nullptr)
        setenv ("TZ", before.toRawUTF8(), 1);
    else
        unsetenv ("TZ");
    // Makes the C library take up the restored zone, so later tests in this process see the one
    // they started with.
    tzset();
}
