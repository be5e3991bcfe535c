/*
 * Runs the murmel-render program as a child process and checks its exit code, its printed text and
 * the WAV and MIDI files it writes. Tests put their input into the fixture's temporary folder and
 * pass the command line through run, which returns the exit code with standard output and standard
 * error merged. The events printed there are parsed back into positions and bytes, to be compared
 * between block sizes and counted against the MIDI file. The renderer is seen only from outside,
 * so it has to be built before these tests run.
 */
#include "common/HostileHeaders.h"
#include "common/TempFolder.h"
#include "common/TestVoice.h"
#include "sampler/TestFiles.h"

#include <gtest/gtest.h>
#include <juce_audio_formats/juce_audio_formats.h>

#include <cstring>
#include <limits>
#include <map>

namespace
{
// A missing program does not make the start fail: the shell itself starts, then exits with 127.
const juce::File renderer { juce::String (MURMEL_BINARY_DIR) + "/tools/murmel-render" };

struct RunResult
{
    // The renderer's own code, 128 plus the signal number after a crash, or -1 when the shell
    // could not be started.
    int exitCode;
    juce::String output;
};

RunResult run (const juce::StringArray& args)
{
    // The framework reports a child killed by a signal (a crash, a sanitizer's abort)
    // as exit code 0; through a shell it exits with 128 + the signal instead.
    juce::ChildProcess process;
    // The word after the script fills $0, and "$@" passes on the rest with each argument kept
    // whole, so a path with spaces arrives as one. The second command matters: a shell given a
    // single command may replace itself with it, and the signal would then reach the framework
    // directly.
    juce::StringArray command { "/bin/sh", "-c", "\"$@\"; exit $?", "sh", renderer.getFullPathName() };
    command.addArray (args);
    if (! process.start (command, juce::ChildProcess::wantStdOut | juce::ChildProcess::wantStdErr))
        return { -1, {} };
    // Reading goes on until the child closes its output and has to come before the wait. A child
    // that fills the pipe while nobody reads it would block and never finish.
    auto output = process.readAllProcessOutput();
    process.waitForProcessToFinish (60000);
    return { (int) process.getExitCode(), output };
}

// Writes a mono 24-bit tone of 220 Hz at a quarter of full scale. The phase comes from i / rate,
// so the pitch is the same at any rate, while the duration is numSamples / rate: 4800 samples last
// 0.1 s at 48000 Hz but 1.2 s at 4000 Hz. A failed write is recorded without ending the test,
// since a function that returns a value cannot use the ASSERT macros.
juce::File writeSine (const juce::File& dir, double rate, int numSamples, const char* name = "in.wav")
{
    auto file = dir.getChildFile (name);
    juce::AudioBuffer<float> audio (1, numSamples);
    for (int i = 0; i < numSamples; ++i)
        audio.setSample (0, i, 0.25f * std::sin (2.0f * juce::MathConstants<float>::pi * 220.0f * (float) i / (float) rate));
    EXPECT_TRUE (murmel::test::writeAudioFile (file, audio, rate, 24)) << file.getFullPathName();
    return file;
}

// Returns null when no registered format recognises the file, so callers check it before use. The
// caller owns the reader, which outlives the local format manager.
std::unique_ptr<juce::AudioFormatReader> open (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();
    return std::unique_ptr<juce::AudioFormatReader> (formats.createReaderFor (file));
}

class RenderTool : public ::testing::Test
{
protected:
    murmel::test::TempFolder folder;
    // Refers into folder, so it stays declared after it. The framework builds a new fixture for
    // each test, so files with the same name in two tests do not meet.
    const juce::File& dir = folder.dir;
};
} // namespace

TEST_F (RenderTool, rendersAFileThroughTheProcessorAndWritesItsOutputs)
{
    auto input = writeSine (dir, 44100.0, 44100);
    auto wav = dir.getChildFile ("out.wav");
    auto mid = dir.getChildFile ("out.mid");
    auto result = run ({ input.getFullPathName(), "--rate", "48000", "--block", "256", "--wav", wav.getFullPathName(),
                         "--mid", mid.getFullPathName(), "voice=100", "synthVol=-60" }); // the sung notes stay silent
    ASSERT_EQ (result.exitCode, 0) << result.output;

    auto reader = open (wav);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->sampleRate, 48000.0);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->bitsPerSample, 24u);
    // One second of input is 44100 frames, which become 44100 * 48000 / 44100 = 48000. Two frames
    // either way leave room for rounding in the resampling.
    EXPECT_NEAR ((double) reader->lengthInSamples, 48000.0, 2.0);

    // The voice goes straight through at 100 %, resampled to 48 kHz.
    juce::AudioBuffer<float> out (2, (int) reader->lengthInSamples);
    reader->read (&out, 0, out.getNumSamples(), 0, true, true);
    // Measures the peak from frame 1000 to 40999, so that neither the start nor the end of the
    // file counts. The input's peak was 0.25.
    EXPECT_NEAR (out.getMagnitude (0, 1000, 40000), 0.25f, 0.01f);

    juce::FileInputStream midiStream (mid);
    juce::MidiFile midiFile;
    EXPECT_TRUE (midiFile.readFrom (midiStream));
}

TEST_F (RenderTool, printsEventsAsPositionAndLowerCaseHexBytes)
{
    auto input = writeSine (dir, 48000.0, 4800);
    auto result = run ({ input.getFullPathName() });
    ASSERT_EQ (result.exitCode, 0) << result.output;
    // A line such as "1200 90 39 64" is a note on at position 1200, for key 57 (hex 39) with
    // velocity 100 (hex 64).
    for (auto& line : juce::StringArray::fromLines (result.output.trim()))
    {
        if (line.isEmpty())
            continue;
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        ASSERT_GE (tokens.size(), 2) << line;
        EXPECT_TRUE (tokens[0].containsOnly ("0123456789")) << line;
        // Two digits are required for each byte, so 5 has to be printed as 05, and an upper-case
        // 3C fails.
        for (int i = 1; i < tokens.size(); ++i)
            EXPECT_TRUE (tokens[i].length() == 2 && tokens[i].containsOnly ("0123456789abcdef")) << line;
    }
}

TEST_F (RenderTool, reportsBadInputOnStandardErrorWithAFailingExitCode)
{
    auto input = writeSine (dir, 48000.0, 480);
    auto notAudio = dir.getChildFile ("notes.txt");
    notAudio.replaceWithText ("not audio");
    // This file and the next lie on either side of the accepted range: 1500000 Hz is above 384000,
    // 4000 Hz is below 8000.
    auto farTooFast = writeSine (dir, 1500000.0, 4800, "fast.wav");
    auto slow = writeSine (dir, 4000.0, 4800, "slow.wav");

    // The message is a part of the text to look for, not the whole output.
    struct Case { juce::StringArray args; const char* message; };
    // 1e999 is written like an ordinary number but exceeds the largest double, about 1.8e308, so
    // it is refused along with the infinities.
    const Case cases[] {
        { { input.getFullPathName(), "nosuchparameter=3" }, "unknown parameter: nosuchparameter" },
        { { input.getFullPathName(), "dlyMix=nan" }, "dlyMix=nan: the value must be a finite number" },
        { { input.getFullPathName(), "gate=inf" }, "gate=inf: the value must be a finite number" },
        { { input.getFullPathName(), "a4=-inf" }, "a4=-inf: the value must be a finite number" },
        { { input.getFullPathName(), "glide=1e999" }, "glide=1e999: the value must be a finite number" },
        { { dir.getChildFile ("missing.wav").getFullPathName() }, "cannot read audio file" },
        { { notAudio.getFullPathName() }, "cannot read audio file" },
        { { input.getFullPathName(), "--block" }, "--block needs a value" },
        { {}, "usage" },
        // Without --rate the file's own rate is used, and it must be one the processor is built for.
        { { farTooFast.getFullPathName() }, "the file's sample rate is outside 8000 to 384000 Hz" },
        { { slow.getFullPathName() }, "the file's sample rate is outside 8000 to 384000 Hz" },
    };
    for (auto& c : cases)
    {
        auto result = run (c.args);
        EXPECT_NE (result.exitCode, 0) << c.message;
        // The text ties the failure to its cause. A crash would also give a non-zero code, but not
        // this message.
        EXPECT_TRUE (result.output.contains (c.message)) << result.output;
    }
}

TEST_F (RenderTool, aFileAtAnUnusualRateRendersOnceResampled)
{
    // The rate that is refused without --rate is accepted here, because the processor then runs at
    // 48000 Hz. The 15000 samples last 10 ms, or about 480 frames at that rate.
    auto input = writeSine (dir, 1500000.0, 15000, "fast.wav");
    auto result = run ({ input.getFullPathName(), "--rate", "48000" });
    EXPECT_EQ (result.exitCode, 0) << result.output;
}

namespace
{
struct PrintedEvent
{
    juce::int64 position;
    // Holds the status byte first. parseEvents drops lines without a byte, so bytes[0] exists in
    // the events it returns.
    std::vector<int> bytes;

    bool operator== (const PrintedEvent& o) const { return position == o.position && bytes == o.bytes; }
};

// Turns "24000 80 39 00" into position 24000 with the bytes 128, 57 and 0. Lines with fewer than
// two words are skipped, but the words themselves are not checked, so the output passed in should
// hold event lines only.
std::vector<PrintedEvent> parseEvents (const juce::String& output)
{
    std::vector<PrintedEvent> events;
    for (auto& line : juce::StringArray::fromLines (output.trim()))
    {
        auto tokens = juce::StringArray::fromTokens (line, " ", "");
        if (tokens.size() < 2)
            continue;
        PrintedEvent e { tokens[0].getLargeIntValue(), {} };
        for (int i = 1; i < tokens.size(); ++i)
            e.bytes.push_back (tokens[i].getHexValue32());
        events.push_back (e);
    }
    return events;
}

// The mask removes the channel, so 0x93 counts as a note on just as 0x90 does. A velocity of 0 is
// excluded because MIDI defines such a message as a note off.
bool isNoteOn (const std::vector<int>& b) { return b.size() == 3 && (b[0] & 0xf0) == 0x90 && b[2] > 0; }
// Accepts both ways MIDI has to end a note: status 0x80, or status 0x90 with velocity 0.
bool isNoteOff (const std::vector<int>& b)
{
    return b.size() == 3 && ((b[0] & 0xf0) == 0x80 || ((b[0] & 0xf0) == 0x90 && b[2] == 0));
}
} // namespace

// A file that stops while the voice still sounds must still end every note it
// started, in the printed events and in the MIDI file, whatever the block size;
// the audio keeps the file's length.
TEST_F (RenderTool, aFileEndingMidNoteEndsEveryNoteAfterItsLastSample)
{
    const int length = 24000; // half a second of a held 220 Hz tone, cut off
    auto input = writeSine (dir, 48000.0, length);
    std::vector<PrintedEvent> first;

    // Block 1 comes first because its events become the reference for the other two. 64 divides
    // the 24000 samples evenly into 375 blocks, while 4096 leaves a last block of 3520.
    for (int block : { 1, 64, 4096 })
    {
        SCOPED_TRACE (block);
        auto wav = dir.getChildFile ("out" + juce::String (block) + ".wav");
        auto mid = dir.getChildFile ("out" + juce::String (block) + ".mid");
        auto result = run ({ input.getFullPathName(), "--block", juce::String (block), "--wav", wav.getFullPathName(),
                             "--mid", mid.getFullPathName(), "chordOn=1", "resOn=1" });
        ASSERT_EQ (result.exitCode, 0) << result.output;

        const auto events = parseEvents (result.output);
        // Keeps the latest state of each note. Two starts of one note followed by a single end
        // would look finished here; the comparison of ons and offs in the MIDI file below catches
        // that.
        std::map<std::pair<int, int>, bool> sounding; // (channel, note)
        int noteOns = 0;
        juce::int64 lastNoteOff = 0;
        for (const auto& e : events)
        {
            // An event of one byte has no note number and gets 0, which is never used: both
            // branches below require three bytes.
            const auto key = std::make_pair (e.bytes[0] & 15, e.bytes.size() > 1 ? e.bytes[1] : 0);
            if (isNoteOn (e.bytes))
            {
                sounding[key] = true;
                ++noteOns;
            }
            else if (isNoteOff (e.bytes))
            {
                sounding[key] = false;
                lastNoteOff = e.position;
            }
        }
        EXPECT_GE (noteOns, 6) << "a chord and its resonance notes";
        for (const auto& [key, on] : sounding)
            EXPECT_FALSE (on) << "note " << key.second << " on channel " << key.first + 1 << " left hanging";
        // The input's last sample is 23999, so the last note has to end at 24000 or later, yet
        // less than one second after that, before 72000.
        EXPECT_GE (lastNoteOff, length);
        EXPECT_LT (lastNoteOff, length + 48000);

        if (first.empty())
            first = events;
        else
            EXPECT_TRUE (events == first) << "the events differ from those at block 1";

        auto reader = open (wav);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, length);

        juce::FileInputStream midiStream (mid);
        juce::MidiFile midiFile;
        ASSERT_TRUE (midiFile.readFrom (midiStream));
        // Fatal on purpose, because getTrack returns null for a track that does not exist and the
        // loop below dereferences it.
        ASSERT_EQ (midiFile.getNumTracks(), 1);
        int fileOns = 0, fileOffs = 0;
        for (const auto* held : *midiFile.getTrack (0))
        {
            // By default isNoteOn leaves out a velocity of 0 and isNoteOff counts it, the same
            // split as in the two helpers used on the printed events.
            fileOns += held->message.isNoteOn() ? 1 : 0;
            fileOffs += held->message.isNoteOff() ? 1 : 0;
        }
        EXPECT_EQ (fileOns, noteOns);
        EXPECT_EQ (fileOffs, fileOns);
    }
}

namespace
{
/** A 32-bit float WAV holding samples as they are, damaged ones included; an
    earlier file of the name is replaced, not appended to. */
juce::File writeFloatWav (const juce::File& file, const std::vector<float>& samples, double rate)
{
    juce::AudioBuffer<float> audio (1, (int) samples.size());
    audio.copyFrom (0, 0, samples.data(), (int) samples.size());
    EXPECT_TRUE (murmel::test::writeAudioFile (file, audio, rate, 32)) << file.getFullPathName();
    return file;
}

// Keeps the keys in printed order and leaves out position and velocity, so two runs compare equal
// even if a note starts slightly earlier or later.
std::vector<int> noteOnsOf (const juce::String& output)
{
    std::vector<int> notes;
    for (const auto& e : parseEvents (output))
        if (isNoteOn (e.bytes))
            notes.push_back (e.bytes[1]);
    return notes;
}
} // namespace

// A float file may hold a NaN or an infinity; the renderer hears it as silence, so
// the notes after it are still found.
TEST_F (RenderTool, aDamagedSampleInAFloatFileLeavesTheNotesAsTheyAre)
{
    std::vector<murmel::test::SungNote> melody;
    for (auto note : { 57, 60, 64 })
        melody.push_back ({ murmel::test::hzOfNote (note, 432.0), 0.4, 0.2 });
    auto phrase = murmel::test::renderTestVoice (melody).samples;

    auto clean = run ({ writeFloatWav (dir.getChildFile ("clean.wav"), phrase, 48000.0).getFullPathName() });
    ASSERT_EQ (clean.exitCode, 0) << clean.output;
    // Fixes the undamaged result first. Without this, two runs that found no notes at all would
    // compare equal in the loop below.
    ASSERT_EQ (noteOnsOf (clean.output), (std::vector<int> { 57, 60, 64 }));

    for (float value : { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity() })
    {
        SCOPED_TRACE (value);
        // A new copy each round, so that a file holds one damaged sample and the three values are
        // tested apart.
        auto damaged = phrase;
        damaged[14400] = value; // inside the first note
        auto result = run ({ writeFloatWav (dir.getChildFile ("damaged.wav"), damaged, 48000.0).getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        EXPECT_EQ (noteOnsOf (result.output), noteOnsOf (clean.output));
    }
}

namespace
{
/** Rewrites a 32-bit length field of a written file, as a damaged or forged header has it. */
void patchLength (const juce::File& file, const char* chunk, int offsetAfterChunkId, juce::uint32 value, bool bigEndian)
{
    // The offset counts from the first letter of the chunk id, not from its end, so 4 reaches the
    // size field right behind the id. A failed ASSERT in here leaves this helper but not the test
    // that called it.
    juce::MemoryBlock bytes;
    ASSERT_TRUE (file.loadFileAsData (bytes));
    auto* data = static_cast<juce::uint8*> (bytes.getData());
    int at = -1;
    // Stops at the first match, so the same four letters occurring later among the samples are
    // left alone. The bound keeps the comparison within the file, and a file shorter than four
    // bytes finds nothing.
    for (int i = 0; i + 4 <= (int) bytes.getSize() && at < 0; ++i)
        if (std::memcmp (data + i, chunk, 4) == 0)
            at = i + offsetAfterChunkId;
    ASSERT_GE (at, 0) << chunk;
    // For the value 0x01020304 this writes 01 02 03 04 when bigEndian is set, as AIFF needs, and
    // 04 03 02 01 otherwise, as WAV needs.
    for (int k = 0; k < 4; ++k)
        data[at + k] = (juce::uint8) (value >> (bigEndian ? 8 * (3 - k) : 8 * k));
    // The size of the file does not change, so the header now disagrees with what follows it.
    ASSERT_TRUE (file.replaceWithData (bytes.getData(), bytes.getSize()));
}
} // namespace

// A header can declare far more audio than its file holds (a cut download, a forged
// file): half an hour declared in half a second of file renders half a second, and
// the renderer says so.
TEST_F (RenderTool, readsOnlyTheFramesTheFileHoldsWhateverItsHeaderDeclares)
{
    const int held = 24000;
    const juce::uint32 halfAnHour = 48000 * 60 * 30;

    // The counterpart to the patched files: an honest header must give no warning.
    auto honest = writeSine (dir, 48000.0, held, "honest.wav");
    auto honestRun = run ({ honest.getFullPathName() });
    ASSERT_EQ (honestRun.exitCode, 0) << honestRun.output;
    EXPECT_FALSE (honestRun.output.contains ("warning")) << honestRun.output;

    auto wav = writeSine (dir, 48000.0, held, "claims.wav"); // 24-bit mono: 3 bytes a frame
    // Declares 86400000 * 3 = 259200000 bytes, which still fits the 32-bit field.
    patchLength (wav, "data", 4, halfAnHour * 3, false);

    auto aiff = dir.getChildFile ("claims.aiff");
    {
        juce::AudioBuffer<float> audio (2, held);
        for (int i = 0; i < held; ++i)
            for (int ch = 0; ch < 2; ++ch)
                audio.setSample (ch, i, 0.25f * std::sin (0.03f * (float) i));
        ASSERT_TRUE (murmel::test::writeAudioFile (aiff, audio, 48000.0, 16));
    }
    // The offset of 10 skips the id (4 bytes), the chunk size (4) and the channel count (2).
    patchLength (aiff, "COMM", 10, halfAnHour, true); // the frame count after the channel count
    // Two channels of 16 bits make 4 bytes a frame. The 8 added bytes are the offset and block
    // size fields that stand before the samples in this chunk.
    patchLength (aiff, "SSND", 4, halfAnHour * 4 + 8, true);

    for (const auto& input : { wav, aiff })
    {
        SCOPED_TRACE (input.getFileName());
        // Makes sure the patch took effect: a reader that still saw 24000 frames would mean the
        // test checks nothing.
        ASSERT_EQ (open (input)->lengthInSamples, (juce::int64) halfAnHour) << "the header declares half an hour";

        auto out = dir.getChildFile ("out.wav");
        auto result = run ({ input.getFullPathName(), "--wav", out.getFullPathName() });
        ASSERT_EQ (result.exitCode, 0) << result.output;
        // At 48000 Hz, 86400000 frames are 1800 s and 24000 frames are 0.5 s.
        EXPECT_TRUE (result.output.contains ("warning: the header of " + input.getFullPathName() + " declares 86400000 frames (1800.0 s)"
                                             " but the file holds 24000 frames (0.5 s)")) << result.output;
        auto reader = open (out);
        ASSERT_NE (reader, nullptr);
        EXPECT_EQ (reader->lengthInSamples, held);
    }
}

// A header whose channel count, bit depth or block size makes no sense is a file the
// renderer cannot read, said plainly with a failing exit code; three channels render
// (the voice is their average).
TEST_F (RenderTool, aHostileHeaderIsRefusedWithAClearError)
{
    for (const auto& c : murmel::test::hostileHeaders)
    {
        SCOPED_TRACE (c.name);
        const auto input = murmel::test::writeHostile (dir, c);
        const auto result = run ({ input.getFullPathName() });
        if (c.refused)
        {
            // Exactly 1, not just any failure: a crash through abort would arrive as 134, which is
            // 128 + 6.
            EXPECT_EQ (result.exitCode, 1) << result.output;
            // The message has to come first, so anything printed ahead of it fails the test too.
            EXPECT_TRUE (result.output.startsWith ("murmel-render: cannot read audio file: " + input.getFullPathName()))
                << result.output;
        }
        else
        {
            EXPECT_EQ (result.exitCode, 0) << result.output;
        }
    }
}
