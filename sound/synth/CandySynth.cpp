/*
 * Turns a block's MIDI events into sound: render walks the events and the samples together, handle
 * routes an event to the drum slots or the voices, and voice() and addDrums make the sample that
 * is added to the output. startVoice works out a note's coefficients once, so the per-sample code
 * can reuse them. prepare has to run first, because it sizes the string buffers and resets the
 * noise generator that voices and drums share. The voices live in a fixed array, and a note that
 * finds none idle takes over the oldest one.
 */
#include "sound/synth/CandySynth.h"

#include <algorithm>
#include <cmath>

namespace murmel
{

// Runs at every voice start, on the audio thread, so the string buffer is filled with zeros and
// keeps its size instead of being reallocated. Note, channel, velocity, stage and stamp are left
// alone; prepare and startVoice set those themselves.
void Voice::reset() noexcept
{
    phase.fill (0.0);
    phase2.fill (0.0);
    modPhase = 0.0;
    ampEnv = filterEnv = fmEnv = pitchEnv = 0.0;
    time = 0.0;
    svfState.fill (0.0);
    partialPhase.fill (0.0);
    partialPhaseB.fill (0.0);
    partialAmp.fill (0.0);
    partialEnv.fill (0.0);
    partialDecay.fill (0.0);
    partialRatio.fill (0.0);
    partialCount = 0;
    unisonRatio.fill (0.0);
    decayCoef = releaseMul = fmEnvMul = pitchEnvMul = filterEnvMul = glideCoef = 0.0;
    pluckLength = pluckIndex = 0;
    pluckLast = 0.0f;
    currentNote = -1.0;
    stringDetune = osc2Ratio = unisonGain = attackInc = 1.0;
    unisonCount = 1;
    std::fill (pluckLine.begin(), pluckLine.end(), 0.0f);
}

void CandySynth::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    sineTable();
    // The result is dropped on purpose: the bank is built on its first use, and that must not
    // happen inside render.
    presets();

    // Room for one period of a 20 Hz string plus a small margin, 2404 samples at 48 kHz;
    // startPluck clamps longer periods to fit.
    const auto lineSize = (size_t) (int) (newSampleRate / 20.0) + 4;
    for (auto& v : voices)
    {
        v.pluckLine.assign (lineSize, 0.0f);
        v.reset();
        v.note = -1;
        v.channel = 0;
        v.velocity = 0.0f;
        v.stamp = 0;
        v.stage = VoiceStage::idle;
    }
    for (auto& d : drums)
        d = DrumVoice {};
    channelBend.fill (0.0);
    noiseState = 0x1234567;
    lfoPhase = 0.0;
}

const Preset& CandySynth::selectedPreset() const noexcept
{
    const auto& bank = presets();
    const auto index = std::clamp (presetIndex, 0, (int32_t) bank.size() - 1);
    return bank[(size_t) index];
}

void CandySynth::render (const EventList& events, float* out, int numSamples) noexcept
{
    // One preset serves the whole block, so a changed presetIndex takes effect at the next call,
    // also for voices already sounding.
    const Preset& preset = selectedPreset();
    const bool voicesRun = preset.engine != SynthEngine::off;
    const MidiEvent* cursor = events.begin();

    for (int i = 0; i < numSamples; ++i)
    {
        // The list is taken in order: a late event holds back those behind it.
        while (cursor != events.end() && cursor->sampleOffset <= i)
            handle (*cursor++, preset);

        float sum = 0.0f;
        if (voicesRun)
        {
            // The filter LFO belongs to the synth and moves once per sample, before the voices
            // read it, so its speed does not depend on how many are sounding.
            lfoPhase += preset.filterLfoRate / sampleRate;
            if (lfoPhase >= 1.0)
                lfoPhase -= 1.0;
            for (auto& v : voices)
                if (v.stage != VoiceStage::idle)
                    sum += voice (v, preset);
        }
        addDrums (sum);
        out[i] += sum;
    }

    while (cursor != events.end())
        handle (*cursor++, preset);
}

void CandySynth::handle (const MidiEvent& event, const Preset& preset) noexcept
{
    const int ch = event.status & 15;
    if (ch == drumChannel)
    {
        handleDrum (event);
        return;
    }

    switch (event.status & 0xf0)
    {
        case 0x90:
            if (event.data2 == 0)
                noteOff (ch, event.data1);
            else
                noteOn (ch, event.data1, event.data2, preset);
            break;
        case 0x80:
            noteOff (ch, event.data1);
            break;
        case 0xb0:
            if (event.data1 == 120 || event.data1 == 123)
                releaseAll();
            break;
        case 0xe0:
            // The two 7-bit halves make 0..16383 with 8192 as the centre: data2 96 and data1 0
            // give 12288, hence 0.5, which voice() turns into one semitone at a bendRange of 2.
            channelBend[(size_t) ch] = ((double) ((event.data2 << 7) | event.data1) - 8192.0) / 8192.0;
            break;
        default:
            break;
    }
}

void CandySynth::handleDrum (const MidiEvent& event) noexcept
{
    // Note-offs are ignored: a hit runs out its own length, and a new one on the same slot
    // restarts it from age 0.
    if (event.status != 0x99 || event.data2 == 0)
        return;
    const int slot = event.data1 == 36 ? 0 : (event.data1 == 38 ? 1 : 2);
    auto& d = drums[(size_t) slot];
    d.kind = slot;
    d.age = 0.0;
    d.phase = d.hatState = d.snareLow1 = d.snareLow2 = 0.0;
    d.velocity = event.data2 / 127.0;
}

void CandySynth::noteOn (int channel, int note, int velocity, const Preset& preset) noexcept
{
    if (preset.engine == SynthEngine::off)
        return;

    if (preset.mono)
    {
        for (auto& v : voices)
        {
            // A voice in release does not count as held, so a note played after the key is let go
            // starts afresh with a new attack.
            const bool held = v.stage == VoiceStage::attack || v.stage == VoiceStage::decay
                              || v.stage == VoiceStage::sustain;
            if (held && v.channel == channel)
            {
                // Legato: the envelopes run on, only the target pitch moves.
                v.note = note;
                v.velocity = (float) velocity / 127.0f;
                if (preset.glideTime <= 0.0f)
                    v.currentNote = note;
                return;
            }
        }
    }
    startVoice (allocateVoice(), channel, note, velocity, preset);
}

void CandySynth::noteOff (int channel, int note) noexcept
{
    // The same note may ring on several voices, so the search does not stop at the first match.
    // Idle voices keep their last note number and must be skipped, or they would wake up in
    // release. After a legato change a voice answers to the newer note, so letting go of the
    // earlier key leaves it sounding.
    for (auto& v : voices)
        if (v.note == note && v.channel == channel && v.stage != VoiceStage::idle)
            v.stage = VoiceStage::release;
}

void CandySynth::releaseAll() noexcept
{
    for (auto& v : voices)
        if (v.stage != VoiceStage::idle)
            v.stage = VoiceStage::release;
}

Voice& CandySynth::allocateVoice() noexcept
{
    for (auto& v : voices)
        if (v.stage == VoiceStage::idle)
            return v;

    // All busy: steal the oldest note-on; strict < keeps the lowest index on ties.
    Voice* oldest = &voices[0];
    for (auto& v : voices)
        if (v.stamp < oldest->stamp)
            oldest = &v;
    return *oldest;
}

void CandySynth::startVoice (Voice& v, int channel, int note, int velocity, const Preset& p) noexcept
{
    const double sr = sampleRate;
    v.reset();
    v.note = note;
    v.channel = channel;
    v.velocity = (float) velocity / 127.0f;
    v.stage = VoiceStage::attack;
    v.stamp = ++stampCounter;
    v.currentNote = note;
    v.filterEnv = v.fmEnv = v.pitchEnv = 1.0;

    // Fixed, staggered start phases keep unison copies from adding up in step at the attack.
    // organOsc uses the first seven of the same phases for its drawbars.
    for (int i = 0; i < Voice::maxUnison; ++i)
    {
        const double a = 0.137 * i, b = 0.291 * i;
        v.phase[(size_t) i] = a - std::floor (a);
        v.phase2[(size_t) i] = b - std::floor (b);
    }
    v.modPhase = 0.037;

    v.attackInc = 1.0 / std::max ((double) p.attack * sr, 1.0);
    // The time constant is 0.3 of the preset's decay, so after the full decay time about 3.6 % of
    // the distance to sustain is left.
    v.decayCoef = 1.0 - std::exp (-1.0 / (std::max ((double) p.decay, 0.001) * sr * 0.3));
    v.releaseMul = std::exp (-1.0 / (0.3 * std::max ((double) p.release, 0.01) * sr));
    v.fmEnvMul = std::exp (-1.0 / (std::max ((double) p.modDecay, 0.01) * sr));
    v.pitchEnvMul = std::exp (-1.0 / (sr * std::max ((double) p.modDecay, 0.005)));
    v.filterEnvMul = std::exp (-1.0 / (sr * std::max ((double) p.filterEnvDecay, 0.01)));
    v.glideCoef = p.glideTime > 0.0f ? 1.0 - std::exp (-1.0 / (sr * p.glideTime)) : 1.0;

    const int u = std::clamp (p.unisonVoices, 1, Voice::maxUnison);
    v.unisonCount = u;
    v.unisonGain = 1.0 / std::sqrt ((double) u);
    // Copies spread evenly around the centre: three voices with a detune of 20 sit at -10, 0 and
    // +10 cents. A single voice takes the other branch, as u - 1 would divide by zero.
    if (p.unisonVoices > 1)
        for (int i = 0; i < u; ++i)
            v.unisonRatio[(size_t) i] = std::pow (2.0, ((double) i / (u - 1) - 0.5) * p.unisonDetune / 1200.0);
    else
        v.unisonRatio[0] = 1.0;
    v.osc2Ratio = std::pow (2.0, (p.osc2Cents / 100.0 + p.osc2Semitones) / 12.0);

    if (p.engine == SynthEngine::pluck)
        startPluck (v, p);
    else if (p.engine == SynthEngine::piano)
        startPiano (v, p);
}

void CandySynth::startPluck (Voice& v, const Preset& p) noexcept
{
    if (v.pluckLine.empty())
        return;
    const double f = a4 * std::pow (2.0, (v.note - 69) / 12.0);
    const auto longest = (long) v.pluckLine.size() - 1;
    // The period in samples: note 69 at 432 Hz and 48 kHz gives 111. The lower bound matches
    // pluckOsc, which is silent below 2.
    v.pluckLength = (int32_t) std::clamp (std::lround (sampleRate / f), 2L, longest);

    // A low-passed noise burst; brightness sets how much of the noise gets through.
    const double b = std::clamp ((double) p.fmIndex, 0.05, 1.0);
    const double level = 0.4 * v.velocity + 0.6;
    double s = 0.0, sum = 0.0;
    for (int i = 0; i < v.pluckLength; ++i)
    {
        s += (random() - s) * b;
        v.pluckLine[(size_t) i] = (float) (level * s);
        sum += level * s;
    }

    // The string's loop filter keeps a burst's average while it damps the tone, so
    // on a short (high) string an uncentred burst would ring on as a DC offset that
    // thumps through the effects and clicks when the voice is stolen.
    const auto mean = (float) (sum / v.pluckLength);
    for (int i = 0; i < v.pluckLength; ++i)
        v.pluckLine[(size_t) i] -= mean;
    v.pluckIndex = 0;
    v.pluckLast = 0.0f;
}

void CandySynth::startPiano (Voice& v, const Preset& p) noexcept
{
    const double sr = sampleRate;
    const double f = a4 * std::pow (2.0, (v.note - 69) / 12.0);
    v.stringDetune = std::pow (2.0, p.pianoDetune / 1200.0);

    // Stiff strings: partials run sharp, high notes and high partials die sooner.
    const double inharmonicity = 0.00025 * std::pow (std::max (f / 261.6, 0.3), 1.5);
    // Time for the first partial to fall by about 60 dB, before pianoDecay scales it: 9 s at 110
    // Hz, 3.8 s at 440 Hz.
    const double seconds = std::clamp (9.0 - 2.6 * std::log2 (std::max (f / 110.0, 0.25)), 1.2, 12.0) * p.pianoDecay;
    // Exponent applied to the partial number, so a harder strike sounds brighter: at brightness 1
    // and full velocity it is -1.06, and partial 2 gets 0.48 of the first.
    const double rollOff = 0.45 * p.pianoBrightness * (0.6 * v.velocity + 0.6) - 1.6;

    int count = 0;
    for (int k = 1; k <= Voice::maxPartials; ++k)
    {
        const double ratio = k * std::sqrt (1.0 + inharmonicity * k * k);
        // Ratios grow with k, so once one partial is too high the later ones are too. stringDetune
        // is included because the second string of the pair runs at that ratio.
        if (f * ratio * v.stringDetune / sr >= 0.45)
            break;
        const auto i = (size_t) (k - 1);
        v.partialRatio[i] = ratio;
        v.partialAmp[i] = std::pow ((double) k, rollOff);
        v.partialDecay[i] = std::exp (-6.9 / (seconds / (1.0 + 0.55 * (k - 1)) * sr));
        v.partialEnv[i] = 1.0;
        ++count;
    }
    v.partialCount = count;
}

void CandySynth::addDrums (float& sum) noexcept
{
    constexpr double twoPi = 6.283185307179586476925286766559;
    constexpr double lengths[] = { 1.2, 0.6, 0.25, 0.25 };

    for (auto& d : drums)
    {
        if (d.age < 0.0)
            continue;
        const double t = d.age / sampleRate;
        double s = 0.0;
        if (d.kind == 0)
        {
            // The kick's pitch falls from 150 Hz towards 48 Hz; after 0.03 s it is near 86 Hz.
            d.phase += (48.0 + 102.0 * std::exp (-t / 0.03)) / sampleRate;
            if (d.phase >= 1.0)
                d.phase -= 1.0;
            s = std::tanh (1.6 * std::sin (twoPi * d.phase)) * std::exp (-t / 0.28);
        }
        else if (d.kind == 1)
        {
            const double n = (double) (float) random();
            d.snareLow1 += (n - d.snareLow1) * 0.35;
            d.snareLow2 += (d.snareLow1 - d.snareLow2) * 0.08;
            d.phase += 185.0 / sampleRate;
            if (d.phase >= 1.0)
                d.phase -= 1.0;
            s = 1.6 * (d.snareLow1 - d.snareLow2) * std::exp (-t / 0.11)
                + 0.5 * std::sin (twoPi * d.phase) * std::exp (-t / 0.05);
        }
        else
        {
            const double n = random();
            // Subtracting the running average of earlier noise leaves mostly the high frequencies,
            // so hatState must be updated after it is used.
            s = 0.7 * (n - d.hatState) * std::exp (-t / 0.035);
            d.hatState = 0.15 * n + 0.85 * d.hatState;
        }
        // Each hit goes straight onto the running sum, after the voices.
        sum += (float) (s * d.velocity * 0.4);

        // The slot still sounds on the first sample past its length.
        const double length = lengths[std::clamp (d.kind, 0, 3)];
        d.age = t > length ? -1.0 : d.age + 1.0;
    }
}

} // namespace murmel
