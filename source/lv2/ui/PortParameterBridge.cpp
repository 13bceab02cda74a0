/*
 * Keeps the processor's parameters and the host's control ports in step. portChanged assigns a
 * port value with applyingHostValue raised, so the parameter callback it triggers does not write
 * the value back. A parameter changed here is converted to its plain value and written to its
 * port. Gesture begin and end mark the parameter held and pass the grab to the host's touch.
 */
#include "lv2/ui/PortParameterBridge.h"

#include "lv2/PortLayout.h"
#include "processor/ParameterValues.h"

#include <cmath>

PortParameterBridge::PortParameterBridge (GLOAudioProcessor& p, Host h)
    : processor (p),
      host (h)
{
    processor.addListener (this);
}

PortParameterBridge::~PortParameterBridge() { processor.removeListener (this); }

void PortParameterBridge::portChanged (uint32_t port, float value)
{
    if (! host.ports.isParameter (port))
        return;
    const int index = host.ports.parameterAt (port);
    auto* parameter = processor.getParameters()[index];
    // A held parameter ignores host values until its gesture ends, and a NaN or infinite port
    // value is dropped rather than assigned.
    if (parameter == nullptr || held[(size_t) index] || ! std::isfinite (value))
        return;

    // Restored on leaving scope. setPlainValue notifies listeners synchronously, so the flag is
    // still up when audioProcessorParameterChanged runs.
    const juce::ScopedValueSetter<bool> fromHost (applyingHostValue, true);
    setPlainValue (*parameter, value);
}

void PortParameterBridge::audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalisedValue)
{
    auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (processor.getParameters()[index]);
    if (applyingHostValue || parameter == nullptr || index >= numParameters || host.write == nullptr)
        return;

    const float plain = parameter->convertFrom0to1 (normalisedValue);
    // Format 0 is the plain float a control port takes. It goes to the port that the map gives for
    // this index.
    host.write (host.controller, host.ports.forParameter (index), sizeof plain, 0, &plain);
}

void PortParameterBridge::audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index)
{
    touch (index, true);
}

void PortParameterBridge::audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index)
{
    touch (index, false);
}

void PortParameterBridge::touch (int index, bool grabbed)
{
    if (index < 0 || index >= numParameters)
        return;
    held[(size_t) index] = grabbed;
    if (host.touch != nullptr && host.touch->touch != nullptr)
        host.touch->touch (host.touch->handle, host.ports.forParameter (index), grabbed);
}
