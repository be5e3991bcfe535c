#include "editor/fx/FxTab.h"

#include "editor/Tabs.h"

namespace murmel
{

FxTab::FxTab (Processor& p) : processor (p)
{
    setName (tabSpecs()[2].name);
}

void FxTab::paintStatic (juce::Graphics& g)
{
    // The page's controls are not in place yet: only its card.
    paintEmptyCard (g, getLocalBounds(), tabSpecs()[2]);
}

} // namespace murmel
