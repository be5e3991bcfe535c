#include "processor/state/CalibrationLayout.h"
#include "processor/state/MicProfile.h"
#include "processor/MurmelProcessor.h"
#include "params/ParameterIds.h"
#include "processor/SetPlainValue.h"

namespace murmel
{

void Processor::applyMicProfile (int32_t slot)
{
    const auto profile = loadMicProfile (slot);

    // Through the parameters, so the controls and the host follow; the framework
    // clamps values outside a parameter's range to its nearer end.
    setPlainValue (apvts, ids::gate, profile.gate);
    setPlainValue (apvts, ids::hp, profile.hp);
    setPlainValue (apvts, ids::input, (float) profile.input);

    using Layout = CalibrationLayout;
    for (size_t i = 0; i < Layout::vowels; ++i)
    {
        calibration[Layout::f1 + i].store (profile.f1[i]);
        calibration[Layout::f2 + i].store (profile.f2[i]);
    }
    for (size_t i = 0; i < Layout::drums; ++i)
    {
        calibration[Layout::low + i].store (profile.low[i]);
        calibration[Layout::high + i].store (profile.high[i]);
    }
}

} // namespace murmel
