/*
 * Drives a whole standalone processor with blocks of audio and follows a take from start to saved
 * file. While a take runs, the processor queues timed events in takeFifo; drainRecording and
 * stopTake move them into the test's own take vector, which saveTake then cleans and writes. The
 * order is startTake, audio, stopTake, saveTake. The first two tests look at the queue, the clock
 * and the settings, and the last two send sound in and read the saved notes back with midicsv.
 */
#include "MidiCsv.h"
#include "common/ProcessorFixture.h"
#include "common/TestVoice.h"
#include "params/ParameterIds.h"
#include "processor/take/TakeFile.h"
#include "processor/take/TakeRecorder.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
using namespace murmel;
using namespace murmel::test;

class TakeRecorder : public ::testing::Test
{
protected:
    void SetUp() override { processor->prepareToPlay (48000.0, 256); }

    void runSilence (int samples)
    {
        juce::AudioBuffer<float> buffer (2, samples);
        buffer.clear();
        auto midi = reservedMidiBuffer();
        processor->processBlock (buffer, midi);
    }

    std::unique_ptr<Processor> processor = makeStandaloneProcessor();
    std::vector<RecEvent> take;
};

TEST_F (TakeRecorder, aNewTakeStartsEmptyOnAFreshClock)
{
    setParameter (*processor, ids::ccEnv, 0.0f); // silence would send its envelope value once
    // Set directly, as startTake would empty the queue, and the test needs an event left waiting
    // from before the take.
    processor->takeRecording = true;
    ASSERT_TRUE (pushUiMidi (*processor, 0x90, 60, 100));
    runSilence (256);
    ASSERT_EQ (processor->takeFifo.getNumReady(), 1);
    // An event from an earlier take, which startTake has to clear along with the queue.
    take = { { 9.0, 0x90, 1, 1 } };

    startTake (*processor, take);
    EXPECT_TRUE (take.empty());
    EXPECT_EQ (processor->takeFifo.getNumReady(), 0) << "what waited from before is discarded";
    EXPECT_EQ (processor->takeClock.load(), 0);
    EXPECT_TRUE (processor->takeRecording.load());

    // This block moves the clock on by 256 samples, so the note-off handled in the next one is
    // stamped 256 / 48000 s, about 5.33 ms.
    runSilence (256);
    ASSERT_TRUE (pushUiMidi (*processor, 0x80, 60, 0));
    runSilence (256);
    stopTake (*processor, take);
    EXPECT_FALSE (processor->takeRecording.load());
    ASSERT_EQ (take.size(), 1u) << "stopping drains what was still queued";
    EXPECT_DOUBLE_EQ (take[0].time, 256.0 / 48000.0);
    EXPECT_EQ (take[0].status, 0x80);

    ASSERT_TRUE (pushUiMidi (*processor, 0x90, 62, 100));
    runSilence (256);
    EXPECT_EQ (processor->takeFifo.getNumReady(), 0) << "nothing is recorded after STOP";
}

TEST_F (TakeRecorder, savesWithTheProcessorsSettings)
{
    struct Case
    {
        float takeQuant, response, ghost;
        double hostBpm;
        int division;
        double latency, bpm;
    };
    const auto nan = std::numeric_limits<double>::quiet_NaN();
    // A tempo of 2000 is cut to 999, but 19.9 and NaN fall back to 120 and not to the nearest
    // limit. Response 0 gives a latency of 512 / 24000 s and response 1 half of that.
    for (auto c : { Case { 0, 0, 35, 120.0, 0, 512.0 / 24000.0, 120.0 },
                    Case { 1, 1, 80, 87.5, 8, 256.0 / 24000.0, 87.5 },
                    Case { 2, 0, 10, 2000.0, 16, 512.0 / 24000.0, 999.0 },
                    Case { 3, 1, 150, 19.9, 32, 256.0 / 24000.0, 120.0 },
                    Case { 2, 0, 35, nan, 16, 512.0 / 24000.0, 120.0 } })
    {
        setParameter (*processor, ids::takeQuant, c.takeQuant);
        setParameter (*processor, ids::response, c.response);
        setParameter (*processor, ids::ghost, c.ghost);
        processor->hostBpm = c.hostBpm;

        auto settings = takeSettings (*processor);
        EXPECT_EQ (settings.division, c.division) << c.takeQuant;
        EXPECT_DOUBLE_EQ (settings.latency, c.latency) << c.response;
        EXPECT_DOUBLE_EQ (settings.ghostMs, c.ghost);
        EXPECT_DOUBLE_EQ (settings.bpm, c.bpm) << c.hostBpm;
    }
}

TEST_F (TakeRecorder, aSungMelodyIsSavedNoteForNote)
{
    std::vector<SungNote> melody;
    for (auto note : { 57, 60, 64 })
        melody.push_back ({ hzOfNote (note, 432.0), 0.4, 0.2 });
    auto voice = renderTestVoice (melody);

    startTake (*processor, take);
    // The callback empties the queue into take while the audio runs, and stopTake fetches what is
    // left.
    runTake (*processor, voice.samples, 256, (int64_t) voice.samples.size(),
             [&] (int64_t) { processor->drainRecording (take); });
    stopTake (*processor, take);

    auto saved = saveTake (take, takeSettings (*processor), takeFolder(), juce::Time::getCurrentTime());
    ASSERT_TRUE (saved.file.existsAsFile()) << saved.status;
    EXPECT_TRUE (saved.status.startsWith ("Saved 3 notes (")) << saved.status;

    juce::StringArray ons, offs;
    for (auto& line : juce::StringArray::fromLines (midiCsv (saved.file)))
    {
        // The fields of a note are track, time, type, channel, note and velocity.
        // juce::StringArray gives an empty string past its end, so an empty line simply matches
        // nothing.
        auto fields = juce::StringArray::fromTokens (line, ",", "");
        fields.trim();
        // A note-on of velocity 0 ends a note, so it is listed with the note-offs.
        if (fields[2] == "Note_on_c" && fields[5].getIntValue() > 0)
            ons.add (fields[3] + " " + fields[4]);
        else if (fields[2] == "Note_off_c" || fields[2] == "Note_on_c")
            offs.add (fields[3] + " " + fields[4]);
    }
    EXPECT_EQ (ons, juce::StringArray ({ "0 57", "0 60", "0 64" }));
    EXPECT_EQ (offs, juce::StringArray ({ "0 57", "0 60", "0 64" }));
    saved.file.deleteFile();
}

TEST_F (TakeRecorder, aBeatboxTakeKeepsItsHits)
{
    // Five loud 100 Hz thumps with decaying noise on top, 300 ms apart.
    std::vector<float> voice ((size_t) (48000 * 1.8), 0.0f);
    juce::Random noise (3);
    for (int hit = 0; hit < 5; ++hit)
        for (int i = 0; i < 48000 * 6 / 100; ++i)
        {
            auto t = i / 48000.0;
            // Hits start at sample 4800 and then every 14400. The last begins at 62400 and is 2880
            // long, which leaves 21120 samples (0.44 s) of silence for its note to end in.
            voice[(size_t) (4800 + hit * 14400 + i)] = (float) (std::exp (-t / 0.02)
                * (0.5 * std::sin (2.0 * M_PI * 100.0 * t) + 0.2 * (noise.nextDouble() - 0.5)));
        }
    setParameter (*processor, ids::mode, 1.0f);

    startTake (*processor, take);
    // No callback drains the queue here, so it has to hold the events of the whole take until
    // stopTake.
    runTake (*processor, voice, 256, (int64_t) voice.size());
    stopTake (*processor, take);

    auto saved = saveTake (take, takeSettings (*processor), takeFolder(), juce::Time::getCurrentTime());
    EXPECT_EQ (saved.status, "Saved 5 notes (0 ghost notes removed). Drag it into your DAW.");
    int hits = 0;
    // midicsv counts channels from 0, so 9 is channel 10.
    for (auto& line : juce::StringArray::fromLines (midiCsv (saved.file)))
        hits += line.contains ("Note_on_c, 9, ") ? 1 : 0;
    EXPECT_EQ (hits, 5) << "every hit reaches the file on channel 10";
    saved.file.deleteFile();
}

} // namespace
