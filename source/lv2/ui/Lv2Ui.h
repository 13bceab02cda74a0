#pragma once

#include "lv2/ui/HostEventLoop.h"
#include "lv2/ui/PortParameterBridge.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <lv2/ui/ui.h>

#include <memory>

/** The LV2 window: Lamentine's own editor, in the host's window when it
    gives one (else in a window of its own), on a processor that never plays
    and whose parameters mirror the host's control ports. JUCE's messages are
    dispatched from the host's idle calls, on the host's UI thread.
*/
class Lv2Ui
{
public:
    struct HostFeatures
    {
        void* parent = nullptr;               // ui:parent, an X11 window
        const LV2UI_Resize* resize = nullptr; // ui:resize
        float displayScale = 1.0f;            // ui:scaleFactor, 1 when the host gives none
        PortParameterBridge::Host ports;
    };

    explicit Lv2Ui (const HostFeatures&);
    ~Lv2Ui();

    /** The X11 window to give the host. */
    LV2UI_Widget widget() const;

    void portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer);

    /** Dispatches JUCE's pending messages; 1 once a window of our own was
        closed (the host then destroys the UI). */
    int idle();

    /** The host's display scale changed (ui:scaleFactor through the options
        interface): the window keeps the user's size on the new scale. */
    void setDisplayScale (float scale);

    /** The host asks for a size, in its pixels: the editor takes the nearest
        size its corner allows, and the window follows. */
    void hostResized (int width, int height);

private:
    class Window;
    void serveMenuRequests();

    // In the order they must come up, and go down in reverse: JUCE first,
    // the window before the editor it shows goes.
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    HostEventLoop eventLoop;
    std::unique_ptr<GLOAudioProcessor> processor;
    std::unique_ptr<PortParameterBridge> bridge;
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Window> window;
    juce::AudioBuffer<float> noAudio { 2, 0 };
    juce::MidiBuffer noMidi;
};
