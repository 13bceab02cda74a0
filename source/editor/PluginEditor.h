#pragma once

#include "editor/BoringArea.h"
#include "editor/WaveShapeDraw.h"
#include "processor/PluginProcessor.h"
#include "skin/GLOKnob.h"
#include "skin/GloamImageButton.h"
#include "skin/Layout.h"
#include "skin/LookAndFeel_Gloamery.h"
#include "skin/signals/Signals.h"

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

/** What the readout shows for one knob: its name and where the pointer counts as over it. */
struct KnobReadout
{
    std::string readoutName;
    juce::Rectangle<int> hoverArea;
    std::shared_ptr<TextureKnob> knob;
    bool isShape = false;
    int voiceIndex = 0;
};

/** Dry and Wet read "-inf dB" at the bottom of their range, where they are silent. */
juce::String minToInfText (juce::String text);

/** The plug-in window: a fixed picture of 729 x 751 pixels whose every child
    is placed by the layout description, with a readout of the knob last
    pointed at and a right-click menu. It keeps no copy of any value: knobs
    poll their parameters, and a timer (refreshRateHz) updates the rest. */
class GLOAudioProcessorEditor :
    public juce::AudioProcessorEditor,
    public juce::Timer,
    public juce::Button::Listener,
    public juce::FileDragAndDropTarget,
    public Signals::Trackable
{
public:
    explicit GLOAudioProcessorEditor (GLOAudioProcessor&);
    ~GLOAudioProcessorEditor() override;

    void mouseDown (const juce::MouseEvent&) override;
    void resized() override;

    void timerCallback() override;
    void buttonClicked (juce::Button*) override;
    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Slot for the layout's `reloaded` signal. */
    void onLayoutReloaded();

    /** One periodic update for a pointer at `pointer` (editor coordinates). */
    void update (juce::Point<int> pointer, bool mouseButtonDownAnywhere);

    /** The right-click menu, and what choosing an item ID does. */
    juce::PopupMenu buildMenu();
    void handleMenuResult (int itemId);

    enum MenuItem
    {
        resetItem = 1,
        randomiseItem = 2,
        hauntItem = 3,
        honkItem = 4,
        joyItem = 5,
        hackFontItem = 90,
        juceItem = 91,
        ippItem = 92,
        steinbergItem = 93,
    };

    static constexpr int voiceButtonRadioGroup = 420;

    /** How often the readout, the voice-count overlays and buttons follow the
        parameters: about once per frame of a 60 Hz display. */
    static constexpr int refreshRateHz = 62;

    GLOAudioProcessor& pluginProcessor;
    LookAndFeel_Gloamery lookAndFeel;
    Layout layout;
    juce::Font readoutFont;
    std::unique_ptr<juce::ImageComponent> background;
    std::shared_ptr<BoringArea> boringArea;
    std::array<std::shared_ptr<TextureKnob>, 3> depthKnobs, phaseKnobs, rateKnobs, shapeKnobs;
    std::shared_ptr<TextureKnob> dryKnob, wetKnob, mindKnob;
    std::array<std::shared_ptr<GloamImageButton>, 3> voiceButtons;
    std::unique_ptr<juce::Label> lastParamLabel, lastValueLabel;
    std::unique_ptr<juce::ImageComponent> dryOverlay;
    std::array<std::unique_ptr<juce::ImageComponent>, 3> depthOverlays, phaseOverlays, shapeOverlays, rateOverlays;
    std::unique_ptr<juce::ImageComponent> voice1OverlayX, voice2OverlayX;
    std::unique_ptr<WaveShapeDraw> waveShapeDraw;
    std::vector<KnobReadout> knobReadouts;
    KnobReadout* hoveredReadout = nullptr;
    std::unordered_map<std::string, juce::Rectangle<int>> hoverAreas;

private:
    // The constructor's steps, each adding its children on top of the last.
    void addBackground();
    void addLevelKnobs();
    void addVoiceControls (int voiceIndex);
    void addVoiceCountOverlays (int voiceCount);
    void addVoiceButtons (int voiceCount);
    void addWaveShapeDraw();
    void addReadout();
    void addBoringArea();

    void addKnob (const std::shared_ptr<TextureKnob>& knob, const juce::String& componentId, std::string readoutText,
                  bool isShape, int voiceIndex);
    std::shared_ptr<TextureKnob> makeKnob (juce::AudioParameterFloat* parameter, float doubleClickValue, float interval,
                                           const juce::String& suffix);
    std::unique_ptr<juce::ImageComponent> makeOverlay (const juce::String& name, const juce::String& id);
    static juce::String knobValueText (const TextureKnob& knob);
    int roundedVoiceCount() const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLOAudioProcessorEditor)
};
