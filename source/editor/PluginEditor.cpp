/*
 * Builds the plug-in window and its children. The constructor adds every skinned child to the
 * canvas in drawing order, has the layout apply itself to the canvas once they all exist, sizes
 * the window from the remembered preference and only then starts the refresh timer. makeKnob
 * creates a knob; addKnob places it and records a KnobReadout holding the hover area found under
 * the knob's component ID, which the periodic update uses to name the knob under the pointer.
 * Overlays are pictures over the knobs that let clicks through. The destructor stops the timer
 * before it writes a pending size.
 */
#include "editor/PluginEditor.h"

#include "prefs/Preferences.h"

#include "BinaryData.h"

#include <cctype>
#include <cmath>

namespace
{
/** The plain default a parameter was created with: what a double-click
    returns its knob to. (JUCE's normalised default does not convert back
    exactly: 0.4 comes back as 0.39999998.) */
float defaultOf (int index) { return parameterDefinitions[(size_t) index].defaultValue; }
} // namespace

// Only the exact text "-18.00" is replaced, so this matches only when the value is formatted with
// two decimals; "-17.99" passes through unchanged.
juce::String minToInfText (juce::String text) { return text == "-18.00" ? juce::String ("-inf ") : text; }

GLOAudioProcessorEditor::GLOAudioProcessorEditor (GLOAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      pluginProcessor (p),
      layout (p.instanceStorage)
{
    // Read only for its effect: the preferences folder and file exist afterwards.
    int firstLaunch = 0;
    readPreference ("FIRSTLAUNCH", firstLaunch);

    // Copied before the add steps, because addKnob looks up each knob's hover area in this map.
    hoverAreas = layout.hovers;
    // On a reload, onLayoutReloaded reads the font size and hover areas again and reapplies the
    // layout.
    layout.reloaded.connect (this, &GLOAudioProcessorEditor::onLayoutReloaded);
    addAndMakeVisible (canvas);

    // The children in drawing order, bottom to top.
    const int count = roundedVoiceCount();
    addBackground();
    addLevelKnobs();
    for (int i = 0; i < 3; ++i)
        addVoiceControls (i);
    // The voice count is read once for the starting state; after that the timer keeps the overlays
    // and buttons in step with the parameter.
    addVoiceCountOverlays (count);
    addVoiceButtons (count);
    addWaveShapeDraw();
    addReadout();
    addBoringArea();

    // A press anywhere in the window reaches mouseDown, for the menu.
    addMouseListener (this, true);

    // Runs only after every child has been added, so the layout reaches all of them.
    layout.applyTo (&canvas, true, "");
    // Sets userScale, which decodePicturesAhead needs, so this has to come first.
    startAtRememberedSize();
    decodePicturesAhead();
    setResizable (true, true);
    // The program in place when the window opens is not news.
    announcedProgram = p.getCurrentProgram();
    // Started last, so the first tick finds every child made and announcedProgram already set.
    startTimerHz (refreshRateHz);
}

void GLOAudioProcessorEditor::addBackground()
{
    background = std::make_unique<ArtImageComponent>();
    background->setArt (ArtImage::named ("background.png"));
    background->setComponentID ("Background");
    // Index 0 puts the background beneath everything; every later child is added with -1, on top.
    canvas.addAndMakeVisible (*background, 0);
}

void GLOAudioProcessorEditor::addLevelKnobs()
{
    auto& p = pluginProcessor;

    dryKnob = makeKnob (p.dryParam, defaultOf (parameter_index::dry), 0.01f, "dB");
    addKnob (dryKnob, "Dry Knob", "Dry", false, 0);
    // The dB knobs show "-inf" at the bottom of their range in place of the number.
    dryKnob->valueTextTransform = minToInfText;

    wetKnob = makeKnob (p.wetParam, defaultOf (parameter_index::wet), 0.01f, "dB");
    addKnob (wetKnob, "Wet Knob", "Wet", false, 0);
    wetKnob->valueTextTransform = minToInfText;

    mindKnob = makeKnob (p.mindParam, defaultOf (parameter_index::mind), 0.01f, "%");
    addKnob (mindKnob, "Mind Knob", "Mind", false, 0);
}

void GLOAudioProcessorEditor::addVoiceControls (int i)
{
    auto& p = pluginProcessor;
    const auto v = (size_t) i;
    const auto voice = "Voice " + juce::String (i + 1);
    // A std::string copy, because addKnob upper-cases the readout text one byte at a time.
    const std::string voiceText = voice.toStdString();
    const juce::String degree (juce::CharPointer_UTF8 ("\xc2\xb0"));

    depthKnobs[v] = makeKnob (p.depthParams[v], defaultOf (parameter_index::Depth (i)), 0.01f, "%");
    addKnob (depthKnobs[v], voice + " Depth Knob", voiceText + " Depth", false, 0);

    phaseKnobs[v] = makeKnob (p.phaseParams[v], defaultOf (parameter_index::Phase (i)), 0.1f, degree);
    addKnob (phaseKnobs[v], voice + " Phase Knob", voiceText + " Phase", false, 0);

    rateKnobs[v] = makeKnob (p.rateParams[v], defaultOf (parameter_index::Rate (i)), 0.01f, "hz");
    addKnob (rateKnobs[v], voice + " Rate Knob", voiceText + " Rate", false, 0);

    shapeKnobs[v] = makeKnob (p.shapeParams[v], defaultOf (parameter_index::Shape (i)), 0.01f, {});
    // Only the shape knobs pass true with their voice; update uses that index to read shapeParams
    // for the wave drawing.
    addKnob (shapeKnobs[v], voice + " Shape Knob", voiceText + " Shape", true, i);

    const auto overlayPrefix = "overlay " + juce::String (i + 1);
    depthOverlays[v] = makeOverlay (overlayPrefix + " depth", overlayPrefix + " depth");
    phaseOverlays[v] = makeOverlay (overlayPrefix + " phase", overlayPrefix + " phase");
    shapeOverlays[v] = makeOverlay (overlayPrefix + " shape", overlayPrefix + " shape");
    rateOverlays[v] = makeOverlay (overlayPrefix + " rate", overlayPrefix + " rate");
}

void GLOAudioProcessorEditor::addVoiceCountOverlays (int count)
{
    dryOverlay = makeOverlay ("Dry Overlay", "Dry Overlay");
    // Visibility follows update(): voice1OverlayX shows only at one voice and voice2OverlayX only
    // at two, so at three voices neither shows.
    voice1OverlayX = makeOverlay ("Voice2 X", "Voice1 Overlay X");
    voice2OverlayX = makeOverlay ("Voice3 X", "Voice2 Overlay X");

    voice1OverlayX->setVisible (count == 1);
    voice2OverlayX->setVisible (count == 2);
}

void GLOAudioProcessorEditor::addVoiceButtons (int count)
{
    for (int n = 1; n <= 3; ++n)
    {
        const auto name = "Voices " + std::to_string (n) + " Button";
        voiceButtons[(size_t) n - 1] =
            std::make_shared<GloamImageButton> (name, "voicecount_" + std::to_string (n), this, true);
    }
    for (int n = 1; n <= 3; ++n)
    {
        auto& button = *voiceButtons[(size_t) n - 1];
        // dontSendNotification on the toggle keeps the build from calling buttonClicked, which
        // would write the voice-count parameter.
        button.setRadioGroupId (voiceButtonRadioGroup, juce::sendNotification);
        button.setToggleState (n == count, juce::dontSendNotification);
        canvas.addAndMakeVisible (button, -1);
    }
}

void GLOAudioProcessorEditor::addWaveShapeDraw()
{
    waveShapeDraw = std::make_unique<WaveShapeDraw>();
    waveShapeDraw->setComponentID ("WaveShapeDraw");
    canvas.addAndMakeVisible (*waveShapeDraw, -1);
    // Hidden until the pointer is over a shape knob; update shows it.
    waveShapeDraw->setVisible (false);
}

void GLOAudioProcessorEditor::addReadout()
{
    readoutFont = juce::Font (juce::Typeface::createSystemTypefaceFor (BinaryData::InterUIBold_otf,
                                                                       (size_t) BinaryData::InterUIBold_otfSize));
    // The same layout constant onLayoutReloaded reads again after a reload.
    readoutFont.setHeight ((float) layout.getConstant ("READOUT FONT SIZE"));
    readoutFont.setBold (true);

    for (auto* label : { &lastParamLabel, &lastValueLabel })
    {
        const juce::String id = label == &lastParamLabel ? "LastParam" : "LastValue";
        *label = std::make_unique<juce::Label> (id, juce::String());
        (*label)->setFont (readoutFont);
        (*label)->setColour (juce::Label::textColourId, juce::Colour (0xff000000));
        // The right flag alone: the text sits at the top of its box, which
        // the two overlapping readout boxes rely on.
        (*label)->setJustificationType (juce::Justification::right);
        (*label)->setComponentID (id);
        canvas.addAndMakeVisible (**label, -1);
    }
}

void GLOAudioProcessorEditor::addBoringArea()
{
    boringArea = std::make_shared<BoringArea> (pluginProcessor.wrapperType);
    boringArea->setComponentID ("Boring Area");
    canvas.addAndMakeVisible (*boringArea, -1);
}

GLOAudioProcessorEditor::~GLOAudioProcessorEditor()
{
    // Stopped first, so no tick runs while the members are destroyed; a size still waiting to be
    // remembered is then written now rather than lost.
    stopTimer();
    // A size dragged just before closing is still remembered.
    if (ticksUntilRemember > 0)
        rememberUserScale();
    // Undoes the addMouseListener call the constructor made.
    removeMouseListener (this);
}

std::shared_ptr<TextureKnob> GLOAudioProcessorEditor::makeKnob (juce::AudioParameterFloat* parameter,
                                                                float doubleClickValue, float interval,
                                                                const juce::String& suffix)
{
    auto knob = std::make_shared<TextureKnob> (parameter, doubleClickValue, interval);
    // lookAndFeel is declared before every knob member, so it is destroyed after them.
    knob->setLookAndFeel (&lookAndFeel);
    knob->setTextValueSuffix (suffix);
    return knob;
}

void GLOAudioProcessorEditor::addKnob (const std::shared_ptr<TextureKnob>& knob, const juce::String& componentId,
                                       std::string readoutText, bool isShape, int voiceIndex)
{
    knob->setComponentID (componentId);
    canvas.addAndMakeVisible (*knob, -1);

    // For example, "Voice 1 Depth" becomes "VOICE 1 DEPTH".
    for (auto& c : readoutText)
        c = (char) std::toupper ((unsigned char) c);

    // A knob the layout does not know gets an empty hover area: it never shows in the readout.
    const auto area = hoverAreas[componentId.toStdString()];
    // hoveredReadout points into this vector, so it must not grow once the timer runs; every push
    // happens in the constructor.
    knobReadouts.push_back ({ readoutText, area, knob, isShape, voiceIndex });
    // The readout shows one decimal, whatever interval the knob steps in.
    knob->setNumDecimalPlacesToDisplay (1);
}

std::unique_ptr<ArtImageComponent> GLOAudioProcessorEditor::makeOverlay (const juce::String& name,
                                                                         const juce::String& id)
{
    auto overlay = std::make_unique<ArtImageComponent> (name);
    overlay->setComponentID (id);
    // On top of everything added so far, like the knobs.
    canvas.addAndMakeVisible (*overlay, -1);
    // Pictures over the knobs: clicks go through to the knob beneath.
    overlay->setInterceptsMouseClicks (false, false);
    return overlay;
}

juce::String GLOAudioProcessorEditor::knobValueText (const TextureKnob& knob) { return knob.getValueText(); }

int GLOAudioProcessorEditor::roundedVoiceCount() const
{
    // The parameter is read as a float and rounded to the nearest whole count, so 2.6 gives 3 and
    // 2.4 gives 2.
    return (int) std::nearbyint ((float) pluginProcessor.voiceCountParam->get());
}
