/*
 * Checks how the formants of a sung vowel become a pad position, five vowel weights and MIDI
 * controller messages. Some cases feed synthetic vowels with known formants through a harness,
 * then read the values the engine publishes and the events it sent. Others set an engine's pad,
 * weights and last sent values by hand and call a single step, which gives exact expected numbers.
 * Formants map to the pad on logarithmic scales: F2 from 700 to 2600 Hz gives x, F1 from 250 to
 * 900 Hz gives y.
 */
#include "VoiceHarness.h"
#include "VowelSignal.h"

#include <gtest/gtest.h>

#include <map>

namespace
{
using namespace murmel;
using namespace murmel::test;

constexpr double rate = 48000.0;

// Fixes the vowel calibration, so the expected weights don't depend on the engine's defaults, and
// picks the vowel traffic out of the recorded events.
struct VowelHarness : VoiceHarness
{
    explicit VowelHarness (double sampleRate = rate) : VoiceHarness (sampleRate)
    {
        // The same index in both arrays is one vowel, and its weight goes out on ccVowel plus that
        // index: "ah" (750, 1250) is index 0, "ee" (300, 2300) index 2 and "oo" (330, 800) index
        // 4.
        engine->calibF1 = { 750.0f, 480.0f, 300.0f, 480.0f, 330.0f };
        engine->calibF2 = { 1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f };
    }

    /** The pad and vowel controllers among everything the engine sent (notes,
        bend and the envelope controller go out too). */
    std::vector<TimedEvent> vowelControllers() const
    {
        std::vector<TimedEvent> result;
        for (const auto& e : events)
        {
            const int cc = e.data1;
            // The low four bits of the status hold the channel, so masking them off finds
            // controller messages on whichever channel they went out.
            if ((e.status & 0xf0) == 0xb0
                && (cc == engine->ccX || cc == engine->ccY || (cc >= engine->ccVowel && cc < engine->ccVowel + 5)))
                result.push_back (e);
        }
        return result;
    }

    /** The last value sent on each of those controllers. */
    std::map<int, int> lastControllerValues() const
    {
        std::map<int, int> values;
        // Later events overwrite earlier ones, so this depends on the events being kept in the
        // order they were sent.
        for (const auto& e : vowelControllers())
            values[e.data1] = e.data2;
        return values;
    }

    float weightSum() const
    {
        float sum = 0.0f;
        for (auto& w : engine->vowelWeights)
            sum += w.load();
        return sum;
    }
};
} // namespace

TEST (Vowels, aSungAhMovesThePadToItsFormants)
{
    // F1 600 Hz and F2 1000 Hz: x = ln(1000/700) / ln(2600/700), y = ln(600/250) / ln(3.6).
    for (double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        VowelHarness h (sampleRate);
        h.feed (vowel (sampleRate, 1.0, 150.0, { 600.0, 1000.0 }));
        SCOPED_TRACE (sampleRate);
        // Estimates lie on a 20 Hz grid starting at 150 Hz, so 600 falls midway between 590 and
        // 610, and 1000 between 990 and 1010. A tolerance of 25 Hz accepts either neighbour.
        EXPECT_NEAR (h.engine->formant1.load(), 600.0f, 25.0f);
        EXPECT_NEAR (h.engine->formant2.load(), 1000.0f, 25.0f);
        EXPECT_NEAR (h.engine->padX.load(), 0.272f, 0.02f);
        EXPECT_NEAR (h.engine->padY.load(), 0.684f, 0.03f);
        EXPECT_NEAR (h.weightSum(), 1.0f, 1e-5f);
        EXPECT_TRUE (h.vowelControllers().empty()); // "Vowel CCs" is off
    }
}

TEST (Vowels, withVowelCCsOnThePadAndTheFiveWeightsGoOutOnTheMainChannel)
{
    VowelHarness h;
    h.engine->vowelOn = true;
    h.engine->channelIndex = 2;
    h.feed (vowel (rate, 1.0, 150.0, { 600.0, 1000.0 }));

    std::map<int, int> last;
    for (const auto& e : h.vowelControllers())
    {
        // 0xb0 is the controller status and the low bits are the channel index, so index 2 gives
        // 0xb2.
        ASSERT_EQ (e.status, 0xb2);
        last[e.data1] = e.data2;
    }
    // Two pad controllers plus five weights; a missing or extra controller number changes the
    // count.
    ASSERT_EQ (last.size(), 7u);
    EXPECT_NEAR (last[74], 0.272 * 127, 3.0);
    EXPECT_NEAR (last[71], 0.684 * 127, 4.0);
    const int sum = last[20] + last[21] + last[22] + last[23] + last[24];
    // The weights add up to 1, but each is sent as a whole step and may lag by one step, so the
    // sum of the sent values can miss 127 by a little.
    EXPECT_NEAR (sum, 127, 5);
}

TEST (Vowels, eachVowelGivesTheLargestWeightToItsOwnController)
{
    struct Case { const char* name; double f1, f2; int controller; };
    for (auto c : { Case { "ee", 300.0, 2300.0, 22 }, Case { "ah", 750.0, 1250.0, 20 }, Case { "oo", 330.0, 800.0, 24 } })
    {
        VowelHarness h;
        h.engine->vowelOn = true;
        h.engine->ccVowel = 20;
        h.feed (vowel (rate, 1.0, 150.0, { c.f1, c.f2 }));
        auto last = h.lastControllerValues();

        SCOPED_TRACE (c.name);
        for (int controller = 20; controller < 25; ++controller)
        {
            // A controller that was never sent reads as 0 here, because operator[] inserts a zero
            // for a missing key.
            EXPECT_TRUE (controller == c.controller || last[c.controller] > last[controller])
                << controller << ": " << last[controller] << " against " << last[c.controller];
        }
    }
}

TEST (Vowels, theFirstEstimateIsTakenAsItIsAndLaterOnesMoveFortyPercent)
{
    // Raw estimates lie on the 20 Hz grid of the envelope from 150 Hz up: the first
    // one after preparation is published as it is, later ones move 40% toward theirs.
    VowelHarness h;
    auto signal = vowel (rate, 0.2, 150.0, { 600.0, 1000.0 });
    append (signal, vowel (rate, 0.2, 150.0, { 300.0, 2300.0 }));

    std::vector<std::pair<double, double>> changes; // before, after
    // Feeds the chunks by hand so that formant1 can be read before and after each one. This relies
    // on a chunk publishing at most one estimate, since two smoothed steps in one chunk could not
    // be undone by the formula below.
    for (size_t start = 0; start + (size_t) h.chunkLength() <= signal.size(); start += (size_t) h.chunkLength())
    {
        const double before = h.engine->formant1.load();
        h.engine->analyseChunk (signal.data() + start, h.chunkLength(), *h.out);
        if (h.engine->formant1.load() != before)
            changes.push_back ({ before, h.engine->formant1.load() });
    }

    ASSERT_GE (changes.size(), 2u);
    // std::remainder gives the signed distance to the nearest grid point, so a value slightly
    // below a grid point passes as well as one slightly above.
    const auto onGrid = [] (double hz) { return std::abs (std::remainder (hz - 150.0, 20.0)) < 0.01; };
    EXPECT_EQ (changes[0].first, 0.0);
    EXPECT_TRUE (onGrid (changes[0].second)) << changes[0].second;
    for (size_t i = 1; i < changes.size(); ++i)
    {
        // Undoes the smoothing new = 0.6 * old + 0.4 * raw. For example, going from 610 toward 310
        // publishes 490, and (490 - 366) / 0.4 gives 310 again, which is on the grid.
        const double raw = (changes[i].second - 0.6 * changes[i].first) / 0.4;
        EXPECT_TRUE (onGrid (raw)) << i << ": " << changes[i].first << " -> " << changes[i].second;
    }
    // Shows that the smoothing really reaches the second vowel: from 610 toward 310 the steps are
    // 490, 418 and 374.8, so three are enough.
    EXPECT_LT (changes.back().second, 400.0);
}

TEST (Vowels, vowelCalibrationStepsAverageTheRawFormants)
{
    VowelHarness h;
    h.engine->calibStep = 3;
    h.feed (vowel (rate, 0.6, 150.0, { 300.0, 2300.0 }));
    EXPECT_GT (h.engine->calibCount.load(), 10);
    // In this step mean A collects F1 and mean B collects F2.
    EXPECT_NEAR (h.engine->calibMeanA.load(), 300.0f, 40.0f);
    EXPECT_NEAR (h.engine->calibMeanB.load(), 2300.0f, 40.0f);
}

TEST (Vowels, silenceAndUnvoicedHopsLeaveThePadAlone)
{
    VowelHarness h;
    h.feed (silence (rate, 0.5));
    // Exact comparison is intended: the pad must still hold its untouched starting value, not one
    // that was recomputed close to it.
    EXPECT_EQ (h.engine->padX.load(), 0.5f);
    EXPECT_EQ (h.engine->padY.load(), 0.5f);
    EXPECT_EQ (h.engine->formant1.load(), 0.0f);
}

TEST (VowelControllers, sendOnlyChangesAndIgnoreOneStepWobbleOfTheWeights)
{
    // One call of sendVowelControllers: what was last sent, the current pad and first weight, and
    // the messages that must result. A controller number of -1 turns that controller off.
    struct Case
    {
        const char* what;
        int ccX, ccVowel;
        int lastX, lastVowel0;
        float padX, weight0;
        std::vector<std::pair<int, int>> expected; // controller, value
    };
    // The pad sends a change of a single step, while a weight needs two: from 50, a weight of 51
    // stays silent and 52 goes out. A last value of -1 means nothing was sent yet, so even 0 must
    // go out, although it is only one step away from -1.
    const std::vector<Case> cases {
        { "pad moves by one step", 74, -1, 63, 0, 64.0f / 127.0f, 0.0f, { { 74, 64 } } },
        { "pad stays", 74, -1, 64, 0, 64.0f / 127.0f, 0.0f, {} },
        { "pad controller off", -1, -1, 10, 0, 64.0f / 127.0f, 0.0f, {} },
        { "weight moves by one", -1, 20, 0, 50, 0.0f, 51.0f / 127.0f, {} },
        { "first weight after preparation, at 0", -1, 20, 0, -1, 0.0f, 0.0f, { { 20, 0 } } },
        { "weight moves by two", -1, 20, 0, 50, 0.0f, 52.0f / 127.0f, { { 20, 52 } } },
        { "highest vowel base", -1, 115, 0, 50, 0.0f, 52.0f / 127.0f, { { 115, 52 } } },
        { "past the last controller", -1, 125, 0, 50, 0.0f, 52.0f / 127.0f, { { 125, 52 } } },
    };
    for (const auto& c : cases)
    {
        Engine e;
        e.prepare (rate);
        e.ccX = c.ccX;
        e.ccY = -1;
        e.ccVowel = c.ccVowel;
        e.lastPadXCc = c.lastX;
        // The other four weights are 0 and count as already sent at 0, so only the first can
        // produce a message.
        e.lastVowelCc = { c.lastVowel0, 0, 0, 0, 0 };
        e.padX = c.padX;
        for (auto& w : e.vowelWeights)
            w = 0.0f;
        e.vowelWeights[0] = c.weight0;

        auto out = std::make_unique<EventList>();
        e.sendVowelControllers (7, *out);
        std::vector<std::pair<int, int>> sent;
        for (const auto& m : *out)
        {
            EXPECT_EQ (m.sampleOffset, 7);
            sent.push_back ({ m.data1, m.data2 });
        }
        EXPECT_EQ (sent, c.expected) << c.what;
    }

    // The five weights of base 115 go out on 115 to 119; a base near the top stops at 127.
    for (auto [base, lastController] : { std::pair { 115, 119 }, std::pair { 125, 127 } })
    {
        Engine e;
        e.prepare (rate);
        e.ccX = e.ccY = -1;
        e.ccVowel = base;
        auto out = std::make_unique<EventList>();
        e.sendVowelControllers (0, *out);
        // Nothing has been sent since prepare, so the five weights go out even though none has
        // moved; with the pad controllers off they are the only events.
        ASSERT_EQ (out->count, 5);
        EXPECT_EQ (out->events[0].data1, base);
        // For base 125 the fifth weight would land on 125 + 4 = 129, which is not a controller
        // number, so 127 is expected.
        EXPECT_EQ (out->events[4].data1, lastController);
    }
}

TEST (VowelControllers, aFullEventListStillUpdatesWhatWasLastSent)
{
    Engine e;
    e.prepare (rate);
    e.padX = 1.0f;
    auto out = std::make_unique<EventList>();
    // Fills the list with unrelated notes until there is no room for a controller message.
    while (! out->isFull())
        out->add (0, 0x90, 60, 1);
    e.sendVowelControllers (0, *out);
    EXPECT_EQ (e.lastPadXCc, 127);
    EXPECT_EQ (e.lastVowelCc[0], 25); // 0.2 of 127
}

TEST (VowelWeights, aPadOnACalibratedVowelFavoursThatVowel)
{
    const std::array<float, 5> f1 { 750.0f, 480.0f, 300.0f, 480.0f, 330.0f };
    const std::array<float, 5> f2 { 1250.0f, 2000.0f, 2300.0f, 900.0f, 800.0f };
    for (size_t k = 0; k < 5; ++k)
    {
        Engine e;
        e.calibF1 = f1;
        e.calibF2 = f2;
        // Places the pad exactly on vowel k with the same logarithmic mapping the engine uses. For
        // k = 0, x = ln(1250/700) / ln(2600/700) = 0.442 and y = ln(750/250) / ln(3.6) = 0.858.
        e.padX = (float) (std::log (f2[k] / 700.0) / std::log (2600.0 / 700.0));
        e.padY = (float) (std::log (f1[k] / 250.0) / std::log (900.0 / 250.0));
        e.updateVowelWeights();

        float sum = 0.0f;
        for (size_t j = 0; j < 5; ++j)
        {
            sum += e.vowelWeights[j].load();
            EXPECT_TRUE (j == k || e.vowelWeights[k].load() > e.vowelWeights[j].load()) << k << " vs " << j;
        }
        EXPECT_NEAR (sum, 1.0f, 1e-6f);
    }
}

TEST (Vowels, aHeldVowelFallsQuietInsteadOfStreamingControllers)
{
    VowelHarness h;
    h.engine->vowelOn = true;
    h.feed (vowel (rate, 2.0, 150.0, { 600.0, 1000.0 }));

    int late = 0;
    const auto sent = h.vowelControllers();
    for (const auto& e : sent)
        if (e.position > (int64_t) rate)
            ++late;
    EXPECT_GE (sent.size(), 7u);
    EXPECT_EQ (late, 0); // the second second of the same vowel changes nothing
}
