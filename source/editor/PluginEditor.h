#pragma once

#include "editor/BoringArea.h"
#include "editor/WaveShapeDraw.h"
#include "processor/PluginProcessor.h"
#include "skin/ArtImageComponent.h"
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

/** The plug-in window: a picture of 729 x 751 design units whose every child
    is placed by the layout description, with a readout of the knob last
    pointed at and a right-click menu. It keeps no copy of any value: knobs
    poll their parameters, and a timer (refreshRateHz) updates the rest.

    Its children live on `canvas`, always in design units; the canvas is
    scaled to the user's size (60 to 250 %, see window_size), and the host's
    display scale, passed in through setScaleFactor, scales the whole editor
    on top of that. A wrapper that hosts the editor itself (outside JUCE's
    own plug-in wrappers) calls setScaleFactor with its host's display scale
    (LV2 ui:scaleFactor, VST3 content scale) once after creating it and
    again whenever that scale changes, and sizes its window to
    getBoundsInParent(), which is in the host's pixels. */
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
    void paint (juce::Graphics&) override;
    void resized() override;

    /** The host's display scale (1 = none): the user's size multiplies it.
        JUCE's VST3 and LV2 wrappers call this on Linux and Windows. */
    void setScaleFactor (float newScale) override;
    float getHostScale() const noexcept { return hostScale; }

    /** The user's size, 1 = 100 %. */
    float getUserScale() const noexcept { return userScale; }

    /** Shows the window at `scale` of its design size (1 = 100 %) and
        remembers the size for every window opened afterwards. */
    void setUserScale (float scale);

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

    /** The "Window Size" submenu, ticking the current size, and what its items do
        (false for an ID that is not one of them). */
    juce::PopupMenu buildWindowSizeMenu() const;
    bool handleWindowSizeResult (int itemId);

    /** The "Presets" submenu: the factory presets (the processor's programs,
        the current one ticked), the user's preset files, files that could not
        be read (greyed, with the reason), "Save Preset…" and "Open Presets
        Folder"; and what its items do (false for an ID that is not one). */
    juce::PopupMenu buildPresetsMenu();
    bool handlePresetResult (int itemId);

    /** Shows `title` and `text` in the readout for readoutMessageSeconds,
        in place of the knob last pointed at. */
    void showReadoutMessage (const juce::String& title, const juce::String& text);

    /** Saves the current sound as a user preset named `name`; an existing
        preset of that name is replaced only when `replace` is true. */
    enum class SaveResult
    {
        saved,
        badName,
        exists,
        failed,
    };
    SaveResult savePreset (const juce::String& name, bool replace);

    static constexpr float readoutMessageSeconds = 1.5f;

    enum MenuItem
    {
        resetItem = 1,
        randomiseItem = 2,
        hauntItem = 3,
        honkItem = 4,
        joyItem = 5,
        /** "Software We Use": firstCreditItem + the credit's place in creditsList. */
        firstCreditItem = 90,
        /** "Window Size": firstWindowSizeItem + the size's place in window_size::listedPercents. */
        firstWindowSizeItem = 200,
        savePresetItem = 300,
        openPresetsFolderItem = 301,
        /** A factory preset: firstFactoryPresetItem + its program number. */
        firstFactoryPresetItem = 310,
        /** A user preset: firstUserPresetItem + its place in the listing the menu showed. */
        firstUserPresetItem = 1000,
    };

    static constexpr int voiceButtonRadioGroup = 420;

    /** How often the readout, the voice-count overlays and buttons follow the
        parameters: about once per frame of a 60 Hz display. */
    static constexpr int refreshRateHz = 62;

    GLOAudioProcessor& pluginProcessor;
    LookAndFeel_Gloamery lookAndFeel;
    Layout layout;
    /** Parent of every skinned child, in design units, scaled to the user's size. */
    juce::Component canvas;
    juce::Font readoutFont;
    std::unique_ptr<ArtImageComponent> background;
    std::shared_ptr<BoringArea> boringArea;
    std::array<std::shared_ptr<TextureKnob>, 3> depthKnobs, phaseKnobs, rateKnobs, shapeKnobs;
    std::shared_ptr<TextureKnob> dryKnob, wetKnob, mindKnob;
    std::array<std::shared_ptr<GloamImageButton>, 3> voiceButtons;
    std::unique_ptr<juce::Label> lastParamLabel, lastValueLabel;
    std::unique_ptr<ArtImageComponent> dryOverlay;
    std::array<std::unique_ptr<ArtImageComponent>, 3> depthOverlays, phaseOverlays, shapeOverlays, rateOverlays;
    std::unique_ptr<ArtImageComponent> voice1OverlayX, voice2OverlayX;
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
    std::unique_ptr<ArtImageComponent> makeOverlay (const juce::String& name, const juce::String& id);
    static juce::String knobValueText (const TextureKnob& knob);
    int roundedVoiceCount() const;
    void updateVoiceButtons (int count);

    // Presets: see EditorPresets.cpp.
    void askForPresetName();
    void confirmReplacing (const juce::String& name);
    void showPresetMessageIfProgramChanged();
    /** The user presets the menu listed last, by their place in it. */
    std::vector<juce::File> listedUserPresets;
    /** Timer ticks for which the readout still shows a message. */
    int readoutMessageTicks = 0;
    /** The program the readout last announced, to notice the host's changes. */
    int announcedProgram = 0;

    // Sizing: see WindowSize.h.
    juce::Point<int> designSize() const noexcept { return { layout.uiWidth, layout.uiHeight }; }
    void showAtScale (float scale);
    void startAtRememberedSize();
    /** Decodes the pictures of the window at the scale it opens at, two at a time (ArtImage::decodeAhead). */
    void decodePicturesAhead();
    void rememberUserScale();
    void refreshHoverAreas();

    float hostScale = 1.0f, userScale = 1.0f;
    /** The editor size showAtScale set last: any other size came from the
        corner or the host. */
    juce::Point<int> sizeSetHere;
    /** The size is the fallback for a missing or unusable preference, so a
        later host scale may choose it again. */
    bool startedAtFallback = false;
    /** The host's scale changed since the fallback size was chosen. */
    bool fallbackWantsRechecking = false;
    /** Timer ticks left before a size dragged with the corner is written to
        the preferences (one write when the drag settles, not one per step). */
    int ticksUntilRemember = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (GLOAudioProcessorEditor)
};
