#include "lv2/ui/Lv2Ui.h"

/** What the host embeds: a window holding the editor at its own size. */
class Lv2Ui::Window : public juce::Component
{
public:
    Window (juce::Component& content, void* parent, const LV2UI_Resize* resize)
    {
        setOpaque (true);
        setSize (content.getWidth(), content.getHeight());
        addAndMakeVisible (content);
        if (parent != nullptr)
            addToDesktop (0, parent);
        else
            addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton
                          | juce::ComponentPeer::windowHasMinimiseButton);
        setVisible (true);
        if (resize != nullptr && resize->ui_resize != nullptr)
            resize->ui_resize (resize->handle, getWidth(), getHeight());
    }

    ~Window() override { removeFromDesktop(); }

    void userTriedToCloseWindow() override { closed = true; }
    bool closed = false;
};

namespace
{
std::unique_ptr<GLOAudioProcessor> makeWindowProcessor()
{
    // The banner names the format from the wrapper type the processor is
    // made under.
    juce::PluginHostType::jucePlugInClientCurrentWrapperType = juce::AudioProcessor::wrapperType_LV2;
    return std::make_unique<GLOAudioProcessor>();
}
} // namespace

Lv2Ui::Lv2Ui (const HostFeatures& features)
    : processor (makeWindowProcessor()),
      bridge (std::make_unique<PortParameterBridge> (*processor, features.ports)),
      editor (processor->createEditorIfNeeded()),
      window (std::make_unique<Window> (*editor, features.parent, features.resize))
{}

Lv2Ui::~Lv2Ui()
{
    window.reset();
    editor.reset();
    bridge.reset();
    processor.reset();
}

LV2UI_Widget Lv2Ui::widget() const { return reinterpret_cast<LV2UI_Widget> (window->getWindowHandle()); }

void Lv2Ui::portEvent (uint32_t port, uint32_t bufferSize, uint32_t format, const void* buffer)
{
    // Control ports arrive as plain floats (format 0).
    if (format == 0 && bufferSize == sizeof (float) && buffer != nullptr)
        bridge->portChanged (port, *static_cast<const float*> (buffer));
}

int Lv2Ui::idle()
{
    eventLoop.dispatch();
    serveMenuRequests();
    return window->closed ? 1 : 0;
}

void Lv2Ui::serveMenuRequests()
{
    // The menu's reset and randomise leave a request for the processor's
    // next block, which serves it by assigning the parameters. This
    // processor plays no audio: an empty block serves them here, and the
    // bridge writes the new values to the host's ports.
    processor->processBlock (noAudio, noMidi);
}
