#include "editor/WaveShapeDraw.h"

#include <cmath>

float WaveShapeDraw::shapeValue (int k, float t)
{
    switch (k)
    {
        case 0:
        {
            const float x = 3.14159f * t;
            return 0.5f * std::sin (x + x) + 0.5f;
        }
        case 1: return t < 0.05f ? 0.0f : 1.0f - t;
        case 2: return t < 0.5f ? 1.0f : 0.0f;
        case 3: return t > 0.95f ? 0.0f : t;
        default: return 0.0f;
    }
}

juce::Path WaveShapeDraw::makePath (float s, int width, int height)
{
    juce::Path path;
    const int a = (int) s;
    const int b = a < 3 ? a + 1 : a;
    const float f = s - (float) a;

    if (width <= 0)
        return path;

    auto yAt = [&] (int x) {
        // A single column has no width to spread t over; draw its left edge.
        const float t = width > 1 ? (float) x / (float) (width - 1) : 0.0f;
        const float blended = shapeValue (a, t) * (1.0f - f) + shapeValue (b, t) * f;
        return (float) (height - 5) * (1.0f - blended) + 3.0f;
    };

    path.startNewSubPath (0.0f, yAt (0));
    for (int x = 1; x < width; ++x)
        path.lineTo ((float) x, yAt (x));
    return path;
}

void WaveShapeDraw::paint (juce::Graphics& g)
{
    // No colour of its own: the stroke takes the context's current colour.
    g.strokePath (makePath (shape, getWidth(), getHeight()), juce::PathStrokeType (3.0f));
}
