/*
 * Drives StationAudio block by block with made-up buffers and checks its three decks, its one-shot
 * sound and its touch plate. A test stores a request in an atomic (a deck command, the sound's
 * state, a plate setting), and the next process call acts on it and changes the buffer in place.
 * The order is therefore always request, process, then read the buffer or the state. The small
 * helpers wrap that sequence, and the fixture supplies a prepared station for each test. Most
 * comparisons are exact, so a change that alters samples even slightly will show up.
 */
#include "sound/station/StationAudio.h"

#include "common/AllocationGuard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace murmel;

namespace
{
// Sample counts below follow from this rate: 20 s are 960000 samples, the 6 ms tape delay is 288
// and the 15 ms fade is 720.
constexpr double rate = 48000.0;

struct Mix
{
    explicit Mix (int n) : left ((size_t) n, 0.0f), right ((size_t) n, 0.0f) {}
    std::vector<float> left, right;
    float* ptrs[2] {};
    // Returns the member array ptrs, so the next call to at changes the pointers handed out
    // before. Use the result before calling it again.
    float* const* at (int start) { ptrs[0] = left.data() + start; ptrs[1] = right.data() + start; return ptrs; }
    // Left and right differ in level and pitch, so swapped or merged channels would not pass a
    // comparison.
    void fillTone (float phase = 0.0f)
    {
        for (size_t i = 0; i < left.size(); ++i)
        {
            left[i] = 0.5f * std::sin (0.013f * (float) i + phase);
            right[i] = 0.25f * std::sin (0.021f * (float) i + phase);
        }
    }
};

// The last chunk may be shorter: 10000 samples in chunks of 512 end with one of 272. The mix holds
// the station's output afterwards.
void runChunks (StationAudio& station, Mix& mix, int chunk)
{
    const int total = (int) mix.left.size();
    for (int s = 0; s < total; s += chunk)
        station.process (mix.at (s), std::min (chunk, total - s));
}

// Only leaves the command in the deck's single slot. A second send to the same deck before the
// next process call replaces the first.
void send (Deck& deck, DeckCommand command) { deck.command.store ((int32_t) command); }
DeckState stateOf (const Deck& deck) { return static_cast<DeckState> (deck.state.load()); }

class Station : public ::testing::Test
{
protected:
    void SetUp() override { station.prepare (rate); }

    // Records a tone on the given deck and returns what was fed in.
    Mix recordTone (int deck, int samples)
    {
        send (station.decks[(size_t) deck], DeckCommand::record);
        Mix tone (samples);
        tone.fillTone();
        // process works in place, so a copy is fed in and tone stays untouched as the reference.
        Mix feed = tone;
        runChunks (station, feed, 512);
        send (station.decks[(size_t) deck], DeckCommand::stop);
        // The stop needs one more block to take effect. Without it the deck would still be
        // recording and copyOut would return its single silent sample.
        Mix idle (64);
        station.process (idle.at (0), 64);
        return tone;
    }

    StationAudio station;
};
} // namespace

TEST_F (Station, SizesFollowTheSampleRate)
{
    struct Case { double rate; int echo, tape, sound; };
    // The tape holds 20 s and the sound 10 s. The echo size is the power of two above half a
    // second: 24000 samples need 32768, and 48000 need 65536.
    for (auto c : { Case { 48000.0, 32768, 960000, 480000 }, Case { 44100.0, 32768, 882000, 441000 },
                    Case { 96000.0, 65536, 1920000, 960000 } })
    {
        StationAudio s;
        s.prepare (c.rate);
        EXPECT_EQ (s.echoSize, c.echo);
        EXPECT_EQ (s.decks[2].tape.getNumSamples(), c.tape);
        EXPECT_EQ (s.sound.getNumSamples(), c.sound);
        EXPECT_EQ (s.decks[1].index, 1);
    }
}

TEST_F (Station, DeckNames)
{
    EXPECT_STREQ (deckNames()[0], "Silver");
    EXPECT_STREQ (deckNames()[1], "Angled");
    EXPECT_STREQ (deckNames()[2], "Flat");
}

TEST_F (Station, RecordingStopsByItselfAtTwentySeconds)
{
    auto& deck = station.decks[0];
    send (deck, DeckCommand::record);
    Mix chunk (512);
    // The tape is full after 1875 blocks, as 1875 * 512 = 960000, so the last five blocks here
    // find no room.
    for (int i = 0; i < 1880; ++i) // 962560 samples: a little over 20 s
        station.process (chunk.at (0), 512);
    EXPECT_EQ (stateOf (deck), DeckState::idle);
    EXPECT_EQ (deck.length.load(), 960000);
    // More time passes without the deck picking up anything further.
    for (int i = 0; i < 10; ++i)
        station.process (chunk.at (0), 512);
    EXPECT_EQ (deck.length.load(), 960000);
}

TEST_F (Station, SilverCopyIsBitIdentical)
{
    const auto tone = recordTone (0, 10000);
    const auto take = station.decks[0].copyOut();
    ASSERT_EQ (take.getNumSamples(), 10000);
    for (int i = 0; i < 10000; ++i)
    {
        // No tolerance: deck 0 hands back the very samples it was fed.
        ASSERT_EQ (take.getSample (0, i), tone.left[(size_t) i]) << i;
        ASSERT_EQ (take.getSample (1, i), tone.right[(size_t) i]) << i;
    }
}

// The coloured decks come out through the tape delay: the first 6 ms are the
// fresh tape memory (silence plus hiss), then the take follows 288 samples late.
TEST_F (Station, ColouredCopiesAreShiftedByTheTapeDelay)
{
    for (int d : { 1, 2 })
    {
        const auto tone = recordTone (d, 20000);
        const auto take = station.decks[(size_t) d].copyOut();
        ASSERT_EQ (take.getNumSamples(), 20000) << d;
        // 250 stays below the 288 samples of delay, so nothing of the tone may be heard yet.
        EXPECT_LT (take.getMagnitude (0, 0, 250), 0.02f) << d;
        EXPECT_GT (take.getMagnitude (0, 1000, 19000), 0.2f) << d;

        // Find the lag at which the copy best follows the take.
        int bestLag = 0;
        double best = -1.0;
        // The sum of products is largest where copy and take line up. The left tone repeats about
        // every 483 samples, so its neighbouring peaks, near -195 and 771, fall outside the range
        // searched. The highest index read, 17999 + 599, stays inside the 20000 samples.
        for (int lag = 0; lag < 600; ++lag)
        {
            double sum = 0.0;
            for (int i = 2000; i < 18000; ++i)
                sum += take.getSample (0, i + lag) * tone.left[(size_t) i];
            if (sum > best) { best = sum; bestLag = lag; }
        }
        EXPECT_NEAR (bestLag, 288, 110) << d; // wow swings the delay around 6 ms
        // Copying out twice gives the same colouring: a fresh tape each time.
        const auto again = station.decks[(size_t) d].copyOut();
        // Exact equality means that hiss and wow must repeat from one copy to the next, too.
        EXPECT_EQ (again.getSample (0, 5000), take.getSample (0, 5000));
    }
}

TEST_F (Station, CopyOutIsSilentWhileBusyOrPending)
{
    recordTone (0, 4000);
    auto& deck = station.decks[0];
    struct Case { DeckState state; DeckCommand pending; int samples; };
    const Case cases[] { { DeckState::idle, DeckCommand::none, 4000 },
                         { DeckState::recording, DeckCommand::none, 1 },
                         { DeckState::playing, DeckCommand::none, 1 },
                         { DeckState::idle, DeckCommand::record, 1 },
                         { DeckState::idle, DeckCommand::play, 1 } };
    for (auto c : cases)
    {
        // State and command are stored directly and no block runs, so this tests copyOut's own
        // check of both. Either one alone is enough to refuse the take.
        deck.state.store ((int32_t) c.state);
        deck.command.store ((int32_t) c.pending);
        const auto take = deck.copyOut();
        EXPECT_EQ (take.getNumSamples(), c.samples);
        if (c.samples == 1)
        {
            EXPECT_EQ (take.getSample (0, 0), 0.0f);
        }
    }
    deck.state.store (0);
    deck.command.store (0);
    EXPECT_EQ (station.decks[1].copyOut().getNumSamples(), 1); // no take at all
}

TEST_F (Station, PlayOnEmptyTakeEndsAtOnce)
{
    auto& deck = station.decks[1];
    send (deck, DeckCommand::play);
    Mix chunk (64);
    station.process (chunk.at (0), 64);
    EXPECT_EQ (stateOf (deck), DeckState::idle);
    EXPECT_EQ (chunk.left, std::vector<float> (64, 0.0f));
}

TEST_F (Station, SilverPlaysTheTakeOnceIntoTheMix)
{
    const auto tone = recordTone (0, 3000);
    send (station.decks[0], DeckCommand::play);
    Mix out (4000);
    // The mix starts silent, so what comes out is the deck alone and can be compared exactly.
    runChunks (station, out, 300);
    for (int i = 0; i < 3000; ++i)
        ASSERT_EQ (out.left[(size_t) i], tone.left[(size_t) i]) << i;
    EXPECT_EQ (out.left[3500], 0.0f);
    EXPECT_EQ (stateOf (station.decks[0]), DeckState::idle);
    // The position stays at the end of the take after playback and is not rewound.
    EXPECT_EQ (station.decks[0].playPosition.load(), 3000);
}

TEST_F (Station, RecordingDeckCapturesAnotherDecksPlayback)
{
    const auto tone = recordTone (0, 5000);
    for (int recorder : { 1, 2 })
    {
        // Both commands land in the same chunk: deck 0 starts playing in the
        // second pass before the recorder runs, so even that chunk is captured.
        send (station.decks[0], DeckCommand::play);
        send (station.decks[(size_t) recorder], DeckCommand::record);
        Mix out (5000);
        runChunks (station, out, 256);
        auto& rec = station.decks[(size_t) recorder];
        ASSERT_EQ (rec.length.load(), 5000);
        // The tape is read directly because copyOut on decks 1 and 2 would add their colouring.
        for (int i = 0; i < 5000; ++i)
            ASSERT_EQ (rec.tape.getSample (0, i), tone.left[(size_t) i]) << recorder << " at " << i;
        // Deck 0 went idle at the end of its take, but the recorder runs on until told to stop.
        // Left alone, deck 1 would still be recording during deck 2's turn.
        send (rec, DeckCommand::stop);
        Mix idle (64);
        station.process (idle.at (0), 64);
    }
}

// A deck told to record while it plays switches in its first-pass call and
// records the mix without its own playback.
TEST_F (Station, RecordOverPlayingDeckRecordsTheMixOnly)
{
    recordTone (0, 5000);
    auto& deck = station.decks[0];
    send (deck, DeckCommand::play);
    Mix first (256);
    station.process (first.at (0), 256);
    ASSERT_EQ (stateOf (deck), DeckState::playing);

    send (deck, DeckCommand::record);
    Mix mix (256);
    // A constant that is exact in a float. Had the old take played on, index 100 would also carry
    // its sample 356, 0.5 * sin(0.013 * 356), about -0.5.
    mix.left.assign (256, 0.125f);
    station.process (mix.at (0), 256);
    EXPECT_EQ (stateOf (deck), DeckState::recording);
    // The new recording starts from zero: 256 samples replace the old take's 5000.
    EXPECT_EQ (deck.length.load(), 256);
    EXPECT_EQ (deck.tape.getSample (0, 255), 0.125f);
    EXPECT_EQ (mix.left[100], 0.125f); // nothing of the old take was added
}

TEST_F (Station, OneShotSoundPlaysOnceAndHandsBack)
{
    for (int i = 0; i < 100; ++i)
        station.sound.setSample (0, i, 0.5f);
    station.soundLength.store (100);
    station.soundPosition.store (0);
    // The state is stored last because playing hands the buffer, length and position over to
    // process. They should be complete by then.
    station.soundState.store ((int32_t) SoundState::playing);

    Mix first (64), second (64);
    station.process (first.at (0), 64);
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::playing);
    station.process (second.at (0), 64);
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::idle);
    EXPECT_EQ (first.left[63], 0.5f);
    // Of the 100 samples, 64 go into the first block and 36 into the second, so index 35 is the
    // last one to sound.
    EXPECT_EQ (second.left[35], 0.5f);
    EXPECT_EQ (second.left[36], 0.0f);
}

TEST_F (Station, OneShotLengthBeyondBufferIsClamped)
{
    const int size = station.sound.getNumSamples();
    station.sound.clear();
    station.sound.setSample (0, size - 1, 0.25f);
    station.soundLength.store (size + 100000);
    // Starting 10 samples before the end puts the buffer's last sample at index 9. The stored
    // length claims 100000 more, which must not be read.
    station.soundPosition.store (size - 10);
    station.soundState.store ((int32_t) SoundState::playing);
    Mix out (64);
    station.process (out.at (0), 64);
    EXPECT_EQ (out.left[9], 0.25f);
    EXPECT_EQ (out.left[10], 0.0f);
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::idle);
}

TEST_F (Station, OneShotPositionBeforeTheBufferStartsAtItsBeginning)
{
    station.sound.clear();
    for (int i = 0; i < 100; ++i)
        station.sound.setSample (0, i, 0.5f);
    station.soundLength.store (100);
    // A negative position is raised to 0. It is not a delay: the sound starts at once instead of
    // after 1000 silent samples.
    station.soundPosition.store (-1000);
    station.soundState.store ((int32_t) SoundState::playing);
    Mix out (128);
    station.process (out.at (0), 128);
    EXPECT_EQ (out.left[0], 0.5f);
    EXPECT_EQ (out.left[99], 0.5f);
    EXPECT_EQ (out.left[100], 0.0f);
    EXPECT_EQ (out.right, std::vector<float> (128, 0.0f));
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::idle);
}

TEST_F (Station, StopRequestHandsTheSoundBack)
{
    station.sound.setSample (0, 0, 1.0f);
    station.soundLength.store (1000);
    station.soundPosition.store (0);
    // The request wins over the 1000 samples still to play: the block returns the state to idle
    // and adds nothing, not even the 1.0 at the start.
    station.soundState.store ((int32_t) SoundState::stopRequested);
    Mix out (64);
    station.process (out.at (0), 64);
    EXPECT_EQ (station.soundState.load(), (int32_t) SoundState::idle);
    EXPECT_EQ (out.left[0], 0.0f);
}

// Settings beyond the plate's limits must sound exactly like the limits.
TEST_F (Station, PlateClampsItsSettings)
{
    // value is a pointer to a member, so one table can name which of the plate's atomics a row
    // sets.
    struct Case { std::atomic<float> StationAudio::*value; float outside, limit; };
    const Case cases[] { { &StationAudio::platePulseRate, 0.5f, 1.0f },
                         { &StationAudio::platePulseRate, 20.0f, 12.0f },
                         { &StationAudio::plateFeedback, 0.95f, 0.84f },
                         { &StationAudio::plateFeedback, -1.0f, 0.0f },
                         { &StationAudio::plateFilterHz, 50.0f, 200.0f },
                         { &StationAudio::plateFilterHz, 20000.0f, 18000.0f } };
    for (auto c : cases)
    {
        // Each render uses a new station, so no echo or fade is left over from the one before. The
        // 30000 samples outlast the longest echo, 24000, so its return is part of the comparison.
        auto render = [&] (float v)
        {
            StationAudio s;
            s.prepare (rate);
            s.plateActive.store (1.0f);
            s.plateStatic.store (0.5f);
            (s.*(c.value)).store (v);
            Mix mix (30000);
            mix.fillTone();
            runChunks (s, mix, 512);
            return mix.left;
        };
        EXPECT_EQ (render (c.outside), render (c.limit)) << c.outside;
    }
}

// The echo returns half a pulse period after the sound.
TEST_F (Station, PlateEchoDelayFollowsThePulseRate)
{
    struct Case { float rate; int delay; };
    // The delay is 48000 / (2 * rate): 3 pulses a second give 8000 samples. The rates 0.5 and 20
    // are clamped first, so they give the delays of 1 and 12.
    for (auto c : { Case { 1.0f, 24000 }, Case { 0.5f, 24000 }, Case { 12.0f, 2000 }, Case { 20.0f, 2000 },
                    Case { 3.0f, 8000 } })
    {
        StationAudio s;
        s.prepare (rate);
        s.plateActive.store (1.0f);
        // With no feedback the click returns only once, and the filter at its upper limit dulls
        // that echo as little as possible.
        s.plateFeedback.store (0.0f);
        s.plateFilterHz.store (18000.0f);
        s.platePulseRate.store (c.rate);
        Mix mix (30000);
        const int click = 1000; // after the 15 ms fade-in
        mix.left[click] = 1.0f;
        runChunks (s, mix, 512);
        int peakAt = 0;
        // Starts 100 samples after the click so that the search cannot find the click itself. The
        // shortest echo, 2000, is still well ahead.
        for (int i = click + 100; i < 30000; ++i)
            if (std::abs (mix.left[(size_t) i]) > std::abs (mix.left[(size_t) peakAt]))
                peakAt = i;
        EXPECT_EQ (peakAt - click, c.delay) << c.rate;
    }
}

TEST_F (Station, PlateFadesToPassthroughAfterRelease)
{
    station.plateActive.store (1.0f);
    Mix warm (4800);
    warm.fillTone();
    runChunks (station, warm, 64);
    EXPECT_EQ (station.fade, 1.0f);

    station.plateActive.store (0.0f);
    Mix release (768); // 16 ms in 64-sample chunks: the fade needs 15 ms
    release.fillTone();
    runChunks (station, release, 64);
    EXPECT_EQ (station.fade, 0.0f);

    Mix after (64);
    after.fillTone (1.0f);
    // Kept before process overwrites the buffer. The exact match afterwards shows that no tail of
    // the echo leaks through once the fade is at 0.
    const auto dry = after.left;
    station.process (after.at (0), 64);
    EXPECT_EQ (after.left, dry);
}

TEST_F (Station, PlateBeforePrepareIsSkipped)
{
    // The fixture's own station has been through SetUp, so the case needs one on which prepare was
    // never called.
    StationAudio fresh;
    fresh.plateActive.store (1.0f);
    Mix mix (256);
    mix.fillTone();
    const auto dry = mix.left;
    fresh.process (mix.at (0), 256);
    EXPECT_EQ (mix.left, dry);
}

TEST_F (Station, BlockAllocatesNothing)
{
    recordTone (1, 5000);
    station.plateActive.store (1.0f);
    send (station.decks[1], DeckCommand::play);
    send (station.decks[2], DeckCommand::record);
    station.soundLength.store (3000);
    station.soundState.store ((int32_t) SoundState::playing);
    Mix mix (8192);
    mix.fillTone();
    // The guard comes last because building the mix and recording the take may allocate. In the
    // 8192 samples that follow, deck 1's take of 5000 also runs out, so the end of playback is
    // covered as well as its start.
    murmel::test::AllocationGuard guard;
    runChunks (station, mix, 512);
    EXPECT_EQ (guard.allocations(), 0u);
    EXPECT_EQ (guard.frees(), 0u);
}

// A device change at the same rate must not lose a take; a new rate resizes the tape.
TEST_F (Station, PrepareKeepsTakesWhileTheRateStays)
{
    const auto tone = recordTone (0, 3000);
    station.prepare (rate);
    EXPECT_EQ (station.decks[0].length.load(), 3000);
    // The last sample of the right channel shows that the tape's contents survived, not just the
    // length.
    EXPECT_EQ (station.decks[0].copyOut().getSample (1, 2999), tone.right[2999]);

    station.prepare (44100.0);
    EXPECT_EQ (station.decks[0].length.load(), 0);
    EXPECT_EQ (station.decks[0].copyOut().getNumSamples(), 1);
}
