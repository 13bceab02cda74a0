// What the window does once built: the periodic update, the voice buttons,
// the right-click menu, dropped layout files and layout reloads.

#include "editor/PluginEditor.h"

void GLOAudioProcessorEditor::timerCallback()
{
    update (getMouseXYRelative(), juce::Component::isMouseButtonDownAnywhere());
}

void GLOAudioProcessorEditor::update (juce::Point<int> pointer, bool mouseButtonDownAnywhere)
{
    const int count = roundedVoiceCount();
    voice1OverlayX->setVisible (count == 1);
    voice2OverlayX->setVisible (count == 2);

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
    credits.addItem (hackFontItem, "Font 'Hack' from Source Foundry");
    credits.addItem (juceItem, "JUCE");
    credits.addItem (ippItem, "Intel IPP");
    credits.addItem (steinbergItem, "VST by Steinberg");

    juce::PopupMenu menu;
    menu.setLookAndFeel (&lookAndFeel);
    lookAndFeel.setColour (juce::PopupMenu::backgroundColourId, juce::Colour (0xff454545));
    lookAndFeel.setColour (juce::PopupMenu::highlightedBackgroundColourId, juce::Colour (0xff202020));
    lookAndFeel.setColour (juce::PopupMenu::textColourId, juce::Colour (0xfff8f8ff));

    menu.addItem (resetItem, "Reset All to Default");
    menu.addItem (randomiseItem, "Fuck Me Up");
    menu.addItem (hauntItem, "Haunt Someone", false);
    menu.addSeparator();
    menu.addItem (honkItem, "Honk at a slow car", false);
    menu.addItem (joyItem, "Feel Pure Joy", false);
    menu.addSeparator();
    menu.addSubMenu ("Software We Use", credits, true);
    return menu;
}

void GLOAudioProcessorEditor::handleMenuResult (int itemId)
{
    // The menu never writes parameters: the audio thread serves these flags
    // at the start of its next block.
    switch (itemId)
    {
        case resetItem: pluginProcessor.instanceStorage->resetToDefaultsRequested = true; break;
        case randomiseItem: pluginProcessor.instanceStorage->randomizeRequested = true; break;
        case hackFontItem: juce::URL ("https://sourcefoundry.org/hack/").launchInDefaultBrowser(); break;
        case juceItem: juce::URL ("https://juce.com/").launchInDefaultBrowser(); break;
        case ippItem:
            juce::URL ("https://www.intel.com/content/www/us/en/developer/tools/oneapi/ipp.html")
                .launchInDefaultBrowser();
            break;
        case steinbergItem: juce::URL ("https://www.steinberg.net/developers/").launchInDefaultBrowser(); break;
        default: break;
    }
}

void GLOAudioProcessorEditor::mouseDown (const juce::MouseEvent& event)
{
    if (! event.mods.isRightButtonDown())
        return;

    auto menu = buildMenu();
    handleMenuResult (menu.show());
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
    resized();
    repaint();
}
