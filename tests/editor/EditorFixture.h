#pragma once

#include "editor/PluginEditor.h"
#include "support/TemporaryDataHome.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** A processor with its real editor, headless, with the preferences folder
    redirected to a temporary home so the user's own is never touched. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override { processor = std::make_unique<GLOAudioProcessor>(); }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
    }

    GLOAudioProcessorEditor& openEditor()
    {
        editor.reset (dynamic_cast<GLOAudioProcessorEditor*> (processor->createEditor()));
        return *editor;
    }

    static void set (juce::RangedAudioParameter* parameter, float plain)
    {
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (plain));
    }

    /** A skinned child, found on the canvas by its component ID. */
    juce::Component* child (const juce::String& id) const
    {
        for (auto* c : editor->canvas.getChildren())
            if (c->getComponentID() == id)
                return c;
        return nullptr;
    }

    /** Where a child's centre is, in design units (the canvas's coordinates). */
    juce::Point<int> centreOf (const juce::String& id) const { return child (id)->getBounds().getCentre(); }

    TemporaryHome temporaryHome;
    TemporaryDataHome temporaryDataHome; // user presets
    const juce::File& home = temporaryHome.path();
    std::unique_ptr<GLOAudioProcessor> processor;
    std::unique_ptr<GLOAudioProcessorEditor> editor;
};
