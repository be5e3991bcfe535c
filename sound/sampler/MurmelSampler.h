#pragma once

#include "sound/sampler/SampleMap.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <memory>
#include <vector>

namespace murmel
{

/** The multi-zone sampler: 24 ZoneVoices and one MapSound on the framework's
    synthesiser. The block pipeline writes the settings once per block and calls
    renderChunk for every chunk.

    Maps travel from the loader to the audio thread and back without locks:
    incomingMap (message thread stores, audio thread takes), currentMap and
    drainingMap (audio thread only), retiredMap (audio thread stores, message thread
    takes). Every map the audio thread can reach is owned by ownedMaps, which only
    the message thread changes, so the audio thread never allocates or frees one. */
class MurmelSampler : public juce::Synthesiser
{
public:
    static constexpr int numVoices = 24;

    MurmelSampler();
    ~MurmelSampler() override;

    /** Releases the note's voices, then starts a release-trigger zone if one fits. */
    void noteOff (int midiChannel, int midiNoteNumber, float velocity, bool allowTailOff) override;

    /** Message thread, audio held off. */
    void prepare (double sampleRate, int blockSize);

    /** The framework's stealing rule, kept exactly, but sorting in a fixed array:
        the framework's own version empties and regrows a list on every steal, which
        allocates on the audio thread. */
    juce::SynthesiserVoice* findVoiceToSteal (juce::SynthesiserSound* soundToPlay, int midiChannel,
                                              int midiNoteNumber) const override;

    /** Audio thread, once per chunk: with gain above 0 the map hand-over, the LFO and
        the render added into mix from sample 0; with gain 0 only the note-offs,
        all-notes-off and pedal changes are taken, so no voice outlives its key
        while the sampler is muted. */
    void renderChunk (int numSamples, juce::AudioBuffer<float>& mix, const juce::MidiBuffer& midi);

    /** Audio thread: retire the draining map once no voice plays from it, then take
        the incoming map. */
    void handOver() noexcept;

    /** Audio thread: LFO values for the next numSamples samples (at most the buffer). */
    void fillLfo (int numSamples) noexcept;

    /** Message thread: install a finished map as the incoming map and as sharedMap;
        an incoming map the audio thread never took is deleted. */
    void installMap (const SampleMap& loaded);

    /** Message thread: delete the map the audio thread has retired, if any. */
    void freeRetiredMap();

    // Settings, written by the block pipeline at the start of every block.
    juce::ADSR::Parameters adsr { 0.005f, 0.3f, 0.8f, 0.3f };
    float cutoff = 18000.0f;
    float resonance = 0.7f;
    int32_t lfoShape = 0;
    int32_t lfoTarget = 0;
    float lfoRate = 4.0f;
    float lfoDepth = 0.0f;
    float bendRange = 2.0f;
    float gain = 1.0f;
    bool releasePhase = false;

    // The map slots.
    SampleMap* currentMap = nullptr;
    SampleMap* drainingMap = nullptr;
    std::atomic<SampleMap*> incomingMap { nullptr };
    std::atomic<SampleMap*> retiredMap { nullptr };
    std::shared_ptr<const SampleMap> sharedMap;
    std::vector<std::unique_ptr<SampleMap>> ownedMaps;

    // LFO state.
    std::vector<float> lfoBuffer;
    double lfoSampleRate = 48000.0;
    double lfoPhase = 0.0;
    float lfoHold = 0.0f;
    juce::Random lfoRandom;

private:
    bool voicePlaysFrom (const SampleMap* map) const noexcept;
    void takeReleasesOnly (const juce::MidiBuffer& midi) noexcept;
    void startReleaseVoice (int midiChannel, int midiNoteNumber, float velocity) noexcept;
    void deleteOwned (const SampleMap* map);
};

} // namespace murmel
