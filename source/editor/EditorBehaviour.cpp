// What the window does once built: the periodic update, the voice buttons,
// the right-click menu, dropped layout files and layout reloads.

#include "editor/Credits.h"
#include "editor/PluginEditor.h"
#include "editor/WindowSize.h"

#include <iterator>
#include <utility>

void GLOAudioProcessorEditor::timerCallback()
{
    // The canvas's coordinates are design units, as the hover areas are.
    update (canvas.getMouseXYRelative(), juce::Component::isMouseButtonDownAnywhere());

    if (ticksUntilRemember > 0 && --ticksUntilRemember == 0)
        rememberUserScale();

    if (std::exchange (fallbackWantsRechecking, false) && startedAtFallback)
        startAtRememberedSize();
}

void GLOAudioProcessorEditor::update (juce::Point<int> pointer, bool mouseButtonDownAnywhere)
{
    const int count = roundedVoiceCount();
    voice1OverlayX->setVisible (count == 1);
    voice2OverlayX->setVisible (count == 2);

    showPresetMessageIfProgramChanged();

    // A message (a preset's name) holds the readout for a moment, or until
    // a knob is grabbed; then it shows the knob last pointed at again, or
    // nothing.
    if (readoutMessageTicks > 0)
    {
        if (mouseButtonDownAnywhere)
            readoutMessageTicks = 1;
        if (--readoutMessageTicks > 0)
        {
            updateVoiceButtons (count);
            return;
        }
        lastParamLabel->setText ({}, juce::dontSendNotification);
        lastValueLabel->setText ({}, juce::dontSendNotification);
        if (hoveredReadout != nullptr)
            lastParamLabel->setText (hoveredReadout->readoutName, juce::dontSendNotification);
    }

    // While a button is held the readout stays with the knob being handled,
    // even when the pointer leaves it.
    if (! mouseButtonDownAnywhere)
    {
        for (auto& readout : knobReadouts)
        {
            if (readout.hoverArea.contains (pointer))
            {
                hoveredReadout = &readout;
                lastParamLabel->setText (readout.readoutName, juce::dontSendNotification);
                break;
            }
        }
    }

    if (hoveredReadout != nullptr)
    {
        const auto& readout = *hoveredReadout;
        const auto suffix = readout.knob->getTextValueSuffix();
        waveShapeDraw->setVisible (readout.isShape);

        if (readout.isShape)
        {
            const float shape = pluginProcessor.shapeParams[(size_t) readout.voiceIndex]->get();
            if (! (shape == waveShapeDraw->shape))
            {
                waveShapeDraw->shape = shape;
                waveShapeDraw->repaint();
            }
        }

        const auto value = knobValueText (*readout.knob) + suffix;
        lastValueLabel->setText (readout.isShape ? juce::String() : value, juce::dontSendNotification);
    }

    updateVoiceButtons (count);
}

void GLOAudioProcessorEditor::updateVoiceButtons (int count)
{
    for (int n = 1; n <= 3; ++n)
    {
        auto& button = *voiceButtons[(size_t) n - 1];
        if (button.getToggleState() != (count == n))
            button.setToggleState (count == n, juce::dontSendNotification);
    }
}

void GLOAudioProcessorEditor::buttonClicked (juce::Button* button)
{
    for (int n = 1; n <= 3; ++n)
    {
        if (button != voiceButtons[(size_t) n - 1].get())
            continue;

        auto* voiceCount = pluginProcessor.voiceCountParam;
        voiceCount->beginChangeGesture();
        *voiceCount = n;
        voiceCount->endChangeGesture();
        return;
    }
}

juce::PopupMenu GLOAudioProcessorEditor::buildMenu()
{
    juce::PopupMenu credits;
    for (size_t i = 0; i < std::size (creditsList); ++i)
        credits.addItem (firstCreditItem + (int) i, creditsList[i].text);

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff454545));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff202020));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xfff8f8ff));
    // Ticked items (the current window size) are drawn in the header colour:
    // the artwork's ghost-light accent, legible on the grey.
    lookAndFeel.setColour (juce::PopupMenu::headerTextColourId, juce::Colour (0xff7af5d6));

    menu.addItem (resetItem, "Reset All to Default");
    menu.addItem (randomiseItem, "Fuck Me Up");
    menu.addItem (hauntItem, "Haunt Someone", false);
    menu.addSeparator();
    menu.addItem (honkItem, "Honk at a slow car", false);
    menu.addItem (joyItem, "Feel Pure Joy", false);
    menu.addSeparator();
    menu.addSubMenu ("Software We Use", credits, true);
    menu.addSeparator();
    menu.addSubMenu ("Window Size", buildWindowSizeMenu(), true);
    menu.addSeparator();
    menu.addSubMenu ("Presets", buildPresetsMenu(), true);
    return menu;
}

void GLOAudioProcessorEditor::handleMenuResult (int itemId)
{
    // The menu never writes parameters: the audio thread serves these flags
    // at the start of its next block.
    switch (itemId)
    {
        case resetItem: pluginProcessor.instanceStorage->resetToDefaultsRequested = true; return;
        case randomiseItem: pluginProcessor.instanceStorage->randomizeRequested = true; return;
        default: break;
    }

    const int credit = itemId - firstCreditItem;
    if (credit >= 0 && credit < (int) std::size (creditsList))
    {
        juce::URL (creditsList[credit].url).launchInDefaultBrowser();
        return;
    }

    if (! handleWindowSizeResult (itemId))
        handlePresetResult (itemId);
}

void GLOAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return;

    // At the pointer, as large as the window is drawn: the canvas as target
    // gives the menu the window's scale.
    const auto pointer = juce::Desktop::getMousePosition();
    const auto options = juce::PopupMenu::Options().withTargetComponent (&canvas).withTargetScreenArea (
        juce::Rectangle<int> (pointer.x, pointer.y, 1, 1));
    auto menu = buildMenu();
    handleMenuResult (menu.showMenu (options));
}

bool GLOAudioProcessorEditor::isInterestedInFileDrag (const juce::StringArray& files) { return ! files.isEmpty(); }

void GLOAudioProcessorEditor::filesDropped (const juce::StringArray& files, int, int)
{
    layout.loadFromDroppedFiles (files);
}

void GLOAudioProcessorEditor::onLayoutReloaded()
{
    readoutFont.setHeight ((float) layout.getConstant ("READOUT FONT SIZE"));
    lastParamLabel->setFont (readoutFont);
    lastValueLabel->setFont (readoutFont);
    refreshHoverAreas();

    // A layout of another design size keeps the user's scale of it.
    layout.applyTo (&canvas, true, "");
    window_size::constrain (*getConstrainer(), designSize());
    showAtScale (userScale);
    repaint();
}

void GLOAudioProcessorEditor::refreshHoverAreas()
{
    // Hover areas are taken from the layout as it stands now, so that the
    // readout answers where a reloaded layout has put the knobs.
    hoverAreas = layout.hovers;
    for (auto& readout : knobReadouts)
    {
        const auto found = hoverAreas.find (readout.knob->getComponentID().toStdString());
        readout.hoverArea = found != hoverAreas.end() ? found->second : juce::Rectangle<int>();
    }
}
