// The engines' building blocks: waveforms, the sine table, strings, partials,
// the non-finite guard, robustness at the extremes and allocation-free rendering.

#include "common/AllocationGuard.h"
#include "SoundAnalysis.h"
#include "SynthTestSupport.h"

#include <gtest/gtest.h>

namespace murmel::test
{
namespace
{
} // namespace

TEST (SynthEngine, SineTableLookups)
{
    const auto& t = sineTable();
    EXPECT_EQ (&t, &sineTable());
    EXPECT_EQ (t[0], 0.0f);
    // A quarter turn is entry 1024, so a full turn takes 4096 steps and the table has one more
    // entry to close it.
    EXPECT_EQ (t[1024], 1.0f);
    // The closing entry is the sine of a rounded 2 pi, a tiny negative number and not zero. That
    // is why phase 1 has to wrap to entry 0, which the exact comparison further down checks.
    EXPECT_NEAR (t[4096], -2.45e-16f, 1.0e-17f);
    // Phases outside 0 to 1 wrap in both directions: 1.25 reads like 0.25 and -0.25 like 0.75.
    const struct { double phase; float expected; } cases[] = {
        { 0.0, 0.0f }, { 1.0, 0.0f }, { 0.25, 1.0f }, { 0.75, -1.0f }, { 1.25, 1.0f }, { -0.25, -1.0f },
        { 0.125, (float) std::sin (juce::MathConstants<double>::pi / 4) },
        { 0.999999, (float) std::sin (2 * juce::MathConstants<double>::pi * 0.999999) },
    };
    for (const auto& c : cases)
        EXPECT_NEAR (tableSine (t, c.phase), c.expected, 2.0e-6f) << c.phase;
    EXPECT_EQ (tableSine (t, 1.0), t[0]) << "phase 1 wraps to entry 0";
    // NaN has to come out as NaN; turning it into a table index would be undefined.
    EXPECT_TRUE (std::isnan (tableSine (t, std::numeric_limits<double>::quiet_NaN())));
}

TEST (SynthEngine, WaveformsAndTheirBandLimiting)
{
    CandySynth s;
    const double dt = 0.01;
    // The pulses are shifted so that a cycle averages zero: a quarter at 1.5 and three quarters at
    // -0.5, or an eighth at 1.75 and seven eighths at -0.25. A value outside the known waves gives
    // silence.
    const struct { Wave w; double phase, expected; } values[] = {
        { Wave::sine, 0.25, 1.0 }, { Wave::triangle, 0.0, -1.0 }, { Wave::triangle, 0.5, 1.0 },
        { Wave::triangle, 0.25, 0.0 }, { Wave::saw, 0.5, 0.0 }, { Wave::saw, 0.25, -0.5 },
        { Wave::saw, 0.0, 0.0 },              // the step is smoothed to its midpoint
        { Wave::square, 0.25, 1.0 }, { Wave::square, 0.75, -1.0 }, { Wave::square, 0.0, 0.0 },
        { Wave::pulseQuarter, 0.1, 1.5 }, { Wave::pulseQuarter, 0.6, -0.5 },
        { Wave::pulseEighth, 0.05, 1.75 }, { Wave::pulseEighth, 0.5, -0.25 },
        { Wave::none, 0.3, 0.0 }, { (Wave) 9, 0.3, 0.0 },
    };
    for (const auto& v : values)
        EXPECT_NEAR (s.wave (v.w, v.phase, dt), v.expected, 1.0e-9) << (int) v.w << " at " << v.phase;

    for (Wave w : { Wave::saw, Wave::square, Wave::pulseQuarter, Wave::pulseEighth, Wave::triangle })
    {
        double sum = 0.0, lo = 10.0, hi = -10.0;
        for (int i = 0; i < 1000; ++i)
        {
            // Samples the middle of 1000 equal steps of one cycle, so no sample falls exactly on
            // an edge.
            const double x = s.wave (w, (i + 0.5) / 1000.0, 1.0 / 1000.0);
            sum += x;
            lo = std::min (lo, x);
            hi = std::max (hi, x);
        }
        EXPECT_NEAR (sum / 1000.0, 0.0, 1.0e-3) << "no DC in wave " << (int) w;
        EXPECT_GT (hi - lo, 1.9) << (int) w;
    }

    double noiseSum = 0.0;
    for (int i = 0; i < 10000; ++i)
    {
        const double r = s.wave (Wave::noise, 0.0, dt);
        ASSERT_GE (r, -1.0);
        ASSERT_LT (r, 1.0);
        noiseSum += r;
    }
    // The mean of 10000 evenly spread values strays by about 0.006, so 0.03 leaves wide room.
    EXPECT_NEAR (noiseSum / 10000.0, 0.0, 0.03);
}

TEST (SynthEngine, NoiseSoundsOnEitherSubtractiveOscillator)
{
    // Oscillator 1 silent, no filter, no continuous noise: what sounds is the
    // chosen oscillator's noise, one generator value per sample.
    Preset p = presets()[1];
    p.osc1Wave = Wave::none;
    p.osc2Wave = Wave::none;
    // Full level, so that the second oscillator can be held to the same expected values as the
    // first.
    p.osc2Level = 1.0f;
    p.cutoff = 18000.0f;
    p.filterEnvAmount = 0.0f;
    p.attack = 0.001f;
    p.sustain = 1.0f;
    const struct { const char* label; Wave osc1, osc2; } cases[] = {
        { "oscillator 1", Wave::noise, Wave::none },
        { "oscillator 2", Wave::none, Wave::noise },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.label);
        p.osc1Wave = c.osc1;
        p.osc2Wave = c.osc2;
        CandySynth s;
        s.prepare (48000.0);
        s.handle ({ 0, 0x90, 60, 127 }, p);
        for (int i = 0; i < 100; ++i)
            s.voice (s.voices[0], p); // past the attack

        CandySynth generator;
        // Copied after the warm-up, so this generator continues exactly where the voice's own one
        // stands. If the voice drew more or less than one value per sample, the two would drift
        // apart and the comparison would fail.
        generator.noiseState = s.noiseState;
        double energy = 0.0;
        for (int i = 0; i < 2000; ++i)
        {
            const float y = s.voice (s.voices[0], p);
            ASSERT_NEAR (y, 0.3 * generator.random(), 1.0e-6) << i;
            energy += (double) y * y;
        }
        EXPECT_GT (std::sqrt (energy / 2000.0), 0.1);
    }
}

TEST (SynthEngine, PluckStringsAreSizedForTheRateAndClamped)
{
    auto s = preparedSynth (presetNamed ("Guitar Pluck"));
    // The lines of all voices get their full size in prepare, so starting a note has no need to
    // allocate.
    for (const auto& v : s->voices)
        EXPECT_EQ (v.pluckLine.size(), 2404u);

    s->handle ({ 0, 0x90, 69, 100 }, s->selectedPreset());
    // Note 69 is tuned to 432 Hz: 48000 / 432 = 111.1 gives 111, where 440 Hz would give 109.
    EXPECT_EQ (s->voices[0].pluckLength, 111) << "48000 / 432 rounded";
    // Note 0 lies near 8 Hz and would need about 5980 samples, far more than the line holds.
    s->handle ({ 0, 0x90, 0, 100 }, s->selectedPreset());
    EXPECT_EQ (s->voices[1].pluckLength, 2403) << "a string longer than the line is shortened";

    // Never prepared, so its strings have no storage; render must leave the buffer silent instead
    // of indexing an empty line.
    CandySynth unprepared;
    unprepared.presetIndex = presetNamed ("Guitar Pluck");
    EventList events;
    events.add (0, 0x90, 60, 100);
    std::vector<float> out (512, 0.0f);
    unprepared.render (events, out.data(), 512);
    EXPECT_EQ (out, std::vector<float> (512, 0.0f)) << "no string before prepare";
}

TEST (SynthEngine, PianoPartialsStopBelowTheBandEdge)
{
    auto low = preparedSynth (presetNamed ("Grand Piano"));
    low->handle ({ 0, 0x90, 48, 100 }, low->selectedPreset());
    EXPECT_EQ (low->voices[0].partialCount, 10);

    // At 22050 Hz the top note's fundamental already lies above 0.45 x the rate:
    // only the hammer sounds, for its 12 ms.
    auto high = preparedSynth (presetNamed ("Grand Piano"), 22050.0);
    // Note 127 is about 12.3 kHz in this tuning, against a limit of 0.45 x 22050 = 9922 Hz.
    const auto x = play (*high, { { 0, 0x90, 127, 127 } }, 4000);
    EXPECT_EQ (high->voices[0].partialCount, 0);
    EXPECT_GT (rms (x, 0, 200), 0.001);
    // 0.012 x 22050 is 264 whole samples; two more allow for rounding at the end, and from 266 on
    // the output must be exactly zero.
    const auto hammerEnd = (size_t) (0.012 * 22050.0) + 2;
    for (size_t i = hammerEnd; i < x.size(); ++i)
        ASSERT_EQ (x[i], 0.0f) << i;
}

TEST (SynthEngine, HeldStringsEndAfterTwentySecondsAndZeroSustainEndsAVoice)
{
    for (const char* name : { "Grand Piano", "Harp" })
    {
        auto s = preparedSynth (presetNamed (name));
        // Stops at 19.9 s with the note still held; the 0.2 s rendered next carries it past 20 s,
        // so the two checks enclose the limit.
        play (*s, { { 0, 0x90, 60, 100 } }, (int64_t) (19.9 * 48000));
        EXPECT_EQ (s->voices[0].stage, VoiceStage::sustain) << name;
        play (*s, {}, 48000 / 5);
        EXPECT_EQ (s->voices[0].stage, VoiceStage::idle) << name;
    }
    // This preset has a sustain of 0 and a decay of 0.28 s, so one second is ample for the voice
    // to free itself without a note-off.
    auto pluck = preparedSynth (presetNamed ("Bubble Pluck"));
    play (*pluck, { { 0, 0x90, 60, 100 } }, 48000);
    EXPECT_EQ (pluck->voices[0].stage, VoiceStage::idle) << "a held note with no sustain ends";
}

TEST (SynthEngine, NonFiniteOutputSilencesOnlyThatVoice)
{
    auto s = preparedSynth (presetNamed ("Candy Lead"));
    s->handle ({ 0, 0x90, 60, 100 }, s->selectedPreset());
    s->handle ({ 0, 0x90, 64, 100 }, s->selectedPreset());
    // Gives both filters some live state before one of them is spoiled.
    for (int i = 0; i < 100; ++i)
    {
        s->voice (s->voices[0], s->selectedPreset());
        s->voice (s->voices[1], s->selectedPreset());
    }
    // The filter feeds on its own state, so a NaN would stay there for good. The voice must output
    // 0, go idle and clear that state, or the next note on it would start broken.
    s->voices[0].svfState[1] = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ (s->voice (s->voices[0], s->selectedPreset()), 0.0f);
    EXPECT_EQ (s->voices[0].stage, VoiceStage::idle);
    EXPECT_EQ (s->voices[0].svfState[0], 0.0);
    EXPECT_EQ (s->voices[0].svfState[1], 0.0);
    EXPECT_NE (s->voices[1].stage, VoiceStage::idle);
    EXPECT_TRUE (std::isfinite (s->voice (s->voices[1], s->selectedPreset())));
}

TEST (SynthEngine, EveryPresetStaysFiniteAtTheExtremes)
{
    // Starts at 1 because Off plays no voices.
    for (int p = 1; p < numPatches; ++p)
    {
        SCOPED_TRACE (presets()[(size_t) p].name);
        auto s = preparedSynth (p);
        std::vector<TimedEvent> events;
        // Twelve notes from 0 to 121 in steps of 11, started 7 samples apart, alternating between
        // the loudest and the softest velocity.
        for (int i = 0; i < 12; ++i)
            events.push_back ({ i * 7, 0x90, (uint8_t) (i * 11), (uint8_t) (i % 2 == 0 ? 127 : 1) });
        // Bends fully up, then fully down, and then starts the highest note while the bend is
        // still down.
        events.push_back ({ 2000, 0xe0, 127, 127 });
        events.push_back ({ 4000, 0xe0, 0, 0 });
        events.push_back ({ 6000, 0x90, 127, 127 });
        s->bendRange = 24.0f;
        const auto x = play (*s, events, 9600);
        float peak = 0.0f;
        for (float v : x)
        {
            ASSERT_TRUE (std::isfinite (v));
            peak = std::max (peak, std::abs (v));
        }
        // The sum of many voices may pass 1.0; the bound is there to catch runaway growth, not to
        // demand full-scale output.
        EXPECT_LT (peak, 4.0f);
    }
}

TEST (SynthEngine, FilterStaysStableWhateverItsFrequency)
{
    // Envelope, key tracking and LFO can push the cutoff far past both ends.
    Preset wild = presets()[1];
    // These four values are the upper ends of the spans that the preset bank test allows, and the
    // loops add both ends of cutoff and envelope amount.
    wild.resonance = 0.85f;
    wild.keyTracking = 0.8f;
    wild.filterLfoDepth = 2.2f;
    wild.filterLfoRate = 4.0f;
    for (float cutoff : { 300.0f, 18000.0f })
        for (float envelope : { 0.0f, 7000.0f })
            for (int note : { 0, 127 })
            {
                wild.cutoff = cutoff;
                wild.filterEnvAmount = envelope;
                CandySynth s;
                s.prepare (48000.0);
                s.handle ({ 0, 0x90, (uint8_t) note, 127 }, wild);
                for (int i = 0; i < 20000; ++i)
                {
                    // Calls the voice directly with the edited preset, as it is not a row that the
                    // synth could select.
                    const float y = s.voice (s.voices[0], wild);
                    ASSERT_TRUE (std::isfinite (y) && std::abs (y) < 4.0f) << cutoff << " " << envelope << " " << note;
                }
                // A voice that blew up would be silenced and return 0, which passes the check
                // above. Only its still being active shows that the filter really stayed finite.
                EXPECT_NE (s.voices[0].stage, VoiceStage::idle);
            }
}

TEST (SynthEngine, RenderingAllocatesNothing)
{
    // One preset of every engine, with drums, bends, stealing and releases.
    const int chosen[] = { presetNamed ("Supersaw Pad"), presetNamed ("Electric Piano"), presetNamed ("Drawbar Organ"),
                           presetNamed ("Guitar Pluck"), presetNamed ("Grand Piano"), presetNamed ("808 Bass"), 0 };
    for (int p : chosen)
    {
        SCOPED_TRACE (p);
        auto s = preparedSynth (p);
        // Created before the guard, like the buffer and the synth, so that only rendering and
        // refilling the list are counted.
        auto events = std::make_unique<EventList>();
        std::vector<float> out (512, 0.0f);
        for (int i = 0; i < 14; ++i)
            events->add (i * 30, 0x90, (uint8_t) (48 + i), 100);
        events->add (100, 0x99, 36, 127);
        events->add (110, 0x99, 38, 127);
        events->add (120, 0x99, 42, 127);
        events->add (200, 0xe0, 0, 100);
        events->add (300, 0x80, 50, 0);
        events->add (400, 0xb0, 123, 0);

        // Counting covers the guard's lifetime; anything that allocates has to stand above this
        // line.
        AllocationGuard guard;
        s->render (*events, out.data(), 512);
        for (int block = 0; block < 20; ++block)
        {
            // Emptying and refilling the list happens under the guard too, so both must reuse
            // storage it already has.
            events->clear();
            events->add (block * 7, 0x90, (uint8_t) (60 + block), 90);
            s->render (*events, out.data(), 512);
        }
        EXPECT_EQ (guard.allocations(), 0u);
    }
}

} // namespace murmel::test
