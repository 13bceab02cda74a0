// Renders the built-in layout applied to the real widgets, images and
// background, headless, into build/skin-preview.png (docs/skin-preview.png is
// a copy of it), and checks that what the layout places is what gets drawn.

#include "processor/PluginProcessor.h"
#include "skin/GLOKnob.h"
#include "skin/GloamImageButton.h"
#include "skin/Layout.h"
#include "skin/LookAndFeel_Gloamery.h"
#include "skin/ResourceRegistry.h"

#include <gtest/gtest.h>

// Builds the editor's component tree by hand, with component IDs the layout knows. The layout then
// sizes and places it, every child is checked against layout.bounds, and a PNG snapshot is
// written.
TEST (SkinPreview, BuiltInLayoutOnTheRealWidgets)
{
    GLOAudioProcessor processor;
    *processor.voiceCountParam = 2;
    *processor.mindParam = 70.0f;
    *processor.depthParams[1] = 80.0f;

    LookAndFeel_Gloamery lookAndFeel;
    Layout layout (processor.instanceStorage);
    juce::Component window;

    // The component ID is the key looked up in layout.bounds below, so each child gets its ID
    // before applyTo runs.
    auto add = [&window] (juce::Component& child, const juce::String& id) {
        child.setComponentID (id);
        window.addAndMakeVisible (child);
    };

    juce::ImageComponent background;
    const auto backgroundEntry = getResourceRegistry().get ("background.png");
    background.setImage (juce::ImageCache::getFromMemory (backgroundEntry.data, backgroundEntry.size));
    add (background, "Background");

    std::vector<std::unique_ptr<TextureKnob>> knobs;
    auto addKnob = [&] (juce::AudioParameterFloat* p, const juce::String& id) {
        knobs.push_back (std::make_unique<TextureKnob> (
            p, p->convertFrom0to1 (static_cast<juce::AudioProcessorParameter*> (p)->getDefaultValue()), 0.01f));
        knobs.back()->setLookAndFeel (&lookAndFeel);
        add (*knobs.back(), id);
    };
    addKnob (processor.dryParam, "Dry Knob");
    addKnob (processor.wetParam, "Wet Knob");
    addKnob (processor.mindParam, "Mind Knob");

    std::vector<std::unique_ptr<juce::ImageComponent>> overlays;
    for (int v = 0; v < 3; ++v)
    {
        const auto voice = "Voice " + juce::String (v + 1);
        addKnob (processor.depthParams[(size_t) v], voice + " Depth Knob");
        addKnob (processor.phaseParams[(size_t) v], voice + " Phase Knob");
        addKnob (processor.rateParams[(size_t) v], voice + " Rate Knob");
        addKnob (processor.shapeParams[(size_t) v], voice + " Shape Knob");
        // Four overlays per voice get IDs such as "overlay 1 depth". They get no image here, yet
        // the check below requires each picture to fill its rectangle, so their images must come
        // from applyTo.
        for (const auto* what : { " depth", " phase", " shape", " rate" })
        {
            overlays.push_back (std::make_unique<juce::ImageComponent>());
            overlays.back()->setInterceptsMouseClicks (false, false);
            add (*overlays.back(), "overlay " + juce::String (v + 1) + what);
        }
    }
    for (const auto* id : { "Dry Overlay", "Voice1 Overlay X", "Voice2 Overlay X" })
    {
        overlays.push_back (std::make_unique<juce::ImageComponent>());
        add (*overlays.back(), id);
    }
    // Index size() - 2 is "Voice1 Overlay X", the second of the last three overlays added.
    overlays[overlays.size() - 2]->setVisible (false); // two voices: only voice 3 is crossed out

    std::vector<std::unique_ptr<GloamImageButton>> buttons;
    for (int n = 1; n <= 3; ++n)
    {
        buttons.push_back (std::make_unique<GloamImageButton> ("Voices " + std::to_string (n) + " Button",
                                                               "voicecount_" + std::to_string (n), nullptr, true));
        add (*buttons.back(), buttons.back()->getComponentID());
    }
    // Only "Voices 2 Button" is toggled on, matching the voice count of 2 set on the processor.
    buttons[1]->setToggleState (true, juce::dontSendNotification);

    layout.applyTo (&window, true, "");

    // 729 by 751 is the pixel size of background.png.
    EXPECT_EQ (window.getWidth(), 729);
    EXPECT_EQ (window.getHeight(), 751);
    for (auto* child : window.getChildren())
    {
        const auto key = child->getComponentID().toStdString();
        // Every child needs exactly one entry in layout.bounds, and its bounds must equal that
        // entry.
        ASSERT_EQ (layout.bounds.count (key), 1u) << key;
        EXPECT_EQ (child->getBounds(), layout.bounds.at (key)) << key;
        if (auto* image = dynamic_cast<juce::ImageComponent*> (child))
            EXPECT_EQ (image->getImage().getBounds().getWidth(), child->getWidth())
                << key << ": the picture fills its rectangle";
    }

    const auto snapshot = window.createComponentSnapshot (window.getLocalBounds());
    juce::File target (LAMENTINE_PREVIEW_PATH);
    // juce::FileOutputStream appends to an existing file, so the old preview is deleted first.
    target.deleteFile();
    juce::FileOutputStream out (target);
    ASSERT_TRUE (out.openedOk());
    ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (snapshot, out));

    // Detaches each knob from the local look-and-feel before the test's locals are destroyed.
    for (auto& knob : knobs)
        knob->setLookAndFeel (nullptr);
}
