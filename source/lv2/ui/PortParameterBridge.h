#pragma once

#include "lv2/PortLayout.h"
#include "processor/PluginProcessor.h"

#include <lv2/ui/ui.h>

#include <array>

/** Keeps a window's processor and the host's control ports in step, the
    ports being the only link to the playing plug-in: a change of a
    parameter (a knob, a voice button, the menu's reset or randomise) is
    written to its port, inside the host's touch gesture when it offers one;
    a port value from the host is assigned to the parameter, which the
    widgets then show. Message thread only.
*/
class PortParameterBridge : private juce::AudioProcessorListener
{
public:
    struct Host
    {
        LV2UI_Write_Function write = nullptr;
        LV2UI_Controller controller = nullptr;
        const LV2UI_Touch* touch = nullptr; // null when the host has no gestures
        PortMap ports = stereoPorts;        // of the plug-in this window belongs to
    };

    PortParameterBridge (GLOAudioProcessor&, Host);
    ~PortParameterBridge() override;

    /** A control port's value, as the host sends it to the window. */
    void portChanged (uint32_t port, float value);

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float normalisedValue) override;
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}
    void audioProcessorParameterChangeGestureBegin (juce::AudioProcessor*, int index) override;
    void audioProcessorParameterChangeGestureEnd (juce::AudioProcessor*, int index) override;
    void touch (int index, bool grabbed);

    GLOAudioProcessor& processor;
    Host host;
    bool applyingHostValue = false;

    /** Parameters held by a gesture in this window: the host's echoes of
        earlier values would make the knob jump back under the mouse. */
    std::array<bool, numParameters> held {};
};
