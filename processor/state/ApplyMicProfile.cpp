#include "processor/state/MicProfile.h"
#include "processor/MurmelProcessor.h"

namespace murmel
{

void Processor::applyMicProfile (int32_t slot)
{
    const auto profile = loadMicProfile (slot);

    // Through the parameters, so the controls and the host follow; the framework
    // clamps values outside a parameter's range to its nearer end.
    const auto set = [this] (const char* id, float value)
    {
        if (auto* parameter = apvts.getParameter (id))
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    };
    set ("gate", profile.gate);
    set ("hp", profile.hp);
    set ("input", (float) profile.input);

    for (size_t i = 0; i < 5; ++i)
    {
        calibration[i].store (profile.f1[i]);
        calibration[5 + i].store (profile.f2[i]);
    }
    for (size_t i = 0; i < 3; ++i)
    {
        calibration[10 + i].store (profile.low[i]);
        calibration[13 + i].store (profile.high[i]);
    }
}

} // namespace murmel
