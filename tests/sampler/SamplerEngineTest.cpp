/*
 * Drives the sampler without a processor: zones with audio made in memory are installed in a rig,
 * notes and controllers are sent, and rendered samples are compared with values worked out by
 * hand. Rendering appends to the rig's left and right, so an index counts from the first render,
 * not the latest. Constant audio shows gains, sines show pitch, and pure side signals show the
 * interpolated frames untouched by the low-pass. A few LFO tests skip the rig and read the LFO
 * buffer straight from a prepared sampler.
 */
#include "SamplerRig.h"

#include "sound/sampler/LfoShape.h"

#include <gtest/gtest.h>

using namespace murmel;
using namespace murmel::test;

namespace
{
// Leaves the root at its default of 60, so note 60 plays one frame per sample when the recording
// and the output share a rate. The mode stays sustain unless a test changes it.
SampleZone zoneFor (int lowKey, int highKey, int lowVel = 1, int highVel = 127)
{
    SampleZone z;
    z.file = "/fixture.wav";
    z.lowKey = lowKey;
    z.highKey = highKey;
    z.lowVel = lowVel;
    z.highVel = highVel;
    return z;
}

/** Frequency from the upward zero crossings between samples from and to. */
double measuredHz (const std::vector<float>& x, size_t from, size_t to, double rate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;
    for (size_t i = from + 1; i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Places the crossing between the two samples by a straight line: from -0.25 to 0.75
            // it lies a quarter of the way, at i - 1 + 0.25. Whole sample positions would be too
            // coarse for the 0.02 Hz tolerance at the higher pitches.
            const auto t = (double) (i - 1) + x[i - 1] / (x[i - 1] - x[i]);
            if (first < 0.0)
                first = t;
            last = t;
            ++crossings;
        }
    }
    // n crossings enclose n - 1 cycles: 101 crossings spread over 9600 samples at 48 kHz give 100
    // x 48000 / 9600 = 500 Hz. Fewer than two give 0, which also avoids dividing by zero.
    return crossings > 1 ? (crossings - 1) * rate / (last - first) : 0.0;
}
} // namespace

TEST (SamplerEngine, panLawOnAConstantMonoSample)
{
    struct Case { float pan; double left, right; };
    for (const auto c : { Case { 0.0f, 0.49851, 0.49851 }, Case { -1.0f, 0.705, 0.0 }, Case { 1.0f, 0.0, 0.705 } })
    {
        SamplerRig rig;
        auto z = zoneFor (0, 127);
        z.pan = c.pan;
        rig.install ({ loadedZone (z, constantAudio (1, 48000, 0.5f)) });
        rig.noteOn (60, 1.0f);
        rig.render (2048);

        // After the low-pass has settled on the constant input.
        EXPECT_NEAR (rig.left[1000], c.left, 1e-5) << c.pan;
        EXPECT_NEAR (rig.right[1000], c.right, 1e-5) << c.pan;
        // Hard left must leave the right channel at exactly zero, not merely within the tolerance.
        if (c.right == 0.0)
        {
            EXPECT_EQ (rig.right[1000], 0.0f);
        }
    }
}

TEST (SamplerEngine, stereoSideIsKeptOutOfTheFilter)
{
    // Left 0.5, right -0.5: pure side, which must pass even a 30 Hz low-pass.
    auto audio = std::make_shared<juce::AudioBuffer<float>> (2, 48000);
    juce::FloatVectorOperations::fill (audio->getWritePointer (0), 0.5f, 48000);
    juce::FloatVectorOperations::fill (audio->getWritePointer (1), -0.5f, 48000);

    SamplerRig rig;
    // Below the 30 Hz floor, so the filter runs at its lowest. A side signal sent through it would
    // still be rising at sample 1000, about 21 ms in, and miss the tolerance.
    rig.sampler.cutoff = 20.0f;
    rig.install ({ loadedZone (zoneFor (0, 127), audio) });
    rig.noteOn (60, 1.0f);
    rig.render (2048);
    EXPECT_NEAR (rig.left[1000], 0.49851, 1e-5);
    EXPECT_NEAR (rig.right[1000], -0.49851, 1e-5);
}

// The expected pitch is recordedHz x 2^((note - root + tune / 100) / 12); both sample rates must
// cancel out. Note 67 over root 60 gives 441 x 2^(7/12) = 660.75, and an octave down with -50
// cents gives 2^(-12.5/12).
TEST (SamplerEngine, playsAtThePitchOfNoteRootTuneAndRates)
{
    struct Case { double recordedHz, sourceRate, outputRate; int root, note; float tune; double expectedHz; };
    const Case cases[] {
        { 441.0, 44100.0, 48000.0, 60, 67, 0.0f, 660.75 },
        { 441.0, 44100.0, 44100.0, 60, 48, 0.0f, 220.5 },
        { 441.0, 96000.0, 48000.0, 60, 60, 1200.0f, 882.0 },
        { 441.0, 48000.0, 96000.0, 72, 60, -50.0f, 441.0 * std::pow (2.0, -12.5 / 12.0) },
    };

    for (const auto& c : cases)
    {
        SamplerRig rig (c.outputRate);
        auto z = zoneFor (0, 127);
        z.root = c.root;
        z.tune = c.tune;
        // Two seconds of audio are just enough for the fastest case: tuned an octave up, one
        // second of output uses up two seconds of recording.
        rig.install ({ loadedZone (z, sineAudio (c.recordedHz, c.sourceRate, (int) (c.sourceRate * 2)), c.sourceRate) });
        rig.noteOn (c.note, 1.0f);
        const auto samples = (int) c.outputRate; // one second
        rig.render (samples);
        EXPECT_NEAR (measuredHz (rig.left, 100, (size_t) samples, c.outputRate), c.expectedHz, 0.02)
            << c.sourceRate << " -> " << c.outputRate << " note " << c.note;
    }
}

TEST (SamplerEngine, choosesTheFirstListedZoneThatFitsKeyAndVelocity)
{
    SamplerRig rig;
    std::vector<LoadedZone> zones {
        loadedZone (zoneFor (60, 72, 1, 63), constantAudio (1, 4800, 0.1f)),    // 0 soft upper
        loadedZone (zoneFor (60, 72, 64, 127), constantAudio (1, 4800, 0.2f)),  // 1 loud upper
        loadedZone (zoneFor (0, 127), constantAudio (1, 4800, 0.3f)),           // 2 everything else
        loadedZone (zoneFor (40, 50), nullptr),                                 // 3 no audio
        loadedZone (zoneFor (30, 35, 1, 1), constantAudio (1, 4800, 0.4f)),     // 4 low keys, velocity 1 only
    };
    // Leaves keys 0 to 35 without a general zone, so note 33 sounds only at velocity 1, through
    // zone 4, and note 10 finds nothing.
    zones[2].zone.lowKey = 36;
    auto releaseZone = zoneFor (0, 127);
    releaseZone.release = true;
    zones.push_back (loadedZone (releaseZone, constantAudio (1, 4800, 0.5f)));  // 5 never on a note-on
    rig.install (zones);
    // Read after install, because the test compares the address of the playing zone with zones in
    // this very map.
    const auto* map = rig.sampler.currentMap;

    struct Case { int note; float velocity; int zone; };
    // A velocity is scaled by 127, rounded and kept at 1 or more before zones are compared: 0.5
    // gives 63.5 and so 64, 0.4999 gives 63, and 0.001 gives 0, raised to 1. Where two zones fit,
    // list order decides, so note 60 takes zone 0 or 1 although zone 2 covers it too.
    const Case cases[] {
        { 60, 1.0f, 1 }, { 72, 0.49f, 0 }, { 66, 0.5f, 1 } /* 0.5 chooses by 64 */, { 66, 0.4999f, 0 },
        { 73, 1.0f, 2 }, { 45, 1.0f, 2 }, { 59, 0.001f, 2 } /* by velocity 1 */, { 33, 0.001f, 4 },
        { 33, 0.5f, -1 }, { 10, 1.0f, -1 },
    };

    for (const auto& c : cases)
    {
        // Straight to the synthesiser: a MIDI note-on cannot carry a velocity of 0.001.
        rig.sampler.noteOn (1, c.note, c.velocity);
        rig.render (64);
        const auto* playing = rig.soundingZone();
        const auto expected = c.zone < 0 ? nullptr : &map->zones[(size_t) c.zone];
        EXPECT_EQ (playing, expected) << "note " << c.note << " velocity " << c.velocity;
        EXPECT_EQ (rig.activeVoices(), c.zone < 0 ? 0 : 1);
        // Channel 0 stands for all channels, and false cuts the voices without a release tail.
        rig.sampler.allNotesOff (0, false); // the next case starts from silence
    }
}

TEST (SamplerEngine, aOneShotPlaysToItsEndWhateverArrives)
{
    struct Case { const char* name; std::function<void (SamplerRig&)> interrupt; };
    // Controllers 123, 120 and 64 are MIDI's all notes off, all sound off and sustain pedal. Each
    // interruption comes 64 samples in, well before the zone's end.
    const Case cases[] {
        { "nothing", [] (SamplerRig&) {} },
        { "note-off", [] (SamplerRig& r) { r.noteOff (60, 0.5f); } },
        { "all notes off", [] (SamplerRig& r) { r.controller (123, 0); } },
        { "all sound off", [] (SamplerRig& r) { r.controller (120, 0); } },
        { "pedal down and up", [] (SamplerRig& r) { r.controller (64, 127); r.noteOff (60); r.controller (64, 0); } },
    };

    for (const auto& c : cases)
    {
        SamplerRig rig;
        auto z = zoneFor (0, 127);
        z.mode = PlayMode::oneShot;
        z.start = 100;
        z.end = 1100;
        rig.install ({ loadedZone (z, constantAudio (1, 48000, 0.5f)) });
        rig.noteOn (60, 1.0f);
        rig.render (64);
        c.interrupt (rig);
        rig.render (4000);

        // At one frame per sample, frames 100 to 1099 give exactly 1000 samples that are not zero.
        // A release fade or an early stop would change the count.
        const auto sounding = std::count_if (rig.left.begin(), rig.left.end(), [] (float v) { return v != 0.0f; });
        EXPECT_EQ (sounding, 1000) << c.name;
        EXPECT_EQ (rig.activeVoices(), 0) << c.name;
    }
}

// No note-off is sent. A sustain zone ends by running into its end at frame 4800, while a loop
// must still sound after ten times that length. A loopEnd of 0 still loops; 2001 with a loopStart
// of 2000 leaves a single frame, too short to loop.
TEST (SamplerEngine, sustainZoneStopsAtItsReleaseAndLoopZoneKeepsLooping)
{
    struct Case { PlayMode mode; int loopEnd; bool stillSoundingAtEnd; };
    const Case cases[] {
        { PlayMode::sustain, 0, false },
        { PlayMode::loop, 0, true },
        { PlayMode::loop, 2001, false },  // a loop of one frame plays like sustain
        { PlayMode::crossfadeLoop, 0, true },
    };

    for (const auto& c : cases)
    {
        SamplerRig rig;
        auto z = zoneFor (0, 127);
        z.mode = c.mode;
        z.end = 4800;
        z.loopStart = 2000;
        z.loopEnd = c.loopEnd;
        z.crossfade = 400;
        rig.install ({ loadedZone (z, constantAudio (1, 48000, 0.5f)) });
        rig.noteOn (60, 1.0f);
        rig.render (48000);
        EXPECT_EQ (rig.activeVoices() == 1, c.stillSoundingAtEnd) << (int) c.mode << " loopEnd " << c.loopEnd;
        EXPECT_EQ (rig.left.back() != 0.0f, c.stillSoundingAtEnd);
    }
}

// At depth 1 the gain is 1 plus the LFO, so the square swings it between 2 and 0. The samples
// looked at, 120 and 360, lie in the middle of each half cycle, away from the jumps, and the first
// cycle is skipped.
TEST (SamplerEngine, squareAmpLfoAlternatesDoubleLevelAndSilence)
{
    SamplerRig rig;
    rig.sampler.lfoTarget = (int32_t) LfoTarget::amp;
    rig.sampler.lfoShape = (int32_t) LfoShape::square;
    rig.sampler.lfoDepth = 1.0f;
    rig.sampler.lfoRate = 100.0f; // 480 samples a cycle at 48 kHz
    rig.install ({ loadedZone (zoneFor (0, 127), constantAudio (1, 48000, 0.5f)) });
    rig.noteOn (60, 1.0f);
    rig.render (4800);

    for (int cycle = 1; cycle < 9; ++cycle)
    {
        const auto at = cycle * 480;
        EXPECT_NEAR (rig.left[(size_t) at + 120], 2 * 0.49851, 1e-4) << cycle;
        EXPECT_EQ (rig.left[(size_t) at + 360], 0.0f) << cycle;
    }
}

// No zone is installed, so the phase moves without a voice: 1000 samples at 10 Hz make 1000 x 10 /
// 48000 = 0.208 of a cycle. With a gain of 0 it must stay on exactly that value.
TEST (SamplerEngine, lfoStandsStillWhileTheSamplerIsMuted)
{
    SamplerRig rig;
    rig.sampler.lfoRate = 10.0f;
    rig.render (1000);
    const auto phase = rig.sampler.lfoPhase;
    EXPECT_NEAR (phase, 1000 * 10.0 / 48000.0, 1e-9);
    rig.sampler.gain = 0.0f;
    rig.render (5000);
    EXPECT_EQ (rig.sampler.lfoPhase, phase);
}

// The amplitude is 0.8 x velocity + 0.2, with the velocity raised to at least 0.3. Note-offs at 0
// and 0.2 therefore both play at 0.44, and one at full velocity plays at 1.
TEST (SamplerEngine, releaseTriggerSoundsAtTheNoteOffVelocityNoSofterThanPointThree)
{
    struct Case { float offVelocity; double amp; };
    for (const auto c : { Case { 0.0f, 0.8 * 0.3 + 0.2 }, Case { 0.2f, 0.8 * 0.3 + 0.2 }, Case { 1.0f, 1.0 } })
    {
        SamplerRig rig;
        auto z = zoneFor (0, 127);
        z.release = true;
        rig.install ({ loadedZone (z, constantAudio (1, 48000, 0.5f)) });
        rig.noteOn (60, 1.0f);
        rig.render (512);
        EXPECT_EQ (rig.activeVoices(), 0) << "only a release zone: the key itself sounds nothing";
        rig.noteOff (60, c.offVelocity);
        rig.render (2048);
        // Skips the 512 samples rendered before the note-off, then allows 1000 for the low-pass to
        // settle.
        EXPECT_NEAR (rig.left[512 + 1000], 0.49851 * c.amp, 1e-5) << c.offVelocity;
    }
}

TEST (SamplerEngine, releaseTriggerTakesAVoiceOnlyWhenAZoneWillSound)
{
    struct Case { float offVelocity; int lowVel, highVel; bool sounds; };
    const Case cases[] {
        { 0.0f, 1, 127, true },
        { 0.0f, 1, 10, false },    // the note-off's own velocity is 1, but the voice starts at 38
        { 0.0f, 38, 38, true },
        { 0.999f, 127, 127, true }, // 0.999 starts at 127
        { 0.5f, 64, 64, true },
        { 0.5f, 65, 127, false },
    };

    for (const auto& c : cases)
    {
        SamplerRig rig;
        auto held = zoneFor (0, 127);
        auto rel = zoneFor (0, 127, c.lowVel, c.highVel);
        rel.release = true;
        rig.install ({ loadedZone (held, constantAudio (1, 480000, 0.01f)), loadedZone (rel, constantAudio (1, 480000, 0.5f)) });

        // Every voice busy, so a release voice can only come from stealing.
        for (int n = 0; n < MurmelSampler::numVoices; ++n)
            rig.noteOn (40 + n, 1.0f);
        rig.render (64);
        ASSERT_EQ (rig.activeVoices(), MurmelSampler::numVoices);

        rig.sampler.noteOff (1, 40, c.offVelocity, true); // unrounded, as from any caller
        // Short enough that the voice of key 40 is still fading, so the count stays full whether
        // or not a release voice took one over.
        rig.render (64);

        int releaseVoices = 0;
        // playingZone is asked for only once the voice is known to be active. The release flag
        // tells the new voice from the held ones.
        for (int i = 0; i < rig.sampler.getNumVoices(); ++i)
            if (auto* v = dynamic_cast<ZoneVoice*> (rig.sampler.getVoice (i)); v->isVoiceActive() && v->playingZone()->zone.release)
                ++releaseVoices;

        EXPECT_EQ (releaseVoices, c.sounds ? 1 : 0) << c.offVelocity << " " << c.lowVel << ".." << c.highVel;
        EXPECT_EQ (rig.activeVoices(), MurmelSampler::numVoices) << "no voice is stolen for nothing";
    }
}

// The zone loops, so nothing but the message under test can end its voice. Each message arrives
// while the gain is 0, and the voice must be gone after unmuting. A note-on with velocity 0 counts
// as a note-off, as MIDI defines it.
TEST (SamplerEngine, releasesThatArriveWhileMutedStillEndTheVoices)
{
    struct Case { const char* name; std::function<void (SamplerRig&)> before, whileMuted; };
    const Case cases[] {
        { "note-off", [] (SamplerRig&) {}, [] (SamplerRig& r) { r.noteOff (60); } },
        { "note-on velocity 0", [] (SamplerRig&) {}, [] (SamplerRig& r) { r.queue (juce::MidiMessage (0x90, 60, 0)); } },
        { "all notes off", [] (SamplerRig&) {}, [] (SamplerRig& r) { r.controller (123, 0); } },
        { "all sound off", [] (SamplerRig&) {}, [] (SamplerRig& r) { r.controller (120, 0); } },
        { "pedal let go", [] (SamplerRig& r) { r.controller (64, 127); r.noteOff (60); }, [] (SamplerRig& r) { r.controller (64, 0); } },
    };

    for (const auto& c : cases)
    {
        SamplerRig rig;
        auto z = zoneFor (0, 127);
        z.mode = PlayMode::loop;
        rig.install ({ loadedZone (z, constantAudio (1, 4800, 0.5f)) });
        rig.noteOn (60, 1.0f);
        rig.render (512);
        c.before (rig);
        rig.render (512);
        // In the pedal case the key is already up here, so this also shows that the pedal is what
        // holds the voice.
        ASSERT_EQ (rig.activeVoices(), 1) << c.name;

        rig.sampler.gain = 0.0f;
        c.whileMuted (rig);
        rig.render (512);
        rig.sampler.gain = 1.0f;
        rig.render (4800);

        EXPECT_EQ (rig.activeVoices(), 0) << c.name;
        EXPECT_EQ (rig.left.back(), 0.0f) << c.name;
    }
}

// The release zone holds two seconds of audio, far more than is rendered after the note-off, so a
// voice started by it would still be active at the end. The held note must end as well for the
// count to be 0.
TEST (SamplerEngine, aNoteOffWhileMutedStartsNoReleaseVoice)
{
    SamplerRig rig;
    auto rel = zoneFor (0, 127);
    rel.release = true;
    rig.install ({ loadedZone (zoneFor (0, 127), constantAudio (1, 48000, 0.5f)), loadedZone (rel, constantAudio (1, 96000, 0.5f)) });
    rig.noteOn (60, 1.0f);
    rig.render (512);
    rig.sampler.gain = 0.0f;
    rig.noteOff (60);
    rig.render (512);
    rig.sampler.gain = 1.0f;
    rig.render (4800);
    EXPECT_EQ (rig.activeVoices(), 0);
}

// A note-on that arrives while muted must not be saved up: neither a voice nor a late start may
// appear once the gain returns.
TEST (SamplerEngine, notesPlayedWhileMutedAreNeverHeard)
{
    SamplerRig rig;
    rig.install ({ loadedZone (zoneFor (0, 127), constantAudio (1, 48000, 0.5f)) });
    rig.sampler.gain = 0.0f;
    rig.noteOn (60, 1.0f);
    rig.render (512);
    rig.sampler.gain = 1.0f;
    rig.render (512);
    EXPECT_EQ (rig.activeVoices(), 0);
}

// At 44.1 kHz the ceiling is 0.45 x 44100 = 19845 Hz. Full depth moves the cutoff by three
// octaves, so 5000 Hz would reach 40000 and 20000 Hz would reach 160000; both must stop at the
// ceiling.
TEST (SamplerEngine, filterCutoffIsHeldInsideItsRange)
{
    // Each pair must sound identical: a cutoff below 30 Hz plays at 30 Hz, and an LFO
    // pushing the cutoff past 0.45 x the rate stops there (square LFO: +1 for the
    // first half cycle, which is all that is compared).
    struct Setting { float cutoff, depth; };
    struct Case { Setting a, b; };
    const Case cases[] {
        { { 20.0f, 0.0f }, { 30.0f, 0.0f } },
        { { 20000.0f, 1.0f }, { 0.45f * 44100.0f, 0.0f } },
        { { 5000.0f, 1.0f }, { 0.45f * 44100.0f, 0.0f } }, // 5000 x 2^3 is past the ceiling too
    };

    const auto render = [] (Setting s)
    {
        SamplerRig rig (44100.0);
        rig.sampler.cutoff = s.cutoff;
        rig.sampler.lfoDepth = s.depth;
        rig.sampler.lfoShape = (int32_t) LfoShape::square;
        rig.sampler.lfoRate = 1.0f;
        rig.install ({ loadedZone (zoneFor (0, 127), sineAudio (3000.0, 44100.0, 44100)) });
        rig.noteOn (60, 1.0f);
        // Stays within the first half cycle of the 1 Hz square, which lasts 22050 samples; beyond
        // it the LFO would pull the cutoff down and the pairs would differ.
        rig.render (22000);
        return rig.left;
    };

    for (const auto& c : cases)
        EXPECT_EQ (render (c.a), render (c.b)) << c.a.cutoff << " with depth " << c.a.depth;

    EXPECT_NE (render ({ 30.0f, 0.0f }), render ({ 40.0f, 0.0f })) << "the comparison can tell cutoffs apart";
}

namespace
{
// Left x, right -x: a pure side signal, which bypasses the low-pass, so the output
// shows the interpolated (and crossfaded) frames times the centre pan gain.
Audio sideOnly (const std::vector<float>& x)
{
    auto b = std::make_shared<juce::AudioBuffer<float>> (2, (int) x.size());
    for (size_t i = 0; i < x.size(); ++i)
    {
        b->setSample (0, (int) i, x[i]);
        b->setSample (1, (int) i, -x[i]);
    }
    return b;
}

// cos(pi/4) times the pan law's 1.41, about 0.997: what one channel of a centred voice is
// multiplied by.
constexpr double centreGain = 0.70710678118654752 * 1.41;
} // namespace

TEST (SamplerEngine, interpolatesFourPointsWithTheEdgesRepeated)
{
    // An octave down steps half a frame per sample. Catmull-Rom around a single
    // 1 among zeros: 0.5625 either side of it, -0.0625 one frame further.
    std::vector<float> x (64, 0.0f);
    x[1] = 1.0f;
    SamplerRig rig;
    auto z = zoneFor (0, 127);
    z.root = 72;
    rig.install ({ loadedZone (z, sideOnly (x)) });
    rig.noteOn (60, 1.0f);
    rig.render (16);

    // Sample 1 lies at frame 0.5 and needs the frame before the first, for which frame 0 is
    // repeated. Sample 3 at frame 1.5 mirrors it, and sample 5 at frame 2.5 has the 1 as its
    // outermost point, hence -0.0625. Even samples fall on whole frames and return them unchanged.
    const double expected[] { 0.0, 0.5625, 1.0, 0.5625, 0.0, -0.0625, 0.0, 0.0 };
    for (size_t k = 0; k < std::size (expected); ++k)
        EXPECT_NEAR (rig.left[k], expected[k] * centreGain, 1e-6) << "sample " << k;
}

TEST (SamplerEngine, crossfadeLoopBlendsTheFramesBeforeTheLoopStart)
{
    // A ramp of 1000 frames looping 200..600 with a 100-frame crossfade, played at
    // one frame per sample: before the fade the ramp itself, inside it the ramp
    // faded towards the frame one loop earlier, and after the wrap it goes on from
    // 200 without a step.
    std::vector<float> ramp (1000);
    for (size_t i = 0; i < ramp.size(); ++i)
        ramp[i] = (float) i / 1000.0f;

    SamplerRig rig;
    auto z = zoneFor (0, 127);
    z.mode = PlayMode::crossfadeLoop;
    z.loopStart = 200;
    z.loopEnd = 600;
    z.crossfade = 100;
    rig.install ({ loadedZone (z, sideOnly (ramp)) });
    rig.noteOn (60, 1.0f);
    rig.render (1200);

    struct Case { size_t sample; double value; };
    // From frame 500 on, the weight is w = (frame - 500) / 100, mixing in the frame 400 earlier,
    // which on this ramp is 0.4 lower. Frame 550 gives 0.5 x 0.55 + 0.5 x 0.15 = 0.35. Sample 600
    // is back at frame 200, so sample 950 is frame 550 again and sample 1000 wraps once more.
    const Case cases[] {
        { 499, 0.499 },
        { 500, 0.5 },                 // w = 0
        { 550, 0.55 - 0.5 * 0.4 },    // w = 0.5
        { 599, 0.599 - 0.99 * 0.4 },  // w = 0.99
        { 600, 0.2 },                 // wrapped to the loop start
        { 950, 0.55 - 0.5 * 0.4 },    // the second pass fades alike
        { 1000, 0.2 },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (rig.left[c.sample], c.value * centreGain, 1e-5) << "sample " << c.sample;
}

TEST (SamplerEngine, lfoShapesOverOneCycle)
{
    // 480 Hz at 48 kHz: one cycle every 100 samples, phase k / 100.
    struct Case { LfoShape shape; std::vector<std::pair<size_t, float>> values; };
    // The shapes run from -1 to 1 and are scaled by the depth of 0.5. The triangle starts at its
    // lowest point, unlike the sine, and the square changes sign at phase 0.5, between samples 49
    // and 50.
    const Case cases[] {
        { LfoShape::sine, { { 0, 0.0f }, { 25, 0.5f }, { 50, 0.0f }, { 75, -0.5f } } },
        { LfoShape::triangle, { { 0, -0.5f }, { 25, 0.0f }, { 50, 0.5f }, { 75, 0.0f } } },
        { LfoShape::square, { { 0, 0.5f }, { 49, 0.5f }, { 50, -0.5f }, { 99, -0.5f } } },
        { (LfoShape) 9, { { 25, 0.5f }, { 75, -0.5f } } }, // unknown shapes run as sine
    };

    for (const auto& c : cases)
    {
        MurmelSampler s;
        s.prepare (48000.0, 512);
        s.lfoShape = (int32_t) c.shape;
        s.lfoRate = 480.0f;
        s.lfoDepth = 0.5f;
        s.fillLfo (512);
        for (const auto& [k, value] : c.values)
            EXPECT_NEAR (s.lfoBuffer[k], value, 1e-4) << (int) c.shape << " at " << k;
        EXPECT_NEAR (s.lfoBuffer[100], s.lfoBuffer[0], 1e-4) << "the phase wraps each cycle";
    }
}

TEST (SamplerEngine, randomLfoHoldsANewValueForEachCycle)
{
    MurmelSampler s;
    s.prepare (48000.0, 512);
    s.lfoShape = (int32_t) LfoShape::random;
    s.lfoRate = 480.0f;
    s.lfoDepth = 0.5f;
    // Sets the value held at the start, so the first cycle is known: 0.8 x depth 0.5 = 0.4. Later
    // values are random and only their range and steadiness can be checked.
    s.lfoHold = 0.8f;
    s.fillLfo (512);

    EXPECT_FLOAT_EQ (s.lfoBuffer[0], 0.4f) << "the held value until the phase wraps";
    for (size_t cycle = 0; cycle < 5; ++cycle)
    {
        const auto held = s.lfoBuffer[cycle * 100];
        EXPECT_LE (std::abs (held), 0.5f);
        // Leaves out the last sample of each cycle, so a phase that wraps one sample early through
        // rounding does not fail the test.
        for (size_t k = cycle * 100; k < cycle * 100 + 99; ++k)
            ASSERT_EQ (s.lfoBuffer[k], held) << k;
        EXPECT_NE (s.lfoBuffer[cycle * 100 + 100], held) << "a new value after cycle " << cycle;
    }
}

TEST (SamplerEngine, pitchAndPanLfosMoveTheVoice)
{
    // A 0.25 Hz square at depth 0.5 holds +0.5 for the first two seconds.
    const auto playWith = [] (LfoTarget target, SamplerRig& rig, Audio audio, float pan)
    {
        rig.sampler.lfoTarget = (int32_t) target;
        rig.sampler.lfoShape = (int32_t) LfoShape::square;
        rig.sampler.lfoRate = 0.25f;
        rig.sampler.lfoDepth = 0.5f;
        auto z = zoneFor (0, 127);
        z.pan = pan;
        rig.install ({ loadedZone (z, std::move (audio)) });
        rig.noteOn (60, 1.0f);
        // One second, well inside the two for which the LFO stays at +0.5, so pitch and pan are
        // constant throughout.
        rig.render (48000);
    };

    SamplerRig pitched;
    playWith (LfoTarget::pitch, pitched, sineAudio (440.0, 48000.0, 96000), 0.0f);
    // An LFO value of 0.5 gives one semitone, so the pitch becomes 440 x 2^(1/12) = 466.16 Hz. The
    // two seconds of audio outlast the slightly faster playback.
    EXPECT_NEAR (measuredHz (pitched.left, 100, 48000, 48000.0), 440.0 * std::pow (2.0, 1.0 / 12.0), 0.02)
        << "+0.5 moves the pitch a semitone up";

    SamplerRig panned;
    // The LFO is added to the zone's own pan, 0.5 + 0.5 = 1, which leaves 0.5 x 1.41 = 0.705 on
    // the right.
    playWith (LfoTarget::pan, panned, constantAudio (1, 96000, 0.5f), 0.5f);
    EXPECT_NEAR (panned.left[1000], 0.0, 1e-6) << "pan 0.5 + 0.5 is hard right";
    EXPECT_NEAR (panned.right[1000], 0.705, 1e-5);
}
