#pragma once

#include <juce_graphics/juce_graphics.h>

namespace quento::art::detail
{

// Walks a resource set made by juce_add_binary_data in list order and decodes
// the first entry whose file name is exactly fileName (case included).
template <typename OriginalName, typename Resource>
juce::Image imageByFileName (const char* const* names, int count, OriginalName originalName,
                             Resource resource, const juce::String& fileName)
{
    for (int i = 0; i < count; ++i)
    {
        if (juce::String (originalName (names[i])) != fileName)
            continue;

        int size = 0;
        if (const auto* data = resource (names[i], size))
            return juce::ImageCache::getFromMemory (data, size);
    }
    return {};
}

} // namespace quento::art::detail
