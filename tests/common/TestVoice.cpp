#include "TestVoice.h"

#include <algorithm>
#include <cmath>

namespace murmel::test
{

namespace
{

constexpr double twoPi = 6.283185307179586476925286766559;

/** Spectral envelope of the vocal tract: a floor plus two formant bumps. */
double formantGain (double hz, const TestVoiceStyle& s)
{
    const auto bump = [] (double f, double centre, double width)
    {
        const double d = (f - centre) / width;
        return std::exp (-d * d);
    };
    return 0.15 + bump (hz, s.formant1Hz, s.formant1Width) + 0.6 * bump (hz, s.formant2Hz, s.formant2Width);
}

/** A small deterministic noise source, so every run renders the same take. */
struct Noise
{
    uint32_t state;

    double next()
    {
        state = state * 1664525u + 1013904223u;
        return (double) (state >> 8) / (double) (1u << 24) * 2.0 - 1.0;
    }
};

/** Amplitude envelope of one note: a smooth rise, a hold and a short fall, or
    no fall when the next note follows without a gap. */
double noteEnvelope (double t, double length, bool fallsAtEnd, const TestVoiceStyle& s)
{
    double e = 1.0;
    if (t < s.attackSeconds)
        e = 0.5 - 0.5 * std::cos (0.5 * twoPi * t / s.attackSeconds);
    if (fallsAtEnd && t > length - s.releaseSeconds)
        e *= std::max (0.0, (length - t) / s.releaseSeconds);
    return e;
}

} // namespace

double hzOfNote (double note, double a4)
{
    return a4 * std::pow (2.0, (note - 69.0) / 12.0);
}

TestVoiceTake renderTestVoice (const std::vector<SungNote>& melody, const TestVoiceStyle& style)
{
    const double sr = style.sampleRate;
    TestVoiceTake take;

    double total = style.leadInSeconds + style.tailSeconds;
    for (const auto& n : melody)
        total += n.seconds + n.gapAfter;
    take.samples.assign ((size_t) std::ceil (total * sr), 0.0f);

    Noise noise { style.seed * 2654435761u + 12345u };
    double phase = 0.0;       // of the fundamental, in cycles
    double previousWhite = 0.0; // breath is tilted towards the highs like air noise
    double previousHz = melody.empty() ? 220.0 : melody.front().hz;
    bool legatoFromPrevious = false;
    auto position = (int64_t) std::lround (style.leadInSeconds * sr);

    for (size_t k = 0; k < melody.size(); ++k)
    {
        const auto& note = melody[k];
        const auto length = (int64_t) std::lround (note.seconds * sr);
        const bool fallsAtEnd = note.gapAfter > 0.0 || k + 1 == melody.size();
        take.noteStarts.push_back (position);

        for (int64_t i = 0; i < length && position + i < (int64_t) take.samples.size(); ++i)
        {
            const double t = (double) i / sr;

            double hz = note.hz;
            if (legatoFromPrevious && t < style.glideSeconds)
                hz = previousHz * std::pow (note.hz / previousHz, t / style.glideSeconds);
            hz *= std::pow (2.0, style.vibratoCents / 1200.0 * std::sin (twoPi * style.vibratoHz * t));

            phase += hz / sr;
            phase -= std::floor (phase);

            // Harmonics up to 8 kHz (and well below Nyquist), falling like a
            // glottal pulse, each weighted by the formants at its frequency.
            double voicedSample = 0.0;
            const int harmonics = (int) std::min (8000.0, 0.45 * sr) / (int) std::max (hz, 1.0);
            for (int h = 1; h <= harmonics; ++h)
                voicedSample += std::sin (twoPi * h * phase) * formantGain (h * hz, style) / h;

            const double white = noise.next();
            const double breath = white - 0.7 * previousWhite;
            previousWhite = white;

            const double envelope = legatoFromPrevious ? noteEnvelope (t + style.attackSeconds, note.seconds + style.attackSeconds, fallsAtEnd, style)
                                                       : noteEnvelope (t, note.seconds, fallsAtEnd, style);
            const double sample = envelope * style.level * (0.35 * voicedSample + style.breathLevel * breath);
            take.samples[(size_t) (position + i)] = (float) sample;
        }

        position += length + (int64_t) std::lround (note.gapAfter * sr);
        previousHz = note.hz;
        legatoFromPrevious = note.gapAfter <= 0.0;
    }

    return take;
}

} // namespace murmel::test
