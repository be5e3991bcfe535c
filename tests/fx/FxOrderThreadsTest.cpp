#include "sound/fx/FxOrderMove.h"
#include "sound/fx/FxRack.h"

#include "DefaultFxParams.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <set>
#include <thread>
#include <vector>

using murmel::FxRack;

namespace
{
bool isPermutation (std::vector<int> ids)
{
    std::sort (ids.begin(), ids.end());
    for (int i = 0; i < murmel::numFxModules; ++i)
        if ((int) ids.size() != murmel::numFxModules || ids[(size_t) i] != i)
            return false;
    return true;
}

// The moves the FX page makes (one card one place along), mixed with whole new
// orders as a state restore or an opened pack writes them.
void moveCards (FxRack& rack, int step)
{
    if (step % 50 == 49)
    {
        rack.setOrder (step % 100 == 99 ? "9,8,7,6,5,4,3,2,1,0" : "");
        return;
    }
    const int id = (step * 7) % murmel::numFxModules;
    const int delta = (step / 3) % 2 == 0 ? 1 : -1;
    if (auto moved = murmel::orderWithModuleMoved (rack.getOrder(), id, delta))
        rack.setOrder (*moved);
}
} // namespace

// A chunk that runs while a card moves must still run every module once: reading
// the order half-written would run a stateful module twice and skip another. The
// rack's run log shows what each chunk ran, every module switched on.
TEST (FxOrderThreads, EveryChunkRunsEveryModuleOnceWhileCardsMove)
{
    FxRack rack;
    rack.prepare (48000.0, 64);
    std::array<bool, murmel::numFxModules> on {};
    on.fill (true);
    auto params = murmel::test::defaultFxParams();
    std::vector<float> left (64, 0.1f), right (64, 0.1f);
    float* channels[] { left.data(), right.data() };
    FxRack::RunLog ran;
    rack.runLog = &ran;

    std::atomic<bool> moving { true };
    std::atomic<int> chunks { 0 };
    int brokenChunks = 0, brokenTexts = 0, texts = 0;
    std::vector<int> firstBroken;
    std::set<std::vector<int>> ordersRun;

    std::thread audio ([&]
    {
        while (moving.load())
        {
            ran.count = 0;
            rack.process (channels, 2, 64, on.data(), params.data());
            const std::vector<int> ids (ran.ids.begin(), ran.ids.begin() + std::min (ran.count, (int) ran.ids.size()));
            if (ran.count != murmel::numFxModules || ! isPermutation (ids))
            {
                if (brokenChunks++ == 0)
                    firstBroken = ids;
            }
            else
                ordersRun.insert (ids);
            std::fill (left.begin(), left.end(), 0.1f);
            std::fill (right.begin(), right.end(), 0.1f);
            chunks.fetch_add (1);
        }
    });
    // Another reader of the text, as saving the state may be from the host's thread.
    std::thread saver ([&]
    {
        while (moving.load())
        {
            if (! isPermutation (murmel::moduleIdsBySlot (rack.getOrder())))
                ++brokenTexts;
            ++texts;
        }
    });

    // About a second of moves, and never fewer than a thousand chunks alongside
    // them, however slowly a sanitizer build runs the readers.
    const auto start = std::chrono::steady_clock::now();
    int moves = 0;
    while (std::chrono::steady_clock::now() - start < std::chrono::seconds (1) || chunks.load() < 1000)
        moveCards (rack, moves++);
    moving = false;
    audio.join();
    saver.join();
    rack.runLog = nullptr;

    juce::String first;
    for (auto id : firstBroken)
        first << id << " ";
    EXPECT_EQ (brokenChunks, 0) << "of " << chunks.load() << " chunks; the first ran " << first;
    EXPECT_EQ (brokenTexts, 0) << "of " << texts << " texts";
    EXPECT_GT (ordersRun.size(), 1u) << "the chunks never ran alongside a move";
    EXPECT_TRUE (isPermutation (murmel::moduleIdsBySlot (rack.getOrder())));
}
