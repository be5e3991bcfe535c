#pragma once

#include "sound/sampler/SampleZone.h"

#include <juce_data_structures/juce_data_structures.h>

#include <optional>
#include <vector>

namespace murmel
{

/** What an instrument pack folder holds, read from its "pack.json". Packs come from
    other people, so nothing in one can reach outside its folder: zones whose files
    (links followed) lie elsewhere are dropped, and the parameters that belong to
    the user's microphone and computer are left out. */
struct OpenedPack
{
    std::vector<SampleZone> zones;          // only those whose files lie inside the pack
    juce::NamedValueSet params;             // parameter ID -> plain value, device IDs left out
    juce::String fxOrder;                   // empty when absent
    juce::ValueTree board;                  // typed "BOARD"; invalid when absent or unusable
    juce::String name;                      // empty when absent
};

/** The largest "pack.json" read: far beyond any real pack, small enough to hold. */
constexpr juce::int64 maxPackFileBytes = 16 * 1024 * 1024;

/** The pack in folder, or nothing when the folder holds no readable "pack.json"
    (a regular file of at most maxPackFileBytes) whose "format" is "murmel-pack". */
std::optional<OpenedPack> readPack (const juce::File& folder);

/** True when file, with every link on its path followed, lies below folder (links
    followed too). A file that does not exist yet is judged by the part of its path
    that does. */
bool liesInside (const juce::File& file, const juce::File& folder);

} // namespace murmel
