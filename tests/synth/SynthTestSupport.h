#pragma once

#include "sound/synth/CandySynth.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <memory>
#include <vector>

namespace murmel::test
{

/** A MIDI event at an absolute sample position of a test timeline. */
struct TimedEvent
{
    int64_t sample;
    uint8_t status, data1, data2;
};

/** Index of the bank row with this name (a test failure and 0 when there is none). */
inline int presetNamed (const char* name)
{
    for (int i = 0; i < numPatches; ++i)
        if (std::string (presets()[(size_t) i].name) == name)
            return i;
    ADD_FAILURE() << "no preset " << name;
    return 0;
}

inline std::unique_ptr<CandySynth> preparedSynth (int preset, double sampleRate = 48000.0)
{
    auto synth = std::make_unique<CandySynth>();
    synth->prepare (sampleRate);
    synth->presetIndex = preset;
    return synth;
}

/** Renders numSamples in chunks the way the block pipeline does, each event
    placed in its chunk's list at its offset. */
inline std::vector<float> play (CandySynth& synth, const std::vector<TimedEvent>& timeline,
                                int64_t numSamples, int chunk = 256)
{
    std::vector<float> out ((size_t) numSamples, 0.0f);
    auto events = std::make_unique<EventList>();
    for (int64_t start = 0; start < numSamples; start += chunk)
    {
        const auto n = (int) std::min<int64_t> (chunk, numSamples - start);
        events->clear();
        for (const auto& e : timeline)
            if (e.sample >= start && e.sample < start + n)
                events->add ((int32_t) (e.sample - start), e.status, e.data1, e.data2);
        synth.render (*events, out.data() + start, n);
    }
    return out;
}

inline std::vector<float> heldNote (int preset, int note, int velocity, int64_t holdSamples,
                                    int64_t totalSamples, int channel = 0)
{
    auto synth = preparedSynth (preset);
    const auto ch = (uint8_t) channel;
    return play (*synth, { { 0, (uint8_t) (0x90 | ch), (uint8_t) note, (uint8_t) velocity },
                           { holdSamples, (uint8_t) (0x80 | ch), (uint8_t) note, 0 } },
                 totalSamples);
}

} // namespace murmel::test
