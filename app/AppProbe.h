#pragma once

#include "StandaloneWindow.h"

#include <memory>

namespace murmel
{

/** Test instrument for the real-application tests, compiled in only when the build
    sets MURMEL_APP_PROBE. It lets a test outside the process see that the audio
    device really drives the processor: while the environment names a file in
    MURMEL_PROBE_FILE, the processor's take clock (advanced at the end of every
    block) is written there four times a second. Without the build switch or the
    variable nothing is created. */
class AppProbe
{
public:
    virtual ~AppProbe() = default;

    static std::unique_ptr<AppProbe> createIfRequested (juce::StandaloneFilterWindow& window);
};

} // namespace murmel
