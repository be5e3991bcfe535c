#include "processor/MurmelProcessor.h"

namespace murmel
{

void Processor::defaultCCMap()
{
    for (auto& entry : ccMap)
        entry.store (-1);

    auto isMapped = [this] (int index)
    {
        for (auto& entry : ccMap)
            if (entry.load() == index)
                return true;
        return false;
    };

    int controller = 21;
    auto items = board();
    for (int i = 0; i < items.getNumChildren() && controller < 29; ++i)
    {
        auto index = learnableIndexOf (items.getChild (i)["param"].toString(), learnParams);
        if (index < 0 || isMapped (index))
            continue;
        ccMap[(size_t) controller++].store (index);
    }
    ccMapChanged.store (true);
}

void Processor::handleController (int number, int value) noexcept
{
    lastCc.store (number);
    lastCcValue.store (value);

    // Channel-mode messages are never learned or applied.
    if (number > 119)
        return;

    auto target = learnTarget.exchange (-1);
    if (target >= 0)
    {
        // The sustain pedal is too easily pressed by accident to be learned: learning stays armed.
        if (number == 64)
        {
            learnTarget.store (target);
            return;
        }
        for (auto& entry : ccMap)
            if (entry.load() == target)
                entry.store (-1);
        ccMap[(size_t) number].store (target);
        ccMapChanged.store (true);
    }

    auto index = ccMap[(size_t) number].load();
    if (index >= 0 && index < (int) learnParams.size())
    {
        auto* parameter = learnParams[(size_t) index];
        auto normalised = (float) value / 127.0f;
        if (std::abs (normalised - static_cast<juce::AudioProcessorParameter*> (parameter)->getValue()) > 0.0001f)
            parameter->setValueNotifyingHost (normalised);
        return;
    }

    if (number == 1)
        driveTouchPlatesFromModWheel (value);
}

// An unmapped mod wheel plays the touch-plate echo: further up is more static, a
// darker filter, faster pulses and more feedback. Letting it down only switches the
// plate off if the wheel switched it on, so a plate held on the Station page stays.
void Processor::driveTouchPlatesFromModWheel (int value) noexcept
{
    if (value > 0)
    {
        auto x = juce::jlimit (0.2f, 1.0f, 1.0f - (float) value * 0.8f / 127.0f);
        auto a = 1.0f - x;
        station.plateStatic.store (a);
        station.plateFilterHz.store ((x - 0.2f) / 0.8f * 9000.0f + 300.0f);
        station.platePulseRate.store (a * 3.0f / 0.8f + 3.0f);
        station.plateFeedback.store (juce::jmin (a * 0.6f + 0.3f, 0.84f));
        station.plateActive.store (1.0f);
        modWheelEngaged = true;
        return;
    }

    if (modWheelEngaged)
        station.plateActive.store (0.0f);
    modWheelEngaged = false;
}

} // namespace murmel
