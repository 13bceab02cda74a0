/*
 * Creates the plug-in window for a processor; the caller owns it.
 */
#include "editor/PluginEditor.h"

juce::AudioProcessorEditor* createEditorFor (GLOAudioProcessor& processor)
{
    return new GLOAudioProcessorEditor (processor);
}
