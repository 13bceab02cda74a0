#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** Assigns a plain value (in the parameter's own unit) the way a host's
    automation would: clamped to the range and snapped to the step, the host
    notified, and nothing done when the parameter already holds that value.
    Whole-number parameters take the nearest whole number, halves away from
    zero; a switch is on for anything but 0.
*/
void setPlainValue (juce::AudioProcessorParameter& parameter, double value);
