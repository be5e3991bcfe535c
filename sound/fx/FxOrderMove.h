#pragma once

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace murmel
{

/** The order text with module id moved delta places (the modules in between shift
    up by one); nothing when id is not in the order or would leave it. */
std::optional<juce::String> orderWithModuleMoved (const juce::String& order, int id, int delta);

/** The module id of each slot of an order text, read as the C library reads
    integers (a token without digits gives 0). */
std::vector<int> moduleIdsBySlot (const juce::String& order);

} // namespace murmel
