/*
 * Plays one zone of the sampler's current map as a synthesiser voice. startNote chooses the zone
 * and resets the envelope and filter; renderNextBlock then reads the audio at a fractional
 * position, shapes it and adds it to the output. The zone pointer is also the playing state: it is
 * null when nothing was found and after end(). prepare has to come first, since pitchStep divides
 * by the output rate.
 */
#include "sound/sampler/ZoneVoice.h"

#include "sound/sampler/LfoShape.h"
#include "sound/sampler/MapSound.h"
#include "sound/sampler/MurmelSampler.h"

#include <cmath>

namespace murmel
{
namespace
{
// The pan law's gain: cos/sin of the pan angle times 1.41 (not sqrt 2), so a
// centred zone comes out 0.3 % below unity on each side.
constexpr double panScale = 1.41;

// 4-point Catmull-Rom at a fractional frame; neighbours outside the audio repeat
// its first or last frame.
float interpolate (const float* x, int frames, double position) noexcept
{
    const auto j = (int) position;
    const auto t = (float) (position - j);
    float xm1, x0, x1, x2;

    // The fast path needs one neighbour before the frame and two after it; near the ends each
    // index is limited instead.
    if (j >= 1 && j + 2 < frames)
    {
        xm1 = x[j - 1], x0 = x[j], x1 = x[j + 1], x2 = x[j + 2];
    }
    else
    {
        const auto at = [x, frames] (int k) { return x[juce::jlimit (0, frames - 1, k)]; };
        xm1 = at (j - 1), x0 = at (j), x1 = at (j + 1), x2 = at (j + 2);
    }

    const auto c1 = (x1 - xm1) * 0.5f;
    const auto c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
    const auto c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
    // The curve passes through x0 at t = 0 and x1 at t = 1, so whole positions give the stored
    // samples unchanged.
    return ((c3 * t + c2) * t + c1) * t + x0;
}

struct PanGains
{
    double left, right;
};

PanGains panGains (double pan) noexcept
{
    // Maps -1..1 to angles from 0 to a quarter turn. The limits matter because the LFO can push
    // the pan past either side.
    const auto theta = pan < -1.0 ? 0.0 : (juce::jmin (pan, 1.0) + 1.0) * juce::MathConstants<double>::pi / 4.0;
    return { std::cos (theta) * panScale, std::sin (theta) * panScale };
}
} // namespace

ZoneVoice::ZoneVoice (MurmelSampler& s) : owner (s) {}

ZoneVoice::~ZoneVoice() = default;

bool ZoneVoice::canPlaySound (juce::SynthesiserSound* sound)
{
    return dynamic_cast<MapSound*> (sound) != nullptr;
}

void ZoneVoice::prepare (double sampleRate)
{
    outputRate = sampleRate;
    envelope.setSampleRate (sampleRate);
    filter.setType (juce::dsp::StateVariableTPTFilterType::lowpass);
    // One channel is enough, because renderNextBlock filters only the mid signal.
    filter.prepare ({ sampleRate, 64, 1 });
}

void ZoneVoice::startNote (int midiNote, float velocity, juce::SynthesiserSound*, int pitchWheel)
{
    map = owner.currentMap;
    zone = map != nullptr ? map->findZone (midiNote, zoneVelocity (velocity), owner.releasePhase) : nullptr;

    if (zone == nullptr)
    {
        // The synthesiser has already marked this voice as playing, so it must be freed for other
        // notes.
        clearCurrentNote();
        return;
    }

    note = midiNote;
    position = zone->zone.start;
    // The wheel rests at 8192: 0 gives -1 and 16383 just under +1.
    bend = (pitchWheel - 8192) / 8192.0;
    // Velocity scales the level from 0.2 to 1, so a velocity of 0.5 at 0 dB gives 0.6.
    amp = (0.8 * velocity + 0.2) * juce::Decibels::decibelsToGain ((double) zone->zone.gain);

    envelope.setParameters (owner.adsr);
    // noteOn alone would start the attack from the level a previous note left behind.
    envelope.reset();
    envelope.noteOn();

    filter.reset();
    // Zero makes the first rendered sample set the filter.
    counter = 0;
}

void ZoneVoice::stopNote (float, bool allowTailOff)
{
    if (! allowTailOff)
    {
        end();
        return;
    }

    // A one-shot ignores the release of its key and plays on to its end.
    if (zone == nullptr || zone->zone.mode == PlayMode::oneShot || ! envelope.isActive())
        return;

    envelope.noteOff();
}

void ZoneVoice::pitchWheelMoved (int value)
{
    bend = (value - 8192) / 8192.0;
}

void ZoneVoice::end() noexcept
{
    envelope.reset();
    clearCurrentNote();
    zone = nullptr;
}

double ZoneVoice::pitchStep (float lfo) const noexcept
{
    const auto& z = zone->zone;
    const auto lfoSemitones = owner.lfoTarget == (int32_t) LfoTarget::pitch ? 2.0 * lfo : 0.0;
    const auto semitones = owner.bendRange * bend + (note - z.root) + z.tune / 100.0 + lfoSemitones;
    // The ratio of the rates keeps the pitch right at any output rate: a 48000 Hz file played an
    // octave above its root at 96000 Hz advances 2 x 0.5 = 1 frame per sample.
    return std::pow (2.0, semitones / 12.0) * zone->sourceSampleRate / outputRate;
}

void ZoneVoice::updateFilter (float lfo) noexcept
{
    auto fc = (double) owner.cutoff;
    if (owner.lfoTarget == (int32_t) LfoTarget::filter)
        fc *= std::pow (2.0, 3.0 * lfo);
    // The upper limit stays below half the sample rate, where the filter's tangent would run away.
    // At 48000 Hz it is 21600 Hz.
    fc = fc < 30.0 ? 30.0 : juce::jmin (fc, 0.45 * outputRate);

    auto q = owner.resonance;
    q = q < 0.5f ? 0.5f : juce::jmin (q, 10.0f);

    // Each setter recomputes the coefficients (one tangent), so the resonance is
    // only handed over when it moved.
    filter.setCutoffFrequency ((float) fc);
    if (filter.getResonance() != q)
        filter.setResonance (q);
}

void ZoneVoice::renderNextBlock (juce::AudioBuffer<float>& output, int startSample, int numSamples)
{
    if (zone == nullptr || ! isVoiceActive())
        return;

    const auto& z = zone->zone;
    // Not null here: findZone returns only zones that have audio.
    const auto& audio = *zone->buffer;
    const auto frames = audio.getNumSamples();
    const auto stereo = audio.getNumChannels() > 1;
    const auto* left = audio.getReadPointer (0);
    const auto* right = stereo ? audio.getReadPointer (1) : left;

    const auto loopLen = (double) z.loopEnd - z.loopStart;
    const auto looping = (z.mode == PlayMode::loop || z.mode == PlayMode::crossfadeLoop)
                      && z.loopEnd > z.loopStart + 1;
    // Leaving out a crossfade of 0 also keeps the division by it below from being reached.
    const auto fading = z.mode == PlayMode::crossfadeLoop && z.crossfade >= 1;
    const auto fadeStart = (double) z.loopEnd - z.crossfade;

    const auto target = owner.lfoTarget;
    const auto& lfoBuffer = owner.lfoBuffer;
    const auto lastLfo = (int) lfoBuffer.size() - 1;

    // Without an LFO on pitch or pan these stay the same for the whole call.
    auto step = pitchStep (0.0f);
    auto pan = panGains (z.pan);

    auto* out0 = output.getWritePointer (0);
    auto* out1 = output.getNumChannels() > 1 ? output.getWritePointer (1) : nullptr;

    for (int i = startSample; i < startSample + numSamples; ++i)
    {
        // Indexed like the output, from the start of the block. A short LFO buffer repeats its
        // last value and an empty one gives 0.
        const auto lfo = lastLfo >= 0 ? lfoBuffer[(size_t) juce::jmin (i, lastLfo)] : 0.0f;

        if (target == (int32_t) LfoTarget::pitch)
            step = pitchStep (lfo);

        // Counted from the start of the note, not of the block, so the spacing of 16 samples does
        // not depend on the block size.
        if (counter % 16 == 0)
            updateFilter (lfo);

        auto l = interpolate (left, frames, position);
        auto r = stereo ? interpolate (right, frames, position) : l;

        if (fading && position >= fadeStart)
        {
            // For a loop of 1000..5000 with a crossfade of 400, frame 4600 starts to blend in
            // frame 600. At 5000 the weight reaches 1 on frame 1000, exactly where the loop jumps
            // to, so the jump is not heard.
            const auto w = (float) ((position - fadeStart) / z.crossfade);
            const auto shifted = position - loopLen;
            l = (1.0f - w) * l + w * interpolate (left, frames, shifted);
            r = stereo ? (1.0f - w) * r + w * interpolate (right, frames, shifted) : l;
        }

        const auto e = envelope.getNextSample();
        auto a = (double) e * amp * owner.gain;
        if (target == (int32_t) LfoTarget::amp)
            a *= juce::jlimit (0.0, 2.0, 1.0 + lfo);

        // Mid and side are split so that one filter serves both channels; the side passes
        // unfiltered. m + s and m - s turn them back into left and right.
        const auto m = filter.processSample (0, (l + r) * 0.5f);
        const auto s = stereo ? (l - r) * 0.5f : 0.0f;

        if (target == (int32_t) LfoTarget::pan)
            pan = panGains ((double) z.pan + lfo);

        // Added, not assigned, because the voices share the output buffer.
        out0[i] += (float) ((m + s) * a * pan.left);
        if (out1 != nullptr)
            out1[i] += (float) ((m - s) * a * pan.right);

        position += step;
        if (looping && position >= z.loopEnd)
            position -= loopLen;
        ++counter;

        // Tested after the wrap, so a loop that ends at the zone's end goes on until the envelope
        // finishes.
        if (position >= z.end || ! envelope.isActive())
        {
            end();
            return;
        }
    }
}

} // namespace murmel
