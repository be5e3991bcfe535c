/*
 * Plays generated grooves to a voice engine in mode 1 and checks that each hit comes out as one
 * note of the right drum, and that room noise alone gives none. calibrate measures the three
 * sounds on an engine of its own and copies the means into the engine under test, which has to
 * happen before the groove is fed. renderBeat supplies both the samples and the list of attacks
 * that the recorded note-ons are matched against.
 */
#include "BeatPattern.h"

#include <gtest/gtest.h>

#include <ostream>

namespace
{
using namespace murmel::test;

struct PatternCase
{
    double bpm;
    double kickDecay;
    double hatLevelDb;
    double roomNoiseDb;
};

std::ostream& operator<< (std::ostream& os, const PatternCase& c)
{
    return os << c.bpm << " BPM, kick " << c.kickDecay * 1000.0 << " ms, hat " << c.hatLevelDb << " dB, room "
              << c.roomNoiseDb << " dB";
}

/** Measures the three sounds as the Taste Test does, four hits each. */
void calibrate (murmel::Engine& target, const BeatSounds& sounds)
{
    VoiceHarness h (sounds.sampleRate, false, 1);
    for (int drumClass = 0; drumClass < 3; ++drumClass)
    {
        // Steps 6, 7 and 8 measure classes 0, 1 and 2. Changing the step restarts the means, so
        // the count of 4 below belongs to one class alone.
        h.engine->calibStep = 6 + drumClass;
        h.feed (silence (sounds.sampleRate, 0.05));
        for (uint32_t k = 0; k < 4; ++k)
        {
            // Seeds 100 to 103 lie outside the 1 to 22 that renderBeat gives the groove's 22 hits,
            // so the noises measured are not the ones played later.
            auto hit = drumSound (drumClass, sounds, 100 + k);
            append (hit, silence (sounds.sampleRate, 0.3));
            h.feed (hit);
        }
        ASSERT_EQ (h.engine->calibCount.load(), 4) << "class " << drumClass;
        target.calibLow[(size_t) drumClass] = h.engine->calibMeanA.load();
        target.calibHigh[(size_t) drumClass] = h.engine->calibMeanB.load();
    }
}

class BeatPattern : public ::testing::TestWithParam<PatternCase> {};

// Two bars of a groove in sixteenths: a hat on the sixteenth right after a kick,
// a kick right after a hat, kicks two sixteenths apart, hats on neighbouring
// sixteenths, and snare tails still sounding under the next hat.
TEST_P (BeatPattern, everyHitIsFoundOnceInTimeAndOfItsKind)
{
    const auto c = GetParam();
    BeatSounds sounds;
    sounds.kickDecay = c.kickDecay;
    sounds.hatLevelDb = c.hatLevelDb;
    sounds.roomNoiseDb = c.roomNoiseDb;

    VoiceHarness h (sounds.sampleRate, false, 1);
    calibrate (*h.engine, sounds);
    const auto take = renderBeat ("KH.HS.HK.KH.S.HHKH.HS.HK.KH.S.HH", c.bpm, sounds);
    h.feed (take.samples);

    std::vector<TimedEvent> noteOns;
    for (const auto& e : h.events)
        if (e.status == 0x99)
            noteOns.push_back (e);

    // A note may come up to 960 samples after its attack but not before it. The shortest
    // sixteenth, 107 ms at 140 BPM, is far longer, so no note falls into the windows of two hits.
    const auto within = (int64_t) (0.02 * sounds.sampleRate);
    std::vector<bool> matched (noteOns.size(), false);
    for (const auto& hit : take.hits)
    {
        std::vector<int> notes;
        for (size_t i = 0; i < noteOns.size(); ++i)
            if (noteOns[i].position >= hit.start && noteOns[i].position <= hit.start + within)
            {
                notes.push_back (noteOns[i].data1);
                matched[i] = true;
            }
        EXPECT_EQ (notes, std::vector<int> { murmel::Engine::drumNotes[(size_t) hit.drumClass] })
            << "hit of class " << hit.drumClass << " at " << (double) hit.start / sounds.sampleRate << " s";
    }
    for (size_t i = 0; i < noteOns.size(); ++i)
        EXPECT_TRUE (matched[i]) << "extra note " << (int) noteOns[i].data1 << " at "
                                 << (double) noteOns[i].position / sounds.sampleRate << " s";
    EXPECT_EQ (h.engine->drumHits.load(), (int) take.hits.size());
}

std::vector<PatternCase> patternCases()
{
    struct Sounds { double kickDecay, hatLevelDb; };
    std::vector<PatternCase> cases;
    // 4 tempos, 2 rooms and 5 sounds give 40 cases. At 140 BPM a 150 ms kick still sounds when the
    // next sixteenth starts after 107 ms; at 70 BPM it has 214 ms.
    for (double bpm : { 70.0, 100.0, 120.0, 140.0 })
        for (double room : { -180.0, -60.0 })
            for (auto s : { Sounds { 0.06, -6.0 }, Sounds { 0.06, -12.0 }, Sounds { 0.1, -9.0 },
                            Sounds { 0.15, -6.0 }, Sounds { 0.15, -12.0 } })
                cases.push_back ({ bpm, s.kickDecay, s.hatLevelDb, room });
    return cases;
}

INSTANTIATE_TEST_SUITE_P (Grooves, BeatPattern, ::testing::ValuesIn (patternCases()));

class RoomNoise : public ::testing::TestWithParam<double> {};

TEST_P (RoomNoise, noiseUnderTheGateMakesNoHits)
{
    BeatSounds sounds;
    sounds.roomNoiseDb = GetParam(); // the gate is at -48 dB
    VoiceHarness h (sounds.sampleRate, false, 1);
    // Sixteen rests give 0.2 + 16 * 0.15 + 0.4 = 3 s of nothing but room noise.
    h.feed (renderBeat ("................", 100.0, sounds).samples);
    EXPECT_TRUE (h.events.empty());
    EXPECT_EQ (h.engine->drumHits.load(), 0);
}

INSTANTIATE_TEST_SUITE_P (Levels, RoomNoise, ::testing::Values (-60.0, -50.0));

} // namespace
