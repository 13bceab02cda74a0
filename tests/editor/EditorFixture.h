#pragma once

#include "editor/PluginEditor.h"

#include <gtest/gtest.h>

#include <cstdlib>

/** A processor with its real editor, headless, with the preferences folder
    redirected to a temporary home so the user's own is never touched. */
class EditorFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        home = juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("lamentine-home", "", false);
        home.createDirectory();
        if (const char* previous = std::getenv ("HOME"))
            savedHome = previous;
        // JUCE finds the user's application-data folder under $HOME.
        ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);
        processor = std::make_unique<GLOAudioProcessor>();
    }

    void TearDown() override
    {
        editor.reset();
        processor.reset();
        ::setenv ("HOME", savedHome.c_str(), 1);
        home.deleteRecursively();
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

    juce::Component* child (const juce::String& id) const
    {
        for (auto* c : editor->getChildren())
            if (c->getComponentID() == id)
                return c;
        return nullptr;
    }

    juce::Point<int> centreOf (const juce::String& id) const { return child (id)->getBounds().getCentre(); }

    juce::File home;
    std::string savedHome;
    std::unique_ptr<GLOAudioProcessor> processor;
    std::unique_ptr<GLOAudioProcessorEditor> editor;
};
