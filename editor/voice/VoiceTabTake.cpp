#include "editor/voice/VoiceTab.h"

// The take recorder's buttons on the Voice page: REC starts and stops a take,
// SAVE MIDI cleans it and writes a MIDI file for the drag chip.
namespace murmel
{

void VoiceTab::recClicked() {}

void VoiceTab::saveClicked() {}

} // namespace murmel
