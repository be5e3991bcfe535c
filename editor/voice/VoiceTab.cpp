#include "editor/voice/VoiceTab.h"

#include "editor/Tabs.h"

namespace murmel
{

VoiceTab::VoiceTab (Processor& p) : processor (p)
{
    setName (tabSpecs()[0].name);
}

void VoiceTab::paintStatic (juce::Graphics& g)
{
    // The page's controls are not in place yet: only its card.
    paintEmptyCard (g, getLocalBounds(), tabSpecs()[0]);
}

} // namespace murmel
