#include "skin/GLOKnob.h"

#include <cmath>

GLOKnob::GLOKnob (juce::AudioParameterFloat* p, float doubleClick, float interval)
    : juce::Slider (p->getName (100)),
      parameter (p),
      doubleClickValue (doubleClick)
{
    const auto& range = parameter->getNormalisableRange();
    // Linear over the parameter's range: a skewed parameter still sweeps the
    // filmstrip evenly; the skew applies only when the value is written.
    // The step arrives as a float (0.01f is 0.00999999977...); used as is, the
    // slider's grid would stop just short of the range end and the top frame
    // of the filmstrip could never show. Take the decimal step it stands for.
    const double step = std::round ((double) interval * 1.0e6) / 1.0e6;
    setRange (range.start, range.end, step);
    setDoubleClickReturnValue (true, doubleClickValue, juce::ModifierKeys::altModifier);
    setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
    setSliderSnapsToMousePosition (false);
    startTimer (pollIntervalMs);
}

GLOKnob::~GLOKnob() = default;

float GLOKnob::toNormalised (float value) const { return parameter->getNormalisableRange().convertTo0to1 (value); }

juce::String GLOKnob::getValueText() const
{
    const auto text = parameter->getCurrentValueAsText();
    return valueTextTransform ? valueTextTransform (text) : text;
}

void GLOKnob::mouseDoubleClick (const juce::MouseEvent&)
{
    parameter->setValueNotifyingHost (toNormalised (doubleClickValue));
}

// The wheel neither turns the knob nor scrolls whatever is behind it.
void GLOKnob::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) {}

void GLOKnob::startedDragging() { parameter->beginChangeGesture(); }

void GLOKnob::stoppedDragging() { parameter->endChangeGesture(); }

void GLOKnob::valueChanged()
{
    // Only the user's hand writes to the host; the polling below must not
    // echo the host's own automation back to it.
    if (isMouseButtonDown())
        parameter->setValueNotifyingHost (toNormalised ((float) getValue()));
}

void GLOKnob::timerCallback()
{
    const float current = parameter->get();
    if (current != (float) getValue() && ! isMouseButtonDown())
        setValue (current, juce::sendNotificationAsync);
}

TextureKnob::TextureKnob (juce::AudioParameterFloat* p, float doubleClick, float interval)
    : GLOKnob (p, doubleClick, interval)
{
    // Show the parameter's value at once, not after the first poll.
    timerCallback();
}

TextureKnob::~TextureKnob() = default;

void TextureKnob::setFilmstrip (const ArtImage& image, int count, int width, int height)
{
    // The same picture again (a layout applied anew) keeps what is decoded.
    if (! image.isSameEmbeddedPicture (filmstrip))
        filmstrip = image;
    frameCount = count;
    frameWidth = width;
    frameHeight = height;
    repaint();
}
