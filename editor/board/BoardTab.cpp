#include "editor/board/BoardTab.h"

#include "editor/Tabs.h"

namespace murmel
{

BoardTab::BoardTab (Processor& p) : processor (p)
{
    setName (tabSpecs()[3].name);
}

void BoardTab::paintStatic (juce::Graphics& g)
{
    // The page's controls are not in place yet: only its card.
    paintEmptyCard (g, getLocalBounds(), tabSpecs()[3]);
}

} // namespace murmel
