#pragma once

// The framework's standalone wrapper header expects the modules it builds on to be
// included first, and it defines static helpers that not every unit uses.
#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>
#include <juce_gui_extra/juce_gui_extra.h>

#include <memory>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>
#pragma GCC diagnostic pop
