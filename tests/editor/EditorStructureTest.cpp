#include "EditorFixture.h"

#include "prefs/Preferences.h"

using EditorStructure = EditorFixture;

TEST_F (EditorStructure, ChildrenInDrawingOrderAtTheirLayoutRectangles)
{
    auto& window = openEditor();
    EXPECT_EQ (window.getWidth(), 729);
    EXPECT_EQ (window.getHeight(), 751);
    EXPECT_TRUE (window.isResizable());
    EXPECT_EQ (window.canvas.getBounds(), juce::Rectangle<int> (0, 0, 729, 751));

    std::vector<std::pair<juce::String, juce::String>> expected {
        { "Background", "" }, { "Dry Knob", "Dry" }, { "Wet Knob", "Wet" }, { "Mind Knob", "Mind" }
    };
    for (int v = 1; v <= 3; ++v)
    {
        const auto voice = "Voice " + juce::String (v);
        for (const auto* what : { " Depth", " Phase", " Rate", " Shape" })
            expected.push_back ({ voice + what + " Knob", voice + what });
        for (const auto* what : { " depth", " phase", " shape", " rate" })
        {
            const auto id = "overlay " + juce::String (v) + what;
            expected.push_back ({ id, id });
        }
    }
    for (const auto& row :
         std::vector<std::pair<juce::String, juce::String>> { { "Dry Overlay", "Dry Overlay" },
                                                              { "Voice1 Overlay X", "Voice2 X" },
                                                              { "Voice2 Overlay X", "Voice3 X" },
                                                              { "Voices 1 Button", "Voices 1 Button" },
                                                              { "Voices 2 Button", "Voices 2 Button" },
                                                              { "Voices 3 Button", "Voices 3 Button" },
                                                              { "WaveShapeDraw", "" },
                                                              { "LastParam", "LastParam" },
                                                              { "LastValue", "LastValue" },
                                                              { "Boring Area", "" } })
        expected.push_back (row);

    auto& canvas = window.canvas;
    ASSERT_EQ (canvas.getNumChildComponents(), (int) expected.size());
    for (int i = 0; i < canvas.getNumChildComponents(); ++i)
    {
        auto* c = canvas.getChildComponent (i);
        SCOPED_TRACE (expected[(size_t) i].first);
        EXPECT_EQ (c->getComponentID(), expected[(size_t) i].first);
        EXPECT_EQ (c->getName(), expected[(size_t) i].second);

        const auto key = c->getComponentID().toStdString();
        ASSERT_EQ (window.layout.bounds.count (key), 1u);
        EXPECT_EQ (c->getBounds(), window.layout.bounds.at (key));

        const bool overlay = c->getComponentID().startsWith ("overlay") || c->getComponentID().contains ("Overlay");
        bool self = true, children = true;
        c->getInterceptsMouseClicks (self, children);
        EXPECT_EQ (self, ! overlay);
    }

    auto* label = window.boringArea->buildStringLabel.get();
    EXPECT_EQ (label->getBounds(), juce::Rectangle<int> (10, 70, 100, 12));
    EXPECT_EQ (label->getText(), "v1.00.55 ") << "no plug-in wrapper in a test";
}

TEST_F (EditorStructure, ReadoutRecordsAndLabels)
{
    auto& window = openEditor();
    ASSERT_EQ (window.knobReadouts.size(), 15u);
    EXPECT_EQ (window.knobReadouts[0].readoutName, "DRY");
    EXPECT_EQ (window.knobReadouts[2].readoutName, "MIND");
    EXPECT_EQ (window.knobReadouts[5].readoutName, "VOICE 1 RATE");
    EXPECT_EQ (window.knobReadouts[10].readoutName, "VOICE 2 SHAPE");
    EXPECT_TRUE (window.knobReadouts[10].isShape);
    EXPECT_EQ (window.knobReadouts[10].voiceIndex, 1);
    EXPECT_EQ (window.knobReadouts[14].hoverArea, juce::Rectangle<int> (550, 416, 72, 72));

    EXPECT_EQ (window.lastParamLabel->getText(), "");
    EXPECT_EQ (window.lastValueLabel->getText(), "");
    EXPECT_FALSE (window.waveShapeDraw->isVisible());
    EXPECT_EQ (window.readoutFont.getHeight(), 21.0f);
    EXPECT_TRUE (window.readoutFont.isBold());
    EXPECT_EQ (window.lastValueLabel->getJustificationType().getFlags(), juce::Justification::right);

    // Opening the window leaves the preferences folder and file behind.
    EXPECT_TRUE (juce::File (getPreferencesPath()).existsAsFile());
}

TEST_F (EditorStructure, CrossOutsAndButtonsFollowTheVoiceCountFromTheStart)
{
    struct Case
    {
        int count;
        bool x1, x2;
    };
    for (const auto& c : { Case { 1, true, false }, Case { 2, false, true }, Case { 3, false, false } })
    {
        SCOPED_TRACE (c.count);
        editor.reset();
        *processor->voiceCountParam = c.count;
        auto& window = openEditor();
        EXPECT_EQ (window.voice1OverlayX->isVisible(), c.x1);
        EXPECT_EQ (window.voice2OverlayX->isVisible(), c.x2);
        for (int n = 1; n <= 3; ++n)
        {
            EXPECT_EQ (window.voiceButtons[(size_t) n - 1]->getToggleState(), n == c.count) << n;
            EXPECT_EQ (window.voiceButtons[(size_t) n - 1]->getRadioGroupId(), 420);
        }
    }
}

TEST_F (EditorStructure, DoubleClickReturnsKnobsToTheirDefaults)
{
    auto& window = openEditor();
    struct Case
    {
        TextureKnob* knob;
        juce::AudioParameterFloat* parameter;
        float expected;
    };
    const Case cases[] = {
        { window.phaseKnobs[1].get(), processor->phaseParams[1], 90.0f },
        { window.rateKnobs[2].get(), processor->rateParams[2], 0.6f },
        { window.depthKnobs[0].get(), processor->depthParams[0], 15.0f },
        { window.dryKnob.get(), processor->dryParam, -5.0f },
    };
    for (const auto& c : cases)
    {
        set (c.parameter, c.parameter->getNormalisableRange().end);
        const juce::MouseEvent event (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0, 0, 0, 0,
                                      c.knob, c.knob, {}, {}, {}, 2, false);
        c.knob->mouseDoubleClick (event);
        EXPECT_NEAR (c.parameter->get(), c.expected, 1e-5f) << c.parameter->getName (100);
    }
}

TEST_F (EditorStructure, KnobsReturnToTheParametersExactDefaults)
{
    // To the bit: a Rate knob that returned to the default's normalised form
    // would land on 0.39999998, not 0.4.
    auto& window = openEditor();
    const std::pair<TextureKnob*, float> cases[] = {
        { window.dryKnob.get(), -5.0f },       { window.wetKnob.get(), -1.0f },
        { window.mindKnob.get(), 0.0f },       { window.phaseKnobs[0].get(), 0.0f },
        { window.phaseKnobs[1].get(), 90.0f }, { window.phaseKnobs[2].get(), 180.0f },
        { window.depthKnobs[0].get(), 15.0f }, { window.depthKnobs[1].get(), 15.0f },
        { window.depthKnobs[2].get(), 15.0f }, { window.rateKnobs[0].get(), 0.4f },
        { window.rateKnobs[1].get(), 0.5f },   { window.rateKnobs[2].get(), 0.6f },
        { window.shapeKnobs[0].get(), 0.0f },  { window.shapeKnobs[1].get(), 0.0f },
        { window.shapeKnobs[2].get(), 0.0f },
    };
    for (const auto& [knob, expected] : cases)
        EXPECT_EQ (knob->getDoubleClickReturnValue(), (double) expected) << knob->getComponentID();
}
