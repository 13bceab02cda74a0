#pragma once

#include "skin/ArtImage.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>

/** A rotary knob bound to one float parameter. It writes the parameter only
    while the user handles it (drag inside a change gesture, or double-click),
    and otherwise follows the parameter by polling it (pollIntervalMs), so
    host automation moves it without a listener on the audio thread. */
class GLOKnob : public juce::Slider, public juce::Timer
{
public:
    /** @param doubleClickValue  value in the parameter's units that a
                                 double-click or Alt-click returns to
        @param interval          step of the knob's value
    */
    GLOKnob (juce::AudioParameterFloat* parameter, float doubleClickValue, float interval);
    ~GLOKnob() override;

    /** Time between two looks at the parameter: some 16 a second keep a knob
        moving smoothly under automation for the cost of one atomic read each. */
    static constexpr int pollIntervalMs = 62;

    juce::AudioParameterFloat* getParameter() const noexcept { return parameter; }

    /** The readout text: the parameter's current text, through the transform if any. */
    juce::String getValueText() const;

    /** Where the image sits inside the component, in pixels (non-zero when
        the hit area is larger than the drawn knob). */
    void setImageOffset (int x, int y) noexcept { imageOffset = { x, y }; }
    juce::Point<int> getImageOffset() const noexcept { return imageOffset; }

    std::function<juce::String (juce::String)> valueTextTransform;

    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void startedDragging() override;
    void stoppedDragging() override;
    void valueChanged() override;
    void timerCallback() override;

private:
    float toNormalised (float value) const;

    juce::Point<int> imageOffset;
    juce::AudioParameterFloat* parameter;
    float doubleClickValue;
};

/** A GLOKnob drawn as one frame of a filmstrip (see LookAndFeel_Gloamery). */
class TextureKnob : public GLOKnob
{
public:
    TextureKnob (juce::AudioParameterFloat* parameter, float doubleClickValue, float interval);
    ~TextureKnob() override;

    /** A filmstrip of `count` frames of `width` x `height` design units,
        stacked top to bottom, frame 0 at the top. */
    void setFilmstrip (const ArtImage& image, int count, int width, int height);

    ArtImage filmstrip;
    int frameCount = 0, frameWidth = 0, frameHeight = 0;
};
