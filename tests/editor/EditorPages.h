#pragma once

// Finding the editor's tab buttons and its pages among its children, as the editor
// tests that pick a tab or look into a page do.
#include "editor/Tabs.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace murmel::test
{

/** The editor's button for the tab; null when it has none. */
inline juce::TextButton* tabButton (juce::Component& editor, int tab)
{
    for (auto* child : editor.getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*> (child))
            if (button->getButtonText() == murmel::tabSpecs()[(size_t) tab].name)
                return button;
    return nullptr;
}

/** The editor's page of type T; null when it has none. */
template <typename T>
T* pageOf (juce::Component& editor)
{
    for (auto* child : editor.getChildren())
        if (auto* page = dynamic_cast<T*> (child))
            return page;
    return nullptr;
}

} // namespace murmel::test
