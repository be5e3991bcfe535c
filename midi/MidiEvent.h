#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace murmel
{

/** One MIDI event made inside a chunk; sampleOffset counts from the chunk's first sample. */
struct MidiEvent
{
    int32_t sampleOffset = 0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

/** A fixed list of events for one chunk. Appending to a full list drops the event,
    so the audio thread never allocates; callers that remember what they sent must
    update that memory whether or not add() succeeded. */
struct EventList
{
    static constexpr int capacity = 1024;

    std::array<MidiEvent, capacity> events {};
    int32_t count = 0;

    bool add (int32_t sampleOffset, uint8_t status, uint8_t data1, uint8_t data2) noexcept
    {
        if (count >= capacity)
            return false;
        events[(std::size_t) count++] = { sampleOffset, status, data1, data2 };
        return true;
    }

    void clear() noexcept { count = 0; }
    bool isFull() const noexcept { return count >= capacity; }
    const MidiEvent* begin() const noexcept { return events.data(); }
    const MidiEvent* end() const noexcept { return events.data() + count; }
};

/** One event queued for the take recorder; time is in seconds on the take clock. */
struct RecEvent
{
    double time = 0.0;
    uint8_t status = 0;
    uint8_t data1 = 0;
    uint8_t data2 = 0;
};

/** The element of the queues between the interface, the audio thread and the port
    thread: status | data1 << 8 | data2 << 16, top byte 0. */
constexpr int32_t packMidi (uint8_t status, uint8_t data1, uint8_t data2) noexcept
{
    return (int32_t) status | ((int32_t) data1 << 8) | ((int32_t) data2 << 16);
}

constexpr uint8_t packedStatus (int32_t word) noexcept { return (uint8_t) (word & 0xff); }
constexpr uint8_t packedData1 (int32_t word) noexcept { return (uint8_t) ((word >> 8) & 0x7f); }
constexpr uint8_t packedData2 (int32_t word) noexcept { return (uint8_t) ((word >> 16) & 0x7f); }

} // namespace murmel
