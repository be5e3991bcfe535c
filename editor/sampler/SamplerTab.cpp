#include "editor/sampler/SamplerTab.h"

#include "editor/Tabs.h"

namespace murmel
{

SamplerTab::SamplerTab (Processor& p) : processor (p)
{
    setName (tabSpecs()[1].name);
}

void SamplerTab::paintStatic (juce::Graphics& g)
{
    // The page's controls are not in place yet: only its card.
    paintEmptyCard (g, getLocalBounds(), tabSpecs()[1]);
}

} // namespace murmel
