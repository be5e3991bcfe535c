#pragma once

#include <juce_core/juce_core.h>

#include <array>

namespace murmel
{

/** A fixed queue between one writer thread and one reader thread, as the audio
    thread, the interface and the port thread use: a push that finds it full drops
    the item and says so, and a drain hands over everything waiting, oldest first.
    Neither allocates, waits or locks. It holds capacity - 1 items. */
template <typename T, int capacity>
class Ring
{
public:
    /** Writer side: appends one item; false, and nothing written, when full. */
    bool push (const T& item) noexcept
    {
        if (fifo.getFreeSpace() < 1)
            return false;
        const auto scope = fifo.write (1);
        items[(size_t) (scope.blockSize1 > 0 ? scope.startIndex1 : scope.startIndex2)] = item;
        return true;
    }

    /** Reader side: hands every waiting item to use, oldest first; how many there were. */
    template <typename Use>
    int drain (Use&& use)
    {
        const auto scope = fifo.read (fifo.getNumReady());
        scope.forEach ([&] (int index) { use (items[(size_t) index]); });
        return scope.blockSize1 + scope.blockSize2;
    }

    /** Reader side: drops what waits by moving the read position up to the write
        position it sees, without touching the writer's side. */
    void discard() noexcept
    {
        drain ([] (const T&) {});
    }

    int getNumReady() const noexcept { return fifo.getNumReady(); }
    int getFreeSpace() const noexcept { return fifo.getFreeSpace(); }

private:
    juce::AbstractFifo fifo { capacity };
    std::array<T, (size_t) capacity> items {};
};

} // namespace murmel
