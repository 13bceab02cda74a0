#include "lv2/ui/Lv2Ui.h"

/** What the host embeds: a window holding the editor, as large as the
    editor is on the host's screen (its own size times the host's display
    scale). When the editor's size changes (its "Window Size" menu, its
    corner, a new display scale) the window follows and tells the host.
*/
class Lv2Ui::Window : public juce::Component
{
public:
    Window (juce::AudioProcessorEditor& content, void* parent, const LV2UI_Resize* hostResize)
        : editor (content),
          resize (hostResize)
    {
        setOpaque (true);
        addAndMakeVisible (editor);
        followEditor();
        if (parent != nullptr)
            addToDesktop (0, parent);
        else
            addToDesktop (juce::ComponentPeer::windowHasTitleBar | juce::ComponentPeer::windowHasCloseButton
                          | juce::ComponentPeer::windowHasMinimiseButton);
        setVisible (true);
        tellHost();
    }

    ~Window() override { removeFromDesktop(); }

    void userTriedToCloseWindow() override { closed = true; }

    void childBoundsChanged (juce::Component*) override
    {
        if (followEditor())
            tellHost();
    }

    /** The host's size for the window, in its pixels. */
    void resizeEditorTo (int width, int height)
    {
        if (width > 0 && height > 0)
            editor.setBoundsConstrained (editor.getLocalArea (this, juce::Rectangle<int> (width, height)));
    }

    bool closed = false;

private:
    /** Takes the editor's size on the screen; whether that changed anything. */
    bool followEditor()
    {
        editor.setTopLeftPosition (0, 0);
        const auto shown = editor.getBoundsInParent();
        if (shown.getWidth() == getWidth() && shown.getHeight() == getHeight())
            return false;
        setSize (shown.getWidth(), shown.getHeight());
        return true;
    }

    void tellHost()
    {
        if (resize != nullptr && resize->ui_resize != nullptr)
            resize->ui_resize (resize->handle, getWidth(), getHeight());
    }

    juce::AudioProcessorEditor& editor;
    const LV2UI_Resize* resize;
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

/** The editor at the user's size on the host's display scale, given before
    the window is made so that it opens at its final size. */
juce::AudioProcessorEditor* makeEditor (GLOAudioProcessor& processor, float displayScale)
{
    auto* editor = processor.createEditorIfNeeded();
    if (editor != nullptr)
        editor->setScaleFactor (displayScale);
    return editor;
}
} // namespace

Lv2Ui::Lv2Ui (const HostFeatures& features)
    : processor (makeWindowProcessor()),
      bridge (std::make_unique<PortParameterBridge> (*processor, features.ports)),
      editor (makeEditor (*processor, features.displayScale)),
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

void Lv2Ui::setDisplayScale (float scale) { editor->setScaleFactor (scale); }

void Lv2Ui::hostResized (int width, int height) { window->resizeEditorTo (width, height); }
