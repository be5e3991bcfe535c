#pragma once

#include <cstdint>

namespace murmel
{

class Processor;

/** Queues one MIDI message for the audio thread, which sends it with the engine's own
    events through every outlet. Message thread only. False when the queue is full and
    the message was dropped. */
bool pushUiMidi (Processor& processor, int32_t status, int32_t data1, int32_t data2);

/** How many more messages the queue takes now. */
int32_t uiMidiRoom (const Processor& processor);

} // namespace murmel
