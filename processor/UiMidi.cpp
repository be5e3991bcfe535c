/*
 * Feeds the processor's uiMidiFifo, one packed word per message, and reports its free space.
 */
#include "processor/UiMidi.h"

#include "processor/MurmelProcessor.h"

namespace murmel
{

bool pushUiMidi (Processor& processor, int32_t status, int32_t data1, int32_t data2)
{
    // Each cast keeps the low eight bits, so 300 becomes 44.
    return processor.uiMidiFifo.push (packMidi ((uint8_t) status, (uint8_t) data1, (uint8_t) data2));
}

int32_t uiMidiRoom (const Processor& processor)
{
    return processor.uiMidiFifo.getFreeSpace();
}

} // namespace murmel
