#include "editor/voice/VoiceTab.h"

#include "processor/voice/SprinklePass.h"

// SPRINKLE on the Voice page: the button starts or cancels a pass, and the page's
// timer runs a pass's step while the button listens.
namespace murmel
{

void VoiceTab::sprinkleClicked()
{
    auto& button = sprinkleButton;
    const auto text = clickSprinkle (processor, button.listening, button.progress, sprinkleStartMs, clock());

    // While listening the invitation stays up; the cancel notice is read and then goes.
    if (button.listening)
        holdStatus (text);
    else
        postStatus (text);
}

void VoiceTab::sprinkleStep()
{
    auto& button = sprinkleButton;
    const auto ended = stepSprinkle (processor, button.listening, button.progress, sprinkleStartMs, clock());
    button.repaint();
    if (ended)
        postStatus (*ended);
}

} // namespace murmel
