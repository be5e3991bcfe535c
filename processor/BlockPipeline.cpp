/*
 * Turns a block of input audio into notes, sound and outgoing MIDI, one chunk at a time. Each
 * chunk copies its input to monoIn, collects the engine's and the interface's events in engineOut,
 * plays them together with the host's MIDI through the synth and sampler, and runs the mix through
 * the effects. The same engineOut then goes to the host, the port and the take. Input and output
 * share one audio buffer, so a chunk must read its input before it writes its output. The chunk
 * buffers are members that are refilled each time, so no step may keep their contents for later.
 */
#include "processor/MurmelProcessor.h"

#include "processor/RawParameters.h"
#include "quento/dsp/SaneSamples.h"

#include <cmath>

// The block callback: the per-block snapshot, incoming MIDI, and the chunk loop
// that drives the voice analysis, the instruments, the effects and the outlets.
namespace murmel
{
namespace
{
using namespace rawValue;

constexpr std::array<float, 7> bendRanges { 1.0f, 2.0f, 3.0f, 5.0f, 7.0f, 12.0f, 24.0f };

float decibelsToGainAboveFloor (float db) noexcept
{
    // Cuts to exact zero at the floor, where the formula would still give 0.001. Above it, -20 dB
    // gives 0.1.
    return db > -60.0f ? std::pow (10.0f, db / 20.0f) : 0.0f;
}
} // namespace

// Runs once before the chunk loop, so all chunks of a block work with the same settings even if a
// control moves meanwhile.
void Processor::takeSnapshot() noexcept
{
    auto& e = noteEngine;
    auto& r = *raw;

    e.mode = toInt (r.mode);
    e.bendMode = toInt (r.bend);
    e.snap = toFloat (r.snap);
    e.stick = toFloat (r.stick);
    e.glide = toFloat (r.glide);
    // The limit keeps an unexpected choice from reading past the table; choice 3 gives 5
    // semitones.
    e.bendRange = bendRanges[(size_t) juce::jlimit (0, 6, toInt (r.range))];
    e.a4 = toFloat (r.a4);
    e.gate = toFloat (r.gate);
    e.sens = toFloat (r.sens) * 0.01f;
    e.ghost = toFloat (r.ghost);
    e.hp = toFloat (r.hp);
    e.keyRoot = toInt (r.root);
    e.scale = toInt (r.scale);
    e.octave = toInt (r.octave);
    auto channel = toInt (r.channel);
    // Choices 0 and 1 both give index 0, and 15 and above give 14. Index 15 is never used here
    // because resonance notes go out on the channel after this one.
    e.channelIndex = channel <= 0 ? 0 : juce::jmin (channel, 15) - 1;
    e.chordOn = isOn (r.chordOn);
    e.chord = toInt (r.chord);
    e.voicing = toInt (r.voicing);
    for (size_t i = 0; i < e.custom.size(); ++i)
        e.custom[i] = toInt (r.custom[i]);
    e.resOn = isOn (r.resOn);
    for (size_t i = 0; i < e.resLevels.size(); ++i)
        e.resLevels[i] = toFloat (r.res[i]) * 0.01f;
    e.vowelOn = isOn (r.vowelOn);
    e.ccX = controllerOrOff (r.ccX);
    e.ccY = controllerOrOff (r.ccY);
    e.ccEnv = controllerOrOff (r.ccEnv);
    e.ccVowel = controllerOrOff (r.ccVowel);
    e.snappy = isOn (r.response);
    inputChoice = toInt (r.input);

    using Layout = CalibrationLayout;
    for (size_t i = 0; i < Layout::vowels; ++i)
    {
        // Relaxed loads are enough, because each value is a number by itself and no other data is
        // read on the strength of it.
        e.calibF1[i] = calibration[Layout::f1 + i].load (std::memory_order_relaxed);
        e.calibF2[i] = calibration[Layout::f2 + i].load (std::memory_order_relaxed);
    }
    for (size_t i = 0; i < Layout::drums; ++i)
    {
        e.calibLow[i] = calibration[Layout::low + i].load (std::memory_order_relaxed);
        e.calibHigh[i] = calibration[Layout::high + i].load (std::memory_order_relaxed);
    }

    candySynth.presetIndex = (int32_t) toFloat (r.synth);
    candySynth.a4 = e.a4;
    // Bend messages carry only a fraction of the range, so the synth must use the engine's range
    // or its pitch would differ from the sung one.
    candySynth.bendRange = e.bendRange;
    takeSamplerSnapshot();

    // A switch without a parameter behind it counts as off.
    for (size_t i = 0; i < fxOn.size(); ++i)
        fxOn[i] = fxOnValues[i] != nullptr && toFloat (fxOnValues[i]) > 0.5f;
    for (size_t i = 0; i < fxParams.size(); ++i)
        fxParams[i] = toFloat (r.fx[i].value) * r.fx[i].scale;
}

// Takes the bend range from noteEngine, so it must run after the engine's settings have been
// filled in.
void Processor::takeSamplerSnapshot() noexcept
{
    auto& r = *raw;
    sampler.adsr = { toFloat (r.smpAtk) * 0.001f, toFloat (r.smpDec) * 0.001f,
                     toFloat (r.smpSus) * 0.01f, toFloat (r.smpRel) * 0.001f };
    sampler.cutoff = toFloat (r.smpCut);
    sampler.resonance = toFloat (r.smpRes);
    sampler.lfoShape = toInt (r.lfoShape);
    sampler.lfoTarget = toInt (r.lfoTarget);
    sampler.lfoRate = toFloat (r.lfoRate);
    sampler.lfoDepth = toFloat (r.lfoDepth) * 0.01f;
    sampler.bendRange = noteEngine.bendRange;
}

Processor::BlockGains Processor::computeGains() const noexcept
{
    BlockGains gains;
    // While a calibration step is active the block uses the gains BlockGains starts with, whatever
    // the level controls say.
    if (noteEngine.calibStep.load (std::memory_order_relaxed) >= 0)
        return gains;

    auto source = toInt (raw->source);
    gains.voice = toFloat (raw->voice) * 0.01f;
    // Source 0 leaves only the synth audible, 1 only the sampler, and other values both.
    gains.synth = source != 1 ? decibelsToGainAboveFloor (toFloat (raw->synthVol)) : 0.0f;
    gains.sampler = source != 0 ? decibelsToGainAboveFloor (toFloat (raw->smpVol)) : 0.0f;
    return gains;
}

// Moves the host's events into inputMidi and empties the host's buffer, because that buffer also
// carries the output: without the clear, incoming events would pass straight through. Events
// placed outside the block are dropped.
void Processor::takeIncomingMidi (juce::MidiBuffer& midi, int numSamples) noexcept
{
    inputMidi.clear();
    for (const auto metadata : midi)
        if (metadata.samplePosition >= 0 && metadata.samplePosition < numSamples)
            inputMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition);
    midi.clear();

    // The mask removes the channel, so 0xB3 counts as a controller message just like 0xB0.
    // Controllers are handled here, before the first chunk, whatever their position in the block.
    for (const auto metadata : inputMidi)
        if (metadata.numBytes >= 3 && (metadata.data[0] & 0xf0) == 0xb0)
            handleController (metadata.data[1] & 0x7f, metadata.data[2] & 0x7f);
}

void Processor::updateTempo() noexcept
{
    auto* playHead = getPlayHead();
    if (playHead == nullptr)
        return;

    auto position = playHead->getPosition();
    if (! position.hasValue())
        return;

    // A host that gives no tempo leaves the last one in place. A tempo below 20 or not finite
    // becomes 120, and one above 999 becomes 999.
    if (auto bpm = position->getBpm())
        hostBpm.store (std::isfinite (*bpm) && *bpm >= 20.0 ? juce::jmin (*bpm, 999.0) : 120.0);
}

void Processor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    juce::ScopedNoDenormals noDenormals; // flush-to-zero and denormals-are-zero, restored on return

    takeSnapshot();
    auto numSamples = buffer.getNumSamples();
    takeIncomingMidi (midi, numSamples);
    updateTempo();
    auto gains = computeGains();

    auto chunkCapacity = (int) monoIn.size();
    // A capacity of 0 would never advance the loop. With a capacity of 256, a block of 600 samples
    // runs as 256, 256 and 88.
    if (chunkCapacity > 0)
        for (int start = 0; start < numSamples; start += chunkCapacity)
            processChunk (buffer, midi, start, juce::jmin (chunkCapacity, numSamples - start), gains);

    for (auto ch = getTotalNumOutputChannels(); ch < buffer.getNumChannels(); ++ch)
        buffer.clear (ch, 0, numSamples);

    // Advanced only after the chunks, since they add their own start to the clock to find their
    // place on it.
    takeClock.fetch_add (numSamples);
}

void Processor::processChunk (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int start, int length,
                              const BlockGains& gains) noexcept
{
    chooseInput (buffer, start, length);
    appendToInputRing (length);

    engineOut.clear();
    noteEngine.analyseChunk (monoIn.data(), length, engineOut);
    // Must come before the routing and the outlets, so that notes from the interface are both
    // heard and sent out.
    appendUiMidi();
    if (keyListen.load (std::memory_order_acquire))
        keyDetector->process (monoIn.data(), length);

    routeInstrumentMidi (start, length);
    renderSynth (length);
    mixInstruments (length, gains);
    rack.process (mixBuffer.getArrayOfWritePointers(), 2, length, fxOn.data(), fxParams.data());
    station.process (mixBuffer.getArrayOfWritePointers(), length);

    sendToOutlets (midi, start, takeRecording.load());
    writeAudioOut (buffer, start, length, gains.voice);
}

void Processor::chooseInput (const juce::AudioBuffer<float>& buffer, int start, int length) noexcept
{
    auto inputs = juce::jmin (getTotalNumInputChannels(), buffer.getNumChannels());
    auto choice = inputChoice;
    int channel = 0;

    if (choice == 0 && inputs >= 2)
    {
        if (! buffer.hasBeenCleared())
        {
            // Compared as the engine will hear them: a damaged sample on one channel
            // must not pull the choice to it (nor hide the other's real peak).
            auto peak0 = quento::dsp::sanePeak (buffer.getReadPointer (0, start), length);
            auto peak1 = quento::dsp::sanePeak (buffer.getReadPointer (1, start), length);
            // The second channel wins only if its peak is more than 1.4 times the first's, so
            // nearly equal channels stay on the first: against 0.5, a peak of 0.6 loses and 0.8
            // wins.
            channel = peak1 > 1.4f * peak0 ? 1 : 0;
        }
    }
    else if (inputs == 0)
    {
        std::fill_n (monoIn.begin(), length, 0.0f);
        return;
    }
    else if (choice == 2)
    {
        // With a single input this gives channel 0, so asking for the second channel still finds a
        // signal.
        channel = juce::jmin (inputs, 2) - 1;
    }

    std::copy_n (buffer.getReadPointer (channel, start), length, monoIn.begin());
    // Everything after this reads monoIn (the filters and detectors, the scope's ring,
    // the key finder, the voice on the outputs), so one NaN or infinity from the
    // device is silence everywhere instead of a filter state that stays NaN.
    quento::dsp::makeSamplesSane (monoIn.data(), length);
}

void Processor::appendToInputRing (int length) noexcept
{
    auto write = inputRingWrite.load (std::memory_order_relaxed);
    for (int i = 0; i < length; ++i)
    {
        inputRing[(size_t) write].store (monoIn[(size_t) i], std::memory_order_relaxed);
        // The mask wraps the index to 0 at the end, which works only if inputRingSize is a power
        // of two.
        write = (write + 1) & (inputRingSize - 1);
    }
    // Published last and with release order, so a reader that loads the index with acquire also
    // sees the samples stored before it.
    inputRingWrite.store (write, std::memory_order_release);
}

void Processor::appendUiMidi() noexcept
{
    uiMidiFifo.drain ([this] (int32_t word)
                      { engineOut.add (0, packedStatus (word), packedData1 (word), packedData2 (word)); });
}

void Processor::routeInstrumentMidi (int start, int length) noexcept
{
    instrumentMidi.clear();
    // The interface's events were appended last but sit at offset 0. addEvent inserts by position,
    // so the instruments still get everything in time order.
    for (auto& e : engineOut)
    {
        const uint8_t bytes[] { e.status, e.data1, e.data2 };
        instrumentMidi.addEvent (bytes, 3, e.sampleOffset);
    }
    // Only channel messages play the instruments. A system-exclusive message would
    // be turned into a heap-allocated message object by the keyboard state and the
    // sampler on the audio thread, and neither does anything with it.
    for (const auto metadata : inputMidi)
        if (metadata.samplePosition >= start && metadata.samplePosition < start + length && metadata.numBytes <= 3)
            instrumentMidi.addEvent (metadata.data, metadata.numBytes, metadata.samplePosition - start);

    // The last argument also adds the notes played on the on-screen keyboard to instrumentMidi.
    // They reach the instruments but not engineOut, so they are not sent out.
    keyboardState.processNextMidiBuffer (instrumentMidi, 0, length, true);

    synthIn.clear();
    for (const auto metadata : instrumentMidi)
    {
        if (metadata.numBytes > 3)
            continue;
        // Some messages have only one or two bytes; the missing ones are read as 0 instead of from
        // beyond the message.
        auto byte = [&metadata] (int i) { return i < metadata.numBytes ? metadata.data[i] : (uint8_t) 0; };
        synthIn.add (metadata.samplePosition, byte (0), (uint8_t) (byte (1) & 0x7f), (uint8_t) (byte (2) & 0x7f));
    }
}

void Processor::renderSynth (int length) noexcept
{
    // The synthesiser adds to its buffer, so each chunk starts from silence.
    std::fill_n (synthBuffer.begin(), length, 0.0f);
    candySynth.render (synthIn, synthBuffer.data(), length);
}

// The sampler gets its gain before it renders, while the synth's gain is applied as its mono
// signal is added equally to both sides.
void Processor::mixInstruments (int length, const BlockGains& gains) noexcept
{
    mixBuffer.clear (0, length);
    sampler.gain = gains.sampler;
    sampler.renderChunk (length, mixBuffer, instrumentMidi);

    for (int ch = 0; ch < 2; ++ch)
        juce::FloatVectorOperations::addWithMultiply (mixBuffer.getWritePointer (ch), synthBuffer.data(),
                                                      gains.synth, length);
}

void Processor::sendToOutlets (juce::MidiBuffer& midi, int start, bool recording) noexcept
{
    // Read for every chunk, so a take started while this block runs stamps its
    // remaining chunks from the fresh clock rather than from the one before.
    const auto clock = takeClock.load();
    for (auto& e : engineOut)
    {
        const uint8_t bytes[] { e.status, e.data1, e.data2 };
        midi.addEvent (bytes, 3, start + e.sampleOffset);

        // The packed word has no room for a time, so the port gets the events in list order
        // without their offsets.
        if (portOpen.load (std::memory_order_relaxed))
            portFifo.push (packMidi (e.status, e.data1, e.data2));

        // With the clock at 48000, a start of 512 and an offset of 10, the event lies at sample
        // 48522, or about 1.011 seconds at 48 kHz.
        if (recording)
            takeFifo.push ({ (double) (clock + start + e.sampleOffset) / sampleRate, e.status, e.data1, e.data2 });
    }
}

void Processor::writeAudioOut (juce::AudioBuffer<float>& buffer, int start, int length, float voiceGain) noexcept
{
    auto outputs = juce::jmin (getTotalNumOutputChannels(), buffer.getNumChannels());
    if (outputs <= 0)
        return;

    auto writeVoice = [&] (int ch)
    {
        auto* out = buffer.getWritePointer (ch, start);
        // The buffer still holds the input here, so a silent voice has to be cleared, not skipped,
        // or the raw input would be heard.
        if (voiceGain > 0.0f)
            juce::FloatVectorOperations::copyWithMultiply (out, monoIn.data(), voiceGain, length);
        else
            juce::FloatVectorOperations::clear (out, length);
    };

    writeVoice (0);
    if (outputs == 1)
    {
        // One output gets both sides at half level, so 0.8 and 0.4 add up to 0.6.
        auto* out = buffer.getWritePointer (0, start);
        juce::FloatVectorOperations::addWithMultiply (out, mixBuffer.getReadPointer (0), 0.5f, length);
        juce::FloatVectorOperations::addWithMultiply (out, mixBuffer.getReadPointer (1), 0.5f, length);
        return;
    }

    juce::FloatVectorOperations::add (buffer.getWritePointer (0, start), mixBuffer.getReadPointer (0), length);
    // Channels after the second get the same right side of the mix as the second.
    for (int ch = 1; ch < outputs; ++ch)
    {
        writeVoice (ch);
        juce::FloatVectorOperations::add (buffer.getWritePointer (ch, start), mixBuffer.getReadPointer (1), length);
    }
}

void Processor::processBlockBypassed (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    midi.clear();
    // Drops the last chunk's events, which sendToOutlets would otherwise send a second time.
    engineOut.clear();
    noteEngine.releaseEverything (0, engineOut);

    // The note-offs go everywhere the note-ons went, or the notes would hang on the
    // virtual port and in a take.
    sendToOutlets (midi, 0, takeRecording.load());
    // The clock keeps counting during bypass, so a running take stays in time.
    takeClock.fetch_add (buffer.getNumSamples());
}

} // namespace murmel
