#include "processor/UiMidi.h"

#include "processor/MurmelProcessor.h"

namespace murmel
{

bool pushUiMidi (Processor& processor, int32_t status, int32_t data1, int32_t data2)
{
    auto& fifo = processor.uiMidiFifo;
    if (fifo.getFreeSpace() < 1)
        return false;

    int start1 = 0, size1 = 0, start2 = 0, size2 = 0;
    fifo.prepareToWrite (1, start1, size1, start2, size2);
    processor.uiMidiEvents[(size_t) (size1 > 0 ? start1 : start2)] =
        packMidi ((uint8_t) status, (uint8_t) data1, (uint8_t) data2);
    fifo.finishedWrite (1);
    return true;
}

int32_t uiMidiRoom (const Processor& processor)
{
    return processor.uiMidiFifo.getFreeSpace();
}

} // namespace murmel
