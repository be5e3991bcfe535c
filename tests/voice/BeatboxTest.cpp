/*
 * Feeds short synthetic sounds to a voice engine in mode 1 and checks the MIDI events that come
 * back: which drum, when, how loud, how often and how released. kick, bandNoise and whiteNoise
 * build one sound for each of the three drum classes, withSilenceAround sets it between silences,
 * and drumEvents picks the channel 10 events out of what the harness recorded. Each test builds
 * its own harness, so no level or sounding hit carries over.
 */
#include "VoiceHarness.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace
{
using namespace murmel::test;

constexpr double rate = 48000.0;

// decay is the time in which the level falls to 1/e, about 37 percent, not the 60 dB time of
// BeatSounds. A kick of 0.08 s with a decay of 0.03 s thus ends at 7 percent of its starting
// level.
std::vector<float> decayingBurst (double seconds, double decay, const std::function<double (double)>& tone)
{
    return makeSignal (rate, seconds, [=] (double t) { return tone (t) * std::exp (-t / decay); });
}

std::vector<float> kick (double seconds = 0.08, double decay = 0.03)
{
    return decayingBurst (seconds, decay, [] (double t) { return 0.5 * std::sin (2.0 * M_PI * 100.0 * t); });
}

std::vector<float> whiteNoise (double seconds = 0.06, double decay = 0.02)
{
    // The lambda is not mutable and std::function may copy it, so the generator sits behind a
    // pointer that the copies share. The fixed seed makes each call start the same noise again.
    auto rng = std::make_shared<std::mt19937> (11);
    return decayingBurst (seconds, decay, [rng] (double) { return std::uniform_real_distribution<double> (-0.3, 0.3) (*rng); });
}

std::vector<float> bandNoise()
{
    // Many equal sines with random phases: noise confined to 1..3 kHz.
    std::mt19937 rng (13);
    std::vector<double> phases;
    for (int i = 0; i <= 200; ++i)
        phases.push_back (std::uniform_real_distribution<double> (0.0, 2.0 * M_PI) (rng));

    return decayingBurst (0.06, 0.02, [phases] (double t)
    {
        double sum = 0.0;
        for (size_t i = 0; i < phases.size(); ++i)
            sum += std::sin (2.0 * M_PI * (1000.0 + 10.0 * (double) i) * t + phases[i]);
        // N equal sines of random phase have an RMS of about sqrt (N / 2), here sqrt (100.5) = 10,
        // so this gives 0.3 RMS before the decay.
        return 0.3 * sum / std::sqrt ((double) phases.size() / 2.0);
    });
}

// Puts the attack at 0.1 s, which the timing check counts on. The 0.2 s behind the burst leave
// time for the note-off, about 62 ms after the attack.
std::vector<float> withSilenceAround (const std::vector<float>& burst)
{
    auto signal = silence (rate, 0.1);
    append (signal, burst);
    append (signal, silence (rate, 0.2));
    return signal;
}

std::vector<TimedEvent> drumEvents (const VoiceHarness& h)
{
    std::vector<TimedEvent> result;
    for (const auto& e : h.events)
        if ((e.status & 0x0f) == 9)
            result.push_back (e);
    return result;
}

struct DrumCase
{
    std::string name;
    std::function<std::vector<float>()> burst;
    int expectedNote;
    int expectedClass;
};

std::ostream& operator<< (std::ostream& os, const DrumCase& c) { return os << c.name; }

class DrumSound : public ::testing::TestWithParam<DrumCase> {};

TEST_P (DrumSound, oneHitOnChannelTenLastingFiftyMilliseconds)
{
    const auto& c = GetParam();
    VoiceHarness h (rate, false, 1);
    h.engine->channelIndex = 3; // drum hits ignore the melody channel
    h.feed (withSilenceAround (c.burst()));

    const auto events = drumEvents (h);
    ASSERT_EQ (events.size(), 2u);
    EXPECT_EQ (events.size(), h.events.size());

    const auto& on = events[0];
    const auto& off = events[1];
    EXPECT_EQ (on.status, 0x99);
    EXPECT_EQ (on.data1, c.expectedNote);
    EXPECT_GE (on.data2, 1);
    // The hit is sent when the 12 ms feature window after the onset closes.
    EXPECT_NEAR ((double) on.position / rate, 0.1 + 0.012, 0.003);

    EXPECT_EQ (off.status, 0x89);
    EXPECT_EQ (off.data1, c.expectedNote);
    EXPECT_EQ (off.data2, 0);
    EXPECT_NEAR ((double) (off.position - on.position), 0.05 * rate, 1.0);

    EXPECT_EQ (h.engine->lastDrum.load(), c.expectedClass);
    EXPECT_EQ (h.engine->drumHits.load(), 1);
    EXPECT_FALSE (h.engine->isNoteBitSet (c.expectedNote));
}

// kick and whiteNoise have parameters with defaults, which a function pointer would lose, so
// lambdas call them; bandNoise takes none and fits as it is. The case names become test names, so
// they may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P (Sounds, DrumSound,
                          ::testing::Values (DrumCase { "kick", [] { return kick(); }, 36, 0 },
                                             DrumCase { "snare", bandNoise, 38, 1 },
                                             DrumCase { "hat", [] { return whiteNoise(); }, 42, 2 }),
                          [] (const auto& info) { return info.param.name; });

struct SpacingCase
{
    double gapSeconds;
    int expectedHits;
};

std::ostream& operator<< (std::ostream& os, const SpacingCase& c) { return os << c.gapSeconds << " s"; }

class HitSpacing : public ::testing::TestWithParam<SpacingCase> {};

// After a hit no new onset may start for 60 ms.
TEST_P (HitSpacing, hitsCloserThanTheRefractoryTimeMerge)
{
    const auto c = GetParam();
    VoiceHarness h (rate, false, 1);

    auto signal = silence (rate, 0.1);
    // Short clicks: a longer sound lifts the background level so far that an
    // equally loud hit soon after is no clear attack above it.
    append (signal, whiteNoise (c.gapSeconds, 0.003));
    // This attack follows the first by gapSeconds, the length of the click before it: 50 ms is
    // within the refractory time, 70 ms beyond it.
    append (signal, whiteNoise (0.08, 0.003));
    append (signal, silence (rate, 0.2));
    h.feed (signal);

    int noteOns = 0;
    for (const auto& e : drumEvents (h))
        noteOns += e.status == 0x99 ? 1 : 0;
    EXPECT_EQ (noteOns, c.expectedHits);
    EXPECT_EQ (h.engine->drumHits.load(), c.expectedHits);
}

INSTANTIATE_TEST_SUITE_P (Gaps, HitSpacing, ::testing::Values (SpacingCase { 0.05, 1 }, SpacingCase { 0.07, 2 }));

TEST (Beatbox, aSteadyLoudToneIsOneHitNotATrain)
{
    VoiceHarness h (rate, false, 1);
    auto signal = silence (rate, 0.1);
    // The tone lasts over sixteen times the 60 ms refractory time, whose end alone must not start
    // another hit.
    append (signal, sine (rate, 1.0, 100.0, 0.3));
    h.feed (signal);
    EXPECT_EQ (h.engine->drumHits.load(), 1);
}

TEST (Beatbox, hitsFollowTheLevelAndTheSensitivity)
{
    // A fresh engine for each call keeps earlier bursts out of the comparison. -1 stands for no
    // hit; the check that soft is above 0 rules it out for the reference value.
    auto velocityOf = [] (double gain, float sens)
    {
        VoiceHarness h (rate, false, 1);
        h.engine->sens = sens;
        auto burst = kick();
        for (auto& s : burst)
            s *= (float) gain;
        h.feed (withSilenceAround (burst));
        const auto events = drumEvents (h);
        return events.empty() ? -1 : (int) events[0].data2;
    };

    const int soft = velocityOf (0.05, 0.5), loud = velocityOf (1.0, 0.5);
    EXPECT_GT (soft, 0);
    EXPECT_GT (loud, soft);
    EXPECT_GT (velocityOf (0.05, 1.0), soft);
    EXPECT_LT (velocityOf (0.05, 0.0), soft);
}

TEST (Beatbox, aQuietHitBelowTheGateMakesNoNote)
{
    VoiceHarness h (rate, false, 1);
    auto burst = kick();
    for (auto& s : burst)
        s *= 0.004f; // about -48 dB at its peak, under the gate plus 6 dB
    h.feed (withSilenceAround (burst));
    EXPECT_TRUE (h.events.empty());
}

TEST (Beatbox, releasingEverythingEndsASoundingHit)
{
    VoiceHarness h (rate, false, 1);
    auto signal = silence (rate, 0.1);
    append (signal, kick (0.03)); // stops while the hit still sounds
    h.feed (signal);
    // The note-on comes about 12 ms after the attack and the note-off 50 ms later, but the signal
    // ends 30 ms after the attack, so only the note-on is out.
    ASSERT_EQ (drumEvents (h).size(), 1u);
    ASSERT_TRUE (h.engine->isNoteBitSet (36));

    murmel::EventList out;
    h.engine->releaseEverything (17, out);
    ASSERT_EQ (out.count, 1);
    EXPECT_EQ (out.events[0].sampleOffset, 17);
    EXPECT_EQ (out.events[0].status, 0x89);
    EXPECT_EQ (out.events[0].data1, 36);
    EXPECT_FALSE (h.engine->isNoteBitSet (36));

    // The forgotten hit is not switched off a second time.
    h.events.clear();
    // 100 ms is twice a hit's length, so a note-off still pending would show up here.
    h.feed (silence (rate, 0.1));
    EXPECT_TRUE (h.events.empty());
    out.clear();
    h.engine->releaseEverything (0, out);
    EXPECT_EQ (out.count, 0);
}

TEST (Beatbox, aHitLongerThanOneChunkKeepsItsPositions)
{
    // One long chunk and hop-sized chunks must give the same events.
    VoiceHarness small (rate, false, 1);
    const auto signal = withSilenceAround (kick());
    small.feed (signal);

    auto engine = std::make_unique<murmel::Engine>();
    engine->mode = 1;
    // These settings must match the harness's engine, or the events could differ for reasons other
    // than the chunk size.
    engine->ccEnv = small.engine->ccEnv;
    engine->calibLow = small.engine->calibLow;
    engine->calibHigh = small.engine->calibHigh;
    engine->prepare (rate);
    murmel::EventList out;
    engine->analyseChunk (signal.data(), (int) signal.size(), out);

    ASSERT_EQ (out.count, (int) small.events.size());
    // The whole signal was one chunk, so its offsets count from the signal's start, as the
    // harness's positions do.
    for (int i = 0; i < out.count; ++i)
        EXPECT_EQ (out.events[(size_t) i].sampleOffset, small.events[(size_t) i].position);
}

} // namespace
