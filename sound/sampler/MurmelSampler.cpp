/*
 * Renders the sampler chunk by chunk: handOver takes a waiting map, fillLfo writes the modulation
 * values, and the framework then handles the MIDI and runs the voices. A map passes from
 * incomingMap to currentMap, drainingMap and retiredMap, where the message thread collects and
 * deletes it; ownedMaps holds it all that time. Note-offs take a second path, which may start a
 * release-trigger voice from the current map.
 */
#include "sound/sampler/MurmelSampler.h"

#include "sound/sampler/LfoShape.h"
#include "sound/sampler/MapSound.h"
#include "sound/sampler/ZoneVoice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace murmel
{
namespace
{
// Release-trigger voices start no softer than this, so a note-off without
// velocity (most keyboards send 0) still sounds.
constexpr float minimumReleaseVelocity = 0.3f;

// phase runs from 0 up to 1. The triangle starts at -1, peaks at 1 when phase is 0.5 and falls
// back; a shape outside the enum gives the sine.
float lfoValue (int32_t shape, double phase, float hold) noexcept
{
    switch ((LfoShape) shape)
    {
        case LfoShape::triangle: return (float) (1.0 - 4.0 * std::abs (phase - 0.5));
        case LfoShape::square:   return phase < 0.5 ? 1.0f : -1.0f;
        case LfoShape::random:   return hold;
        case LfoShape::sine:     break;
    }
    return (float) std::sin (2.0 * juce::MathConstants<double>::pi * phase);
}
} // namespace

MurmelSampler::MurmelSampler()
    : sharedMap (std::make_shared<const SampleMap>())
{
    // An empty map stands in until the first one is installed, so currentMap is valid from the
    // start and goes through the same retirement as later maps.
    ownedMaps.push_back (std::make_unique<SampleMap>());
    currentMap = ownedMaps.back().get();

    for (int i = 0; i < numVoices; ++i)
        addVoice (new ZoneVoice (*this));
    addSound (new MapSound());
    setNoteStealingEnabled (true);
}

MurmelSampler::~MurmelSampler() = default;

void MurmelSampler::prepare (double sampleRate, int blockSize)
{
    lfoSampleRate = sampleRate;
    setCurrentPlaybackSampleRate (sampleRate);
    lfoBuffer.assign ((size_t) std::max (64, blockSize), 0.0f);

    for (auto* voice : voices)
        if (auto* zoneVoice = dynamic_cast<ZoneVoice*> (voice))
            zoneVoice->prepare (sampleRate);
}

void MurmelSampler::renderChunk (int numSamples, juce::AudioBuffer<float>& mix, const juce::MidiBuffer& midi)
{
    if (gain <= 0.0f)
    {
        // The hand-over and the LFO stand still here too, so an incoming map waits until the gain
        // is above 0 again.
        takeReleasesOnly (midi);
        return;
    }

    handOver();
    fillLfo (numSamples);
    renderNextBlock (mix, midi, 0, numSamples);
}

void MurmelSampler::takeReleasesOnly (const juce::MidiBuffer& midi) noexcept
{
    // Held across the whole loop; the framework calls below take the same lock again, which works
    // because juce::CriticalSection is re-entrant.
    const juce::ScopedLock sl (lock);

    for (const auto meta : midi)
    {
        const auto m = meta.getMessage();
        const auto channel = m.getChannel();

        // The framework's note-off, not ours: a release-trigger zone started now
        // would wait silently and sound long after its key was let go.
        if (m.isNoteOff())
            Synthesiser::noteOff (channel, m.getNoteNumber(), m.getFloatVelocity(), true);
        else if (m.isAllNotesOff() || m.isAllSoundOff())
            allNotesOff (channel, true);
        else if (m.isSustainPedalOn() || m.isSustainPedalOff() || m.isSostenutoPedalOn() || m.isSostenutoPedalOff())
            handleController (channel, m.getControllerNumber(), m.getControllerValue());
    }
}

bool MurmelSampler::voicePlaysFrom (const SampleMap* map) const noexcept
{
    const juce::ScopedLock sl (lock);

    for (auto* voice : voices)
        if (auto* zoneVoice = dynamic_cast<const ZoneVoice*> (voice))
            if (zoneVoice->isVoiceActive() && zoneVoice->playingMap() == map)
                return true;

    return false;
}

void MurmelSampler::handOver() noexcept
{
    if (drainingMap != nullptr)
    {
        // A voice may still read the old map, so nothing moves on, and a newer incoming map has to
        // wait as well.
        if (voicePlaysFrom (drainingMap))
            return;

        SampleMap* expected = nullptr;
        // The slot is still full when the message thread has not collected the previous map.
        // Overwriting it would lose that pointer and leave its map in ownedMaps, so this one stays
        // draining and is tried again next chunk.
        if (! retiredMap.compare_exchange_strong (expected, drainingMap))
            return;

        drainingMap = nullptr;
    }

    // The exchange takes the map and empties the slot in one step, so installMap can no longer get
    // this map back and delete it.
    if (auto* m = incomingMap.exchange (nullptr))
    {
        drainingMap = currentMap;
        currentMap = m;
    }
}

void MurmelSampler::fillLfo (int numSamples) noexcept
{
    // Cycles per sample: 4 Hz at 48000 Hz adds 1/12000, so one cycle lasts 12000 samples.
    const auto inc = (double) lfoRate / lfoSampleRate;
    const auto count = std::min ((size_t) std::max (0, numSamples), lfoBuffer.size());

    for (size_t k = 0; k < count; ++k)
    {
        lfoBuffer[k] = lfoValue (lfoShape, lfoPhase, lfoHold) * lfoDepth;

        lfoPhase += inc;
        if (lfoPhase >= 1.0)
        {
            lfoPhase -= 1.0;
            // Drawn once per cycle, in [-1, 1), and held until the next wrap, which makes the
            // random shape a staircase.
            lfoHold = 2.0f * lfoRandom.nextFloat() - 1.0f;
        }
    }
}

void MurmelSampler::noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff)
{
    // The held voices go first: a release voice started before this call would have the same note
    // and channel and be released along with them.
    Synthesiser::noteOff (midiChannel, midiNoteNumber, velocity, allowTailOff);
    startReleaseVoice (midiChannel, midiNoteNumber, velocity);
}

void MurmelSampler::startReleaseVoice (int midiChannel, int midiNoteNumber, float velocity) noexcept
{
    if (currentMap == nullptr)
        return;

    // The check uses the very velocity, and the same rule, by which the started
    // voice then picks its zone, so a voice is only taken when it will sound.
    const auto startVelocity = std::max (velocity, minimumReleaseVelocity);
    // A note-off velocity of 0 is raised to 0.3 and looked up as 38.
    if (currentMap->findZone (midiNoteNumber, zoneVelocity (startVelocity), true) == nullptr)
        return;

    const juce::ScopedLock sl (lock);
    // Up only while the voice is being started, and lowered before the lock is let go, so an
    // ordinary note-on does not start with it set.
    releasePhase = true;

    for (auto* sound : sounds)
    {
        if (auto* voice = findFreeVoice (sound, midiChannel, midiNoteNumber, true))
        {
            startVoice (voice, sound, midiChannel, midiNoteNumber, startVelocity);
            break;
        }
    }

    releasePhase = false;
}

void MurmelSampler::installMap (const SampleMap& loaded)
{
    auto fresh = std::make_unique<SampleMap> (loaded);
    sharedMap = std::make_shared<const SampleMap> (loaded);

    auto* raw = fresh.get();
    // Ownership is recorded before the pointer is published, as the audio thread may take the map
    // right after the exchange.
    ownedMaps.push_back (std::move (fresh));

    // A pointer that comes back was never taken by the audio thread, so no voice can be playing
    // from it.
    if (auto* old = incomingMap.exchange (raw))
        deleteOwned (old);
}

void MurmelSampler::freeRetiredMap()
{
    if (auto* m = retiredMap.exchange (nullptr))
        deleteOwned (m);
}

void MurmelSampler::deleteOwned (const SampleMap* map)
{
    auto it = std::find_if (ownedMaps.begin(), ownedMaps.end(),
                            [map] (const auto& owned) { return owned.get() == map; });
    if (it != ownedMaps.end())
        ownedMaps.erase (it);
}

juce::SynthesiserVoice* MurmelSampler::findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int,
                                                         int midiNoteNumber) const
{
    // Voices that could be stolen, oldest first, and the lowest and highest held
    // notes, which are protected unless nothing else is left.
    std::array<juce::SynthesiserVoice*, numVoices> usable {};
    size_t count = 0;
    juce::SynthesiserVoice* low = nullptr;
    juce::SynthesiserVoice* top = nullptr;

    for (auto* voice : voices)
    {
        if (count >= usable.size() || ! voice->canPlaySound (soundToPlay))
            continue;
        usable[count++] = voice;
        if (! voice->isPlayingButReleased())
        {
            const auto note = voice->getCurrentlyPlayingNote();
            if (low == nullptr || note < low->getCurrentlyPlayingNote())
                low = voice;
            if (top == nullptr || note > top->getCurrentlyPlayingNote())
                top = voice;
        }
    }
    std::sort (usable.begin(), usable.begin() + (std::ptrdiff_t) count,
               [] (const juce::SynthesiserVoice* a, const juce::SynthesiserVoice* b) { return a->wasStartedBefore (*b); });

    // With a single held note both pointers name the same voice; it stays protected as the low
    // one.
    if (top == low)
        top = nullptr;

    auto oldestWhere = [&] (auto&& accept) -> juce::SynthesiserVoice*
    {
        for (size_t i = 0; i < count; ++i)
            if (accept (usable[i]))
                return usable[i];
        return nullptr;
    };
    auto unprotected = [&] (const juce::SynthesiserVoice* v) { return v != low && v != top; };

    // The same note comes first, even when its voice is a protected one.
    if (auto* v = oldestWhere ([&] (auto* v) { return v->getCurrentlyPlayingNote() == midiNoteNumber; }))
        return v;
    if (auto* v = oldestWhere ([&] (auto* v) { return unprotected (v) && v->isPlayingButReleased(); }))
        return v;
    // These voices have their key up but are still held by a pedal.
    if (auto* v = oldestWhere ([&] (auto* v) { return unprotected (v) && ! v->isKeyDown(); }))
        return v;
    if (auto* v = oldestWhere (unprotected))
        return v;
    // Only protected voices are left: the top note goes before the bass. Without a usable voice
    // this returns null.
    return top != nullptr ? top : low;
}

} // namespace murmel
