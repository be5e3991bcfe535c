#include "editor/station/StationTab.h"

#include "editor/Tabs.h"

namespace murmel
{

StationTab::StationTab (Processor& p) : processor (p)
{
    setName (tabSpecs()[4].name);
}

void StationTab::paintStatic (juce::Graphics& g)
{
    // The page's controls are not in place yet: only its card.
    paintEmptyCard (g, getLocalBounds(), tabSpecs()[4]);
}

} // namespace murmel
