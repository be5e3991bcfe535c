#include "editor/voice/VoiceTab.h"

#include "processor/MurmelProcessor.h"
#include "processor/take/TakeFile.h"
#include "processor/take/TakeRecorder.h"

// The take recorder's buttons on the Voice page: REC starts and stops a take,
// SAVE MIDI cleans it and writes a MIDI file for the drag chip.
namespace murmel
{

void VoiceTab::recClicked()
{
    if (recButton.getToggleState())
    {
        startTake (processor, take);
        recButton.setButtonText ("STOP");
    }
    else
    {
        stopTake (processor, take);
        recButton.setButtonText ("REC");
    }
    refreshStatus();
}

void VoiceTab::saveClicked()
{
    // Saving during a take uses what the timer has drained so far.
    auto saved = saveTake (take, takeSettings (processor), takeFolder(), juce::Time::getCurrentTime());
    if (saved.file != juce::File())
    {
        dragChip.file = saved.file.getFullPathName();
        dragChip.repaint();
    }
    postStatus (saved.status);
}

} // namespace murmel
