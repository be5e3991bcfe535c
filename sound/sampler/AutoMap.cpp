#include "sound/sampler/AutoMap.h"

#include <algorithm>

namespace murmel
{
namespace
{
int semitoneOf (juce::juce_wchar letter)
{
    switch (letter)
    {
        case 'C': return 0;
        case 'D': return 2;
        case 'E': return 4;
        case 'F': return 5;
        case 'G': return 7;
        case 'A': return 9;
        case 'B': return 11;
        default:  return -1;
    }
}

bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }

/** A note name such as C3, A#4, Bb1 or E-1 starting at position p. */
std::optional<int> noteAt (const juce::String& name, int p)
{
    auto semitone = semitoneOf (name[p]);
    if (semitone < 0)
        return {};

    int q = p + 1;
    if (name[q] == '#' || name[q] == 'S')
    {
        ++semitone;
        ++q;
    }
    // "B" after the letter is a flat only where an octave follows, so that a word
    // such as "ABBA" is not read as one.
    else if (name[q] == 'B' && (isDigit (name[q + 1]) || name[q + 1] == '-'))
    {
        --semitone;
        ++q;
    }

    const bool negative = name[q] == '-';
    if (negative)
        ++q;

    if (! isDigit (name[q]) || isDigit (name[q + 1]))
        return {};

    const int octave = (int) (name[q] - '0') * (negative ? -1 : 1);
    const int note = semitone + 12 * octave + 24;
    if (note < 0 || note > 127)
        return {};
    return note;
}

/** The first token between the separators that is a number of one to three digits below 128. */
std::optional<int> numericToken (const juce::String& name)
{
    const juce::String separators (" _-.()[]");
    int begin = 0;
    for (int i = 0; i <= name.length(); ++i)
    {
        if (i < name.length() && ! separators.containsChar (name[i]))
            continue;

        const auto token = name.substring (begin, i);
        begin = i + 1;
        if (token.isNotEmpty() && token.length() <= 3 && token.containsOnly ("0123456789")
            && token.getIntValue() < 128)
            return token.getIntValue();
    }
    return {};
}

struct Item
{
    juce::File file;
    int note;
};
} // namespace

std::optional<int> noteFromFileName (const juce::File& file)
{
    const auto name = file.getFileNameWithoutExtension().toUpperCase();

    if (auto note = noteAt (name, 0))
        return note;

    for (int p = 1; p < name.length(); ++p)
        if (! juce::CharacterFunctions::isLetter (name[p - 1]))
            if (auto note = noteAt (name, p))
                return note;

    return numericToken (name);
}

std::vector<SampleZone> autoMap (const juce::Array<juce::File>& files, int32_t startKey, int32_t lowVel,
                                 int32_t highVel)
{
    std::vector<Item> items;
    int counter = startKey;
    for (const auto& file : files)
    {
        const auto named = noteFromFileName (file);
        items.push_back ({ file, named ? *named : juce::jlimit (0, 127, counter++) });
    }

    std::stable_sort (items.begin(), items.end(), [] (const Item& a, const Item& b) { return a.note < b.note; });

    std::vector<int> roots;
    for (const auto& item : items)
        if (roots.empty() || roots.back() != item.note)
            roots.push_back (item.note);

    std::vector<SampleZone> zones;
    const int span = highVel - lowVel + 1;
    const auto count = (int) roots.size();
    auto item = items.begin();
    for (int i = 0; i < count; ++i)
    {
        const int root = roots[(size_t) i];
        int lowKey = 0, highKey = 127;
        if (count > 1)
        {
            lowKey = i == 0 ? std::max (0, root - 12) : (roots[(size_t) i - 1] + root) / 2 + 1;
            highKey = i == count - 1 ? std::min (127, root + 12) : (root + roots[(size_t) i + 1]) / 2;
        }

        const auto layers = (int) std::count_if (item, items.end(), [root] (const Item& x) { return x.note == root; });
        for (int j = 0; j < layers; ++j, ++item)
        {
            SampleZone zone;
            zone.file = item->file.getFullPathName();
            zone.root = root;
            zone.lowKey = lowKey;
            zone.highKey = highKey;
            zone.lowVel = lowVel + span * j / layers;
            // With more layers than velocities a layer would end below its start and
            // never play; it keeps its one velocity instead.
            zone.highVel = std::max (zone.lowVel, lowVel + span * (j + 1) / layers - 1);
            zones.push_back (zone);
        }
    }
    return zones;
}

} // namespace murmel
