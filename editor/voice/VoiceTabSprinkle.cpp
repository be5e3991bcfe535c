#include "editor/voice/VoiceTab.h"

// SPRINKLE on the Voice page: the button starts or cancels a pass, and the page's
// timer runs a pass's step while the button listens.
namespace murmel
{

void VoiceTab::sprinkleClicked() {}

void VoiceTab::sprinkleStep() {}

} // namespace murmel
