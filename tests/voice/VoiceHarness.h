#pragma once

#include "processor/voice/Engine.h"

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

namespace murmel::test
{

/** What the engine published after one analysis hop. */
struct HopReading
{
    double time = 0.0; // seconds from the start of the signal to the hop
    bool voiced = false;
    float clarity = 0.0f, pitchHz = 0.0f, pitchNote = 0.0f;
};

/** A MIDI event with its position counted from the start of the signal. */
struct TimedEvent
{
    int64_t position = 0;
    uint8_t status = 0, data1 = 0, data2 = 0;
};

/** Drives an Engine with a signal in chunks of exactly one hop, so that every
    hop falls on the last sample of a chunk and its published values can be read. */
struct VoiceHarness
{
    std::unique_ptr<Engine> engine = std::make_unique<Engine>();
    std::unique_ptr<EventList> out = std::make_unique<EventList>();
    std::vector<HopReading> hops;
    std::vector<TimedEvent> events;
    int64_t position = 0;

    explicit VoiceHarness (double sampleRate, bool snappy = false, int mode = 0)
    {
        engine->mode = mode;
        engine->ccEnv = -1; // the envelope controller would add a message on every level change
        engine->snappy = snappy;
        engine->calibLow = { 0.55f, 0.12f, 0.03f };
        engine->calibHigh = { 0.03f, 0.18f, 0.55f };
        engine->prepare (sampleRate);
    }

    int chunkLength() const { return Engine::hopLength * engine->decimation; }

    void feed (const std::vector<float>& signal)
    {
        const int chunk = chunkLength();
        for (size_t start = 0; start < signal.size(); start += (size_t) chunk)
        {
            const int n = (int) std::min ((size_t) chunk, signal.size() - start);
            out->clear();
            engine->analyseChunk (signal.data() + start, n, *out);
            for (const auto& e : *out)
                events.push_back ({ position + e.sampleOffset, e.status, e.data1, e.data2 });
            position += n;

            if (n == chunk)
                hops.push_back ({ (double) position / engine->sampleRate,
                                  engine->voiced.load(), engine->clarity.load(),
                                  engine->pitchHz.load(), engine->pitchNote.load() });
        }
    }

    /** Hops at or after the given time. */
    std::vector<HopReading> hopsFrom (double seconds) const
    {
        std::vector<HopReading> result;
        for (const auto& h : hops)
            if (h.time >= seconds)
                result.push_back (h);
        return result;
    }
};

inline std::vector<float> makeSignal (double sampleRate, double seconds,
                                      const std::function<double (double)>& valueAt)
{
    std::vector<float> s ((size_t) std::lround (seconds * sampleRate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = (float) valueAt ((double) i / sampleRate);
    return s;
}

inline std::vector<float> sine (double sampleRate, double seconds, double hz, double amplitude)
{
    return makeSignal (sampleRate, seconds, [=] (double t) { return amplitude * std::sin (2.0 * M_PI * hz * t); });
}

inline std::vector<float> silence (double sampleRate, double seconds)
{
    return std::vector<float> ((size_t) std::lround (seconds * sampleRate), 0.0f);
}

inline void append (std::vector<float>& to, const std::vector<float>& more)
{
    to.insert (to.end(), more.begin(), more.end());
}

} // namespace murmel::test
