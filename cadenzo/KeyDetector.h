#pragma once

#include "KeyResult.h"
#include "quento/dsp/Biquad.h"
#include "quento/dsp/FFT.h"

#include <array>
#include <atomic>
#include <complex>
#include <cstdint>
#include <vector>

namespace cadenzo
{

/** Finds the key of a sung phrase from the spectrum of the voice.

    The audio thread feeds it with process(); it low-passes and decimates the input,
    analyses an 8192-point spectrum every 2048 decimated samples and accumulates the
    spectral peaks into a 120-bin chroma (ten bins per semitone) and a bass chroma of
    the peaks below 220 Hz. The message thread reads tuningCents() and results().

    The owner writes the four settings while it is not feeding the detector and
    starts the feed afterwards. They are relaxed atomics because a cleared feed flag
    does not tell the owner that the audio thread has left the chunk it was in: a
    pass cancelled and restarted at once writes them while that chunk may still read
    them. The frame that chunk adds is cleared by the reset the new pass asks for. */
class KeyDetector
{
public:
    static constexpr int32_t frameSize = 8192;
    static constexpr int32_t hopSize = 2048;
    static constexpr int32_t chromaBins = 120;
    static constexpr int32_t maxPeaks = 2048;

    struct Peak
    {
        double freq = 0.0;    // Hz
        double weight = 0.0;  // 0..1
    };

    KeyDetector();

    /** Sets up the filters and clears everything for a new device rate. Not while process() runs. */
    void prepare (double newSampleRate);

    /** Audio thread: feeds one chunk of mono input. Allocates nothing, takes no lock. */
    void process (const float* samples, int count) noexcept;

    /** Any thread: clears the chromas at the start of the next fed chunk. */
    void requestReset() noexcept;

    /** The singer's tuning offset from A440 in cents, -50..50. */
    double tuningCents() const;

    /** All 24 major and minor keys, highest score first. */
    std::vector<KeyResult> results() const;

    static double correlate (const std::array<double, 12>& chroma, const std::array<double, 12>& profile, int32_t tonic);

    /** Krumhansl-Kessler (1982), Temperley (2007) and Albrecht-Shanahan (2013) key profiles,
        major then minor for each, tonic first. */
    static const std::array<std::array<double, 12>, 6>& profiles();

    /** Weakens peaks that are likely the 3rd, 5th or 6th harmonic of a lower, strong enough
        peak; peaks must be in ascending order of frequency. */
    static void suppressHarmonics (Peak* peaks, int32_t count) noexcept;

    double getSampleRate() const noexcept { return sampleRate; }
    double getAnalysisRate() const noexcept { return analysisRate; }
    int32_t getDecimation() const noexcept { return decimation; }
    double chromaBin (int32_t bin) const noexcept { return chroma[(size_t) bin].load (std::memory_order_relaxed); }
    double bassChromaBin (int32_t bin) const noexcept { return bassChroma[(size_t) bin].load (std::memory_order_relaxed); }

private:
    double sampleRate = 48000.0;
    double analysisRate = 12000.0;
    int32_t decimation = 4;
    int32_t decimCount = 0;
    int32_t writeIndex = 0;
    int32_t sinceHop = 0;
    int64_t filled = 0;

public:
    std::atomic<double> bassWeight { 0.5 };
    std::atomic<double> minHz { 50.0 };
    std::atomic<double> maxHz { 2100.0 };
    std::atomic<double> decaySeconds { 0.0 };  // 0 or less: no decay

private:
    quento::dsp::Biquad lowpass1, lowpass2;
    quento::dsp::FFT fft;
    std::array<double, frameSize> ring {};
    std::array<double, frameSize> window {};
    std::array<double, frameSize> magnitudes {};
    std::array<std::complex<double>, frameSize> spectrum {};
    std::array<std::atomic<double>, chromaBins> chroma {};
    std::array<std::atomic<double>, chromaBins> bassChroma {};
    std::atomic<bool> resetRequested { false };
    std::vector<Peak> scratch;

    void clearChromas() noexcept;
    void analyseFrame() noexcept;
    bool fillSpectrum() noexcept;
    void findPeaks (int32_t lo, int32_t hi, double maxMagnitude) noexcept;
    void accumulate() noexcept;
};

} // namespace cadenzo
