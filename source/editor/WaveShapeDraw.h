#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A small picture of one period of a voice's wave shape. Between two whole
    shape numbers it draws the point-by-point blend of the neighbours, so
    turning a Shape knob morphs the picture. */
class WaveShapeDraw : public juce::Component
{
public:
    WaveShapeDraw() = default;
    ~WaveShapeDraw() override = default;

    void paint (juce::Graphics&) override;

    /** The curve, one point per pixel column, for a component of this size. */
    static juce::Path makePath (float shape, int width, int height);

    /** Height 0 (bottom) … 1 (top) of shape k (0 SINE, 1 RAMP DOWN, 2 SQUARE,
        3 RAMP UP) at t = 0 … 1 across the width. */
    static float shapeValue (int k, float t);

    /** The shape position drawn, 0 … 3. Starts at a value no Shape parameter
        takes, so the first value the editor offers always counts as a change. */
    float shape = 10.0f;
};
