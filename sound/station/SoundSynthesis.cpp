// The sound maker's synthesis. Every step is a plain function of the recipe and the
// rate, so a recipe with the same seed always gives the same samples; the noise comes
// from a fixed linear congruential generator, never from the framework's random.
#include "sound/station/SoundMaker.h"

#include "sound/fx/TapeSim.h"

#include <cmath>

namespace murmel
{
namespace
{
constexpr double twoPi = juce::MathConstants<double>::twoPi;

/** The drand48 multiplier and increment over the whole 64 bits. */
class Noise
{
public:
    // Going through 32 bits first keeps a negative seed from spreading its sign into the upper
    // half: -1 starts as 4294967295.
    explicit Noise (int32_t seed) : state ((uint64_t) (uint32_t) seed) {}

    /** One draw in -1 .. 1. */
    float next()
    {
        // Unsigned overflow wraps modulo 2^64, which the generator relies on.
        state = state * 25214903917ull + 11ull;
        auto u = (float) (uint32_t) (state >> 16) * (1.0f / 4294967296.0f);
        // The largest 32-bit values round up to 2^32 as a float, which would make u exactly 1.
        if (u >= 1.0f)
            u = 0.99999988f;
        return 2.0f * u - 1.0f;
    }

private:
    uint64_t state;
};

// What a generator needs for one sound. It refers to the buffer owned by make, and make fills the
// members in this order, so reordering them breaks that initialiser.
struct Voice
{
    juce::AudioBuffer<float>& out;
    int frames;
    double rate;
    double f;     // pitch, clamped
    float g;      // brightness, clamped
    Noise noise;

    double t (int i) const { return (double) i / rate; }
    void set (int i, float value) { out.setSample (0, i, value); out.setSample (1, i, value); }
};

/** 1 - e^(-2 pi fc / rate) in single precision, with the rounded constant the filters were voiced with. */
float onePoleCoefficient (float cutoff, double rate)
{
    return 1.0f - std::exp (cutoff * -6.2832f / (float) rate);
}

void tone (Voice& v)
{
    const double w = twoPi * v.f;
    float drift = 0.0f;
    for (int i = 0; i < v.frames; ++i)
    {
        // Each sample moves 2 percent towards a fresh random value, which smooths the noise into a
        // slow wander.
        drift += (v.noise.next() - drift) * 0.02f;
        const auto t = v.t (i);
        const auto s1 = (float) std::sin (w * t), s2 = (float) std::sin (2.0 * w * t);
        v.set (i, (s1 + 0.12f * v.g * s2 + 0.6f * v.g * drift) * 0.7f);
    }
}

void kick (Voice& v)
{
    const int clickLength = (int) (0.004 * v.rate);
    const float decay = 4.0f + 4.0f * v.g;
    double phase = 0.0;
    for (int i = 0; i < v.frames; ++i)
    {
        const auto t = v.t (i);
        const float click = i < clickLength ? v.noise.next() * 0.4f * v.g : 0.0f;
        // The frequency falls from 155 Hz towards 45 Hz. Summing the phase per sample keeps the
        // sine continuous while the pitch moves.
        phase += twoPi * (45.0 + 110.0 * std::exp (-28.0 * t)) / v.rate;
        const auto body = (float) std::exp (-(double) decay * t) * (float) std::sin (phase);
        v.set (i, (body + click) * 0.95f);
    }
}

void snare (Voice& v)
{
    // Brightness moves the cutoff from 1200 to 5200 Hz.
    const float c = onePoleCoefficient (4000.0f * v.g + 1200.0f, v.rate);
    float a = 0.0f, b = 0.0f;
    for (int i = 0; i < v.frames; ++i)
    {
        const float n = v.noise.next();
        // Two low-passes in a row leave the low part in b, so n - b below is the high part of the
        // noise. A higher cutoff therefore gives a thinner rattle.
        a += (n - a) * c;
        b += (a - b) * c;
        const auto t = v.t (i);
        const float body = (float) std::sin (twoPi * 185.0 * t) * (float) std::exp (-22.0 * t);
        v.set (i, (float) std::exp (-14.0 * t) * (n - b) * 0.8f + body * 0.6f);
    }
}

void hat (Voice& v)
{
    static constexpr double partials[] { 600.0, 900.0, 1248.0, 1629.0, 2037.0, 2463.0 };
    float h = 0.0f;
    for (int i = 0; i < v.frames; ++i)
    {
        const auto t = v.t (i);
        float metal = 0.0f;
        // Only the sign of each sine is used, giving six square waves. Their sum lies in -6 .. 6,
        // hence the division by 6.
        for (auto fk : partials)
            metal += std::sin (twoPi * fk * t) > 0.0 ? 1.0f : -1.0f;
        metal /= 6.0f;
        const float x = metal * 0.5f + v.noise.next() * 0.5f;
        h += (x - h) * 0.6f;
        // The decay rate runs from 30 to 70 per second, so a brighter hat is also shorter.
        // Subtracting h removes the lows.
        v.set (i, (float) std::exp (-(40.0 * (double) v.g + 30.0) * t) * (x - h) * 1.6f);
    }
}

void pluck (Voice& v)
{
    // The string is a ring of noise one period long, about 130 samples for 369 Hz at 48000 Hz, and
    // its length sets the pitch.
    const int n = SoundMaker::pluckLength (v.f, v.rate);
    std::vector<float> line ((size_t) n);
    for (auto& s : line)
        s = v.noise.next();

    const float k = 0.5f + 0.49f * v.g;
    int j = 0;
    for (int i = 0; i < v.frames; ++i)
    {
        const float y = line[(size_t) j];
        // Each sample is mixed with its neighbour before it comes round again, which damps the
        // highs first. At k = 0.5 the two weigh the same and the tone dulls fastest; at 0.99 it
        // stays bright. The factor 0.996 makes the loop die away.
        line[(size_t) j] = (y * k + line[(size_t) ((j + 1) % n)] * (1.0f - k)) * 0.996f;
        v.set (i, 0.8f * y);
        j = (j + 1) % n;
    }
}

void bell (Voice& v)
{
    const double w = twoPi * v.f;
    const float index = 4.0f * v.g + 1.0f;
    for (int i = 0; i < v.frames; ++i)
    {
        const auto t = v.t (i);
        // The modulation fades at 2.5 per second and the envelope at 1.6, so the bell becomes
        // purer as it rings out.
        const float m = index * (float) std::exp (-2.5 * t) * (float) std::sin (3.5 * w * t);
        const auto envelope = (float) std::exp (-1.6 * t);
        v.out.setSample (0, i, (float) std::sin (w * t + m) * envelope * 0.8f);
        // The right channel is 0.3 percent sharper, so the two sides drift apart slowly.
        v.out.setSample (1, i, (float) std::sin (1.003 * w * t + m) * envelope * 0.8f);
    }
}

void pad (Voice& v)
{
    const float c = onePoleCoefficient (5000.0f * v.g + 300.0f, v.rate);
    // Fixed, differing start phases keep the four saws from starting in step, and keep the result
    // repeatable.
    double phase[4] { 0.2, 0.7, 0.4, 0.1 };
    static constexpr double ratio[4] { 1.012, 1.005, 0.996, 0.989 };
    float pR = 0.0f, pL = 0.0f;
    for (int i = 0; i < v.frames; ++i)
    {
        float saw[4];
        for (int p = 0; p < 4; ++p)
        {
            phase[p] += v.f * ratio[p] / v.rate;
            // Wrapping to 0 .. 1 keeps the saw in range.
            phase[p] -= std::floor (phase[p]);
            saw[p] = (float) (2.0 * phase[p] - 1.0);
        }
        pR += (saw[0] + saw[2] - pR) * c;
        pL += (saw[1] + saw[3] - pL) * c;
        v.out.setSample (0, i, pL * 0.35f);
        v.out.setSample (1, i, pR * 0.35f);
    }
}

void tapeHiss (Voice& v)
{
    TapeSim sim;
    sim.prepare (v.rate);
    // The buffer is still silent here, so what comes out is what the simulator itself adds. The
    // gain after it lifts the level.
    sim.process (v.out.getArrayOfWritePointers(), 2, v.frames, 1.0f, 0.3f, 0.6f, 9000.0f * v.g + 3000.0f);
    v.out.applyGain (6.0f);
}

void drive (juce::AudioBuffer<float>& out, float amount)
{
    const float k = 8.0f * amount + 1.0f;
    // Dividing by tanh(k) maps full scale back to full scale: an input of 1 stays 1, while quieter
    // samples are raised.
    const float norm = std::tanh (k);
    for (int ch = 0; ch < out.getNumChannels(); ++ch)
    {
        auto* x = out.getWritePointer (ch);
        for (int i = 0; i < out.getNumSamples(); ++i)
            x[i] = std::tanh (k * x[i]) / norm;
    }
}

void tape (juce::AudioBuffer<float>& out, double rate, float amount)
{
    TapeSim sim;
    sim.prepare (rate);
    sim.process (out.getArrayOfWritePointers(), 2, out.getNumSamples(), 0.4f * amount, 0.5f * amount, amount,
                 20000.0f - 15000.0f * amount);
}

void fade (juce::AudioBuffer<float>& out, int32_t kind, double rate)
{
    const int frames = out.getNumSamples();
    const auto k = static_cast<SoundKind> (kind);
    const double inTime = k == SoundKind::pad ? 0.4 : (k == SoundKind::tone ? 0.02 : 0.001);
    const bool drum = k == SoundKind::kick || k == SoundKind::snare || k == SoundKind::hat;
    const double outTime = drum ? 0.01 : 0.08;
    // A quarter of the length is the limit, so the fades cannot overlap. A 0.05 s pad at 48000 Hz
    // has 2400 frames, and its 19200-frame fade-in is cut to 600. When a fade has no frames its
    // loop is skipped, so there is no division by zero.
    const int m = std::min ((int) (inTime * rate), frames / 4);
    const int o = std::min ((int) (rate * outTime), frames / 4);

    for (int ch = 0; ch < 2; ++ch)
    {
        auto* x = out.getWritePointer (ch);
        for (int i = 0; i < m; ++i)
            x[i] *= (float) i / (float) m;
        for (int j = 0; j < o; ++j)
            x[frames - o + j] *= 1.0f - (float) j / (float) o;
    }
}

void normalise (juce::AudioBuffer<float>& out)
{
    const float peak = std::max (out.getMagnitude (0, 0, out.getNumSamples()),
                                 out.getMagnitude (1, 0, out.getNumSamples()));
    // Silence is left as it is, since dividing by a near-zero peak would blow it up.
    if (peak <= 0.000001f)
        return;
    const float factor = 0.891f / peak;
    if (factor != 1.0f)
        out.applyGain (factor);
}
} // namespace

int SoundMaker::pluckLength (double freq, double rate)
{
    // The string loop reads a neighbour, so it needs at least two samples.
    return std::max (2, (int) std::lround (rate / juce::jlimit (20.0, 8000.0, freq)));
}

juce::AudioBuffer<float> SoundMaker::make (const SoundSpec& spec, double rate)
{
    const int frames = std::max (1, (int) (juce::jlimit (0.05, 8.0, spec.seconds) * rate));
    juce::AudioBuffer<float> out (2, frames);
    out.clear();

    Voice v { out, frames, rate, juce::jlimit (20.0, 8000.0, spec.freq), juce::jlimit (0.0f, 1.0f, spec.bright),
              Noise (spec.seed) };
    switch (spec.kind)
    {
        case (int32_t) SoundKind::tone:     tone (v); break;
        case (int32_t) SoundKind::kick:     kick (v); break;
        case (int32_t) SoundKind::snare:    snare (v); break;
        case (int32_t) SoundKind::hat:      hat (v); break;
        case (int32_t) SoundKind::pluck:    pluck (v); break;
        case (int32_t) SoundKind::bell:     bell (v); break;
        case (int32_t) SoundKind::pad:      pad (v); break;
        case (int32_t) SoundKind::tapeHiss: tapeHiss (v); break;
        // An unknown kind leaves the buffer silent.
        default: break;
    }

    if (spec.drive > 0.001f)
        drive (out, spec.drive);
    // The hiss has already been through the tape simulator.
    if (spec.tape > 0.001f && spec.kind != (int32_t) SoundKind::tapeHiss)
        tape (out, rate, spec.tape);
    // The fade can lower the peak, so normalising has to come last to reach the intended level.
    fade (out, spec.kind, rate);
    normalise (out);
    return out;
}

} // namespace murmel
