#include "processor/ParameterValues.h"

#include <cmath>

void setPlainValue (juce::AudioProcessorParameter& parameter, double value)
{
    // Each type's own assignment: it clamps, snaps and compares in the
    // parameter's own unit, which a normalised write would round twice.
    if (auto* f = dynamic_cast<juce::AudioParameterFloat*> (&parameter))
        *f = (float) value;
    else if (auto* i = dynamic_cast<juce::AudioParameterInt*> (&parameter))
        *i = (int) std::lround (value);
    else if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&parameter))
        *choice = (int) std::lround (value);
    else if (auto* b = dynamic_cast<juce::AudioParameterBool*> (&parameter))
        *b = value != 0.0;
    else if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&parameter))
        ranged->setValueNotifyingHost (ranged->convertTo0to1 ((float) value));
}
