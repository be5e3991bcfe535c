#pragma once

#include <juce_core/juce_core.h>

namespace murmel
{

/** Turns a name typed by the user (a pack, a sound) into a single plain file-name
    component: trimmed, without the characters file systems reject, at most
    maxLength characters, and without leading dots, so that it can never name a
    parent folder ("..") or a hidden file. Empty when nothing usable remains. */
juce::String cleanFileName (const juce::String& text, int maxLength);

} // namespace murmel
