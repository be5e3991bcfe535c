// The per-sample side of the synthesiser: envelopes, the seven engines'
// oscillators, the voice filter and drive.

#include "sound/synth/CandySynth.h"

#include <algorithm>
#include <cmath>

namespace murmel
{
namespace
{
constexpr double maxIncrement = 0.45; // no oscillator runs above 0.45 x the sample rate
constexpr double twoPi = 6.283185307179586476925286766559;
constexpr double middleC = 261.6;
constexpr double drawbarRatios[7] = { 0.5, 1, 2, 3, 4, 6, 8 };

// One subtraction is enough to bring the phase back below 1, because callers keep the increment at
// or below maxIncrement.
inline void advance (double& phase, double increment) noexcept
{
    phase += increment;
    if (phase >= 1.0)
        phase -= 1.0;
}

// PolyBLEP correction for a jump at phase 0. It smooths the step within one increment either side
// of the wrap and is 0 elsewhere: for a saw at p = 0 the residual is -1, which lifts the raw -1 to
// 0, midway through the jump. The two zones cannot overlap because dt stays below 0.5.
inline double blepResidual (double p, double dt) noexcept
{
    if (p < dt)
    {
        const double t = p / dt;
        return 2.0 * t - t * t - 1.0;
    }
    if (p > 1.0 - dt)
    {
        const double t = (p - 1.0) / dt;
        return t * t + 2.0 * t + 1.0;
    }
    return 0.0;
}

/** The waveforms that depend on the phase only (everything but noise). */
inline double periodicWave (Wave w, double p, double dt) noexcept
{
    switch (w)
    {
        case Wave::sine: return tableSine (sineTable(), p);
        case Wave::triangle: return 1.0 - 4.0 * std::abs (p - 0.5);
        case Wave::saw: return 2.0 * p - 1.0 - blepResidual (p, dt);
        case Wave::square:
        case Wave::pulseQuarter:
        case Wave::pulseEighth:
        {
            const double width = w == Wave::square ? 0.5 : (w == Wave::pulseQuarter ? 0.25 : 0.125);
            const double naive = p < width ? 1.0 : -1.0;
            // q is the phase counted from the falling edge, so the same residual serves there with
            // the opposite sign; adding 1 keeps the fmod argument positive. For a width of 0.25
            // the raw mean is -0.5, and the flat parts of the output lie at 1.5 and -0.5.
            const double q = std::fmod (p + 1.0 - width, 1.0);
            // The last term removes the pulse's mean, so narrow pulses sit on zero.
            return naive + blepResidual (p, dt) - blepResidual (q, dt) - (2.0 * width - 1.0);
        }
        case Wave::noise:
        case Wave::none:
        default: return 0.0;
    }
}

inline bool isOscOn (Wave w) noexcept { return (int32_t) w < (int32_t) Wave::none; }

inline bool keepsFullLevelWhileHeld (SynthEngine e) noexcept
{
    // Plucked and struck strings shape their own decay.
    return e == SynthEngine::pluck || e == SynthEngine::piano;
}
} // namespace

double CandySynth::wave (Wave w, double p, double dt) noexcept
{
    return w == Wave::noise ? random() : periodicWave (w, p, dt);
}

// Makes one sample in a fixed order: amplitude envelope, pitch, oscillator, filter, drive, then
// gain. The coefficients set in startVoice stay for the whole note, while the preset fields are
// read afresh here. A voice whose envelope has ended turns idle and returns 0, which frees it for
// allocateVoice.
float CandySynth::voice (Voice& v, const Preset& p) noexcept
{
    const double sr = sampleRate;
    const bool stringEngine = keepsFullLevelWhileHeld (p.engine);
    double env = 0.0;

    switch (v.stage)
    {
        case VoiceStage::attack:
            v.ampEnv += v.attackInc;
            if (v.ampEnv >= 1.0)
            {
                v.ampEnv = 1.0;
                v.stage = stringEngine ? VoiceStage::sustain : VoiceStage::decay;
            }
            env = v.ampEnv;
            break;
        case VoiceStage::decay:
            v.ampEnv += (p.sustain - v.ampEnv) * v.decayCoef;
            if (std::abs (v.ampEnv - p.sustain) < 0.0001)
                v.stage = VoiceStage::sustain;
            env = v.ampEnv;
            break;
        case VoiceStage::sustain:
            if (stringEngine)
            {
                // A held string has no envelope end of its own, so it gives its voice back after
                // 20 s.
                if (v.time > 20.0)
                {
                    v.stage = VoiceStage::idle;
                    return 0.0f;
                }
                env = v.ampEnv;
            }
            else
            {
                v.ampEnv = p.sustain;
                if (p.sustain <= 0.0f)
                {
                    v.stage = VoiceStage::idle;
                    return 0.0f;
                }
                env = p.sustain;
            }
            break;
        case VoiceStage::release:
            // Falls from whatever level the note had, so a release during the attack makes no
            // jump. From full level with a 1 s release, the cut-off at 0.0001 comes after about
            // 2.8 s.
            v.ampEnv *= v.releaseMul;
            if (v.ampEnv < 0.0001)
            {
                v.stage = VoiceStage::idle;
                return 0.0f;
            }
            env = v.ampEnv;
            break;
        case VoiceStage::idle:
        default:
            return 0.0f;
    }

    v.time += 1.0 / sr;
    v.currentNote += (v.note - v.currentNote) * v.glideCoef;
    v.pitchEnv *= v.pitchEnvMul;

    // Semitones from note 69, so 0 means a4. Using currentNote rather than note is what makes a
    // glide audible.
    double pitch = bendRange * channelBend[(size_t) (v.channel & 15)] + (v.currentNote - 69.0);
    if (p.vibratoDepth > 0.0f)
    {
        const double t = v.time * p.vibratoRate;
        pitch += std::min (4.0 * v.time, 1.0) * p.vibratoDepth * tableSine (sineTable(), t - std::floor (t));
    }

    double x = 0.0;
    double f = 0.0;
    if (p.engine == SynthEngine::bass808)
    {
        // bass808 computes its own frequency and hands it back through f, so the filter's key
        // tracking follows the pitch drop.
        x = bass808 (v, p, pitch, f);
    }
    else
    {
        f = a4 * std::exp2 (pitch / 12.0);
        const double c = std::min (f / sr, maxIncrement);
        switch (p.engine)
        {
            case SynthEngine::subtractive: x = subtractiveOsc (v, p, c); break;
            case SynthEngine::fm: x = fmOsc (v, p, c); break;
            case SynthEngine::organ: x = organOsc (v, p, c); break;
            case SynthEngine::pluck: x = pluckOsc (v, p, f); break;
            case SynthEngine::piano: x = pianoOsc (v, p, c); break;
            case SynthEngine::off:
            case SynthEngine::bass808:
            default: return 0.0f;
        }
    }

    if (usesFilter (p))
        x = filter (v, p, x, f);

    // The divisor sets the level: with a drive of 1, an input of 0.75 comes out as 1. The envelope
    // is applied later, so a fading note keeps its distortion.
    if (p.drive > 0.0f)
        x = std::tanh (x * (p.drive + 1.0)) / std::tanh (0.5 * p.drive + 1.0);

    // A NaN or infinity would stay in the filter state and reach the mix, so the voice is dropped
    // and the state cleared.
    if (! std::isfinite (x))
    {
        v.stage = VoiceStage::idle;
        v.svfState.fill (0.0);
        return 0.0f;
    }
    return (float) (p.gain * (0.75 * v.velocity + 0.25) * env * x * 0.3);
}

double CandySynth::bass808 (Voice& v, const Preset& p, double pitch, double& f) noexcept
{
    const double drop = p.osc2Semitones == 0.0f ? 12.0 : (double) p.osc2Semitones;
    // pitchEnv starts at 1 and decays, so the note begins about drop semitones too high and sinks
    // to its pitch; with a drop of 12 and the envelope at 0.5 it is 6 semitones above.
    f = a4 * std::exp2 ((drop * v.pitchEnv + pitch) / 12.0);
    double x = tableSine (sineTable(), v.phase[0]);
    advance (v.phase[0], std::min (f / sampleRate, maxIncrement));
    if (v.time < 0.004)
        x += (1.0 - v.time / 0.004) * random() * p.noise;
    return x;
}

double CandySynth::fmOsc (Voice& v, const Preset& p, double c) noexcept
{
    const auto& table = sineTable();
    v.fmEnv *= v.fmEnvMul;
    const double m = tableSine (table, v.modPhase);
    advance (v.modPhase, std::min (p.fmRatio * c, maxIncrement));

    // Modulation depth in radians, divided by twoPi below because phases count in cycles. At full
    // velocity and an fmIndex of 2 it falls from 2.4 to 0.36, so some modulation stays on long
    // notes.
    const double depth = (0.7 * v.velocity + 0.5) * (0.85 * v.fmEnv + 0.15) * p.fmIndex;
    double x = tableSine (table, v.phase[0] + depth * m / twoPi);
    advance (v.phase[0], c);

    if (isOscOn (p.osc2Wave) && p.osc2Level > 0.0f)
    {
        x += p.osc2Level * tableSine (table, v.phase2[0]) * v.fmEnv;
        advance (v.phase2[0], std::min (c * v.osc2Ratio, maxIncrement));
    }
    return x;
}

double CandySynth::organOsc (Voice& v, const Preset& p, double c) noexcept
{
    const auto& table = sineTable();
    double sum = 0.0, weight = 0.0;
    for (size_t d = 0; d < 7; ++d)
    {
        const double level = p.drawbars[d];
        const double increment = c * drawbarRatios[d];
        if (level <= 0.0 || increment >= maxIncrement)
            continue;
        sum += level * tableSine (table, v.phase[d]);
        weight += level;
        advance (v.phase[d], increment);
    }
    // Seven full drawbars divide by 4.2, while a single one is not boosted, since the divisor
    // never goes below 1. Drawbars skipped for their pitch are left out of the weight.
    return sum / std::max (0.6 * weight, 1.0);
}

double CandySynth::pluckOsc (Voice& v, const Preset& p, double f) noexcept
{
    if (v.pluckLength < 2)
        return 0.0;
    // Loses 60 dB over the decay time; high notes decay up to twice as fast.
    const double seconds = (1.0 - 0.5 * std::min (f / 1500.0, 1.0)) * std::max ((double) p.modDecay, 0.1);
    // The loop is passed about f times a second, so g is the loss for one pass: 1 s at 1500 Hz
    // gives 0.9954. The string's length was fixed at note-on, so f sets the damping here and not
    // the pitch.
    const double g = std::exp (-6.907755278982137 / (seconds * f));
    const auto i = (size_t) v.pluckIndex;
    const float x = v.pluckLine[i];
    v.pluckLine[i] = (float) ((v.pluckLast + x) * 0.5 * g);
    v.pluckLast = x;
    if (++v.pluckIndex >= v.pluckLength)
        v.pluckIndex = 0;
    return 2.2 * x;
}

double CandySynth::pianoOsc (Voice& v, const Preset& p, double c) noexcept
{
    const auto& table = sineTable();
    double x = 0.0;
    for (size_t k = 0; k < (size_t) v.partialCount; ++k)
    {
        const double a = tableSine (table, v.partialPhase[k]);
        const double b = tableSine (table, v.partialPhaseB[k]);
        // Two strings per partial, averaged; with a detune of 2 cents, a 440 Hz partial beats
        // about once every 2 s.
        x += v.partialAmp[k] * v.partialEnv[k] * (a + b) * 0.5;
        v.partialEnv[k] *= v.partialDecay[k];
        const double h = std::min (v.partialRatio[k] * c, maxIncrement);
        advance (v.partialPhase[k], h);
        advance (v.partialPhaseB[k], std::min (h * v.stringDetune, maxIncrement));
    }
    if (v.time < 0.012)
        x += v.velocity * (1.0 - v.time / 0.012) * random() * p.noise * 0.6;
    return x * 0.55;
}

double CandySynth::subtractiveOsc (Voice& v, const Preset& p, double c) noexcept
{
    const bool osc2On = isOscOn (p.osc2Wave) && p.osc2Level > 0.0f;
    double x = 0.0;
    for (size_t j = 0; j < (size_t) v.unisonCount; ++j)
    {
        const double h = std::min (v.unisonRatio[j] * c, maxIncrement);
        x += (p.osc1Wave == Wave::noise ? random() : periodicWave (p.osc1Wave, v.phase[j], h)) * v.unisonGain;
        advance (v.phase[j], h);
        if (osc2On)
        {
            const double h2 = std::min (h * v.osc2Ratio, maxIncrement);
            x += (p.osc2Wave == Wave::noise ? random() : periodicWave (p.osc2Wave, v.phase2[j], h2)) * p.osc2Level
                 * v.unisonGain;
            advance (v.phase2[j], h2);
        }
    }
    if (p.noise > 0.0f)
        x += p.noise * random();
    return x;
}

double CandySynth::filter (Voice& v, const Preset& p, double x, double f) noexcept
{
    const double sr = sampleRate;
    v.filterEnv *= v.filterEnvMul;
    const double keyFactor = p.keyTracking != 0.0f ? std::exp2 (p.keyTracking * std::log2 (f / middleC)) : 1.0;
    // filterEnvAmount is in Hz and added after key tracking, so the note does not scale it;
    // velocity lets 0.4 to 1 of it through.
    double fc = p.cutoff * keyFactor + (0.6 * v.velocity + 0.4) * p.filterEnvAmount * v.filterEnv;
    if (p.filterLfoDepth > 0.0f)
        fc *= std::exp2 ((tableSine (sineTable(), lfoPhase) - 0.4) * p.filterLfoDepth);
    // The tangent below grows without bound towards half the sample rate; the upper limit keeps g
    // at about 6.3 or less.
    fc = std::clamp (fc, 30.0, 0.45 * sr);

    // Topology-preserving state-variable low-pass.
    const double g = std::tan (3.14159265358979323846 * fc / sr);
    // Damping: 2 without resonance and about 0.11 at the 0.97 limit, so it stays above 0 and the
    // ringing dies away.
    const double k = 2.0 - 1.95 * std::clamp ((double) p.resonance, 0.0, 0.97);
    const double a1 = 1.0 / (1.0 + g * (g + k));
    const double a2 = g * a1;
    const double a3 = g * a2;
    double& s1 = v.svfState[0];
    double& s2 = v.svfState[1];
    const double d = x - s2;
    const double bp = a1 * s1 + a2 * d;
    const double lp = s2 + a2 * s1 + a3 * d;
    // Both outputs need the old states, so these are updated last; they are references into the
    // voice and carry over to its next sample.
    s1 = 2.0 * bp - s1;
    s2 = 2.0 * lp - s2;
    return lp;
}

} // namespace murmel
