/*
 * Converts between the window's percent setting and pixel sizes. startingPercent picks the first
 * size: a usable remembered percent, else 100, else a smaller listed size that fits, judged by
 * fits, which sizes the editor through editorSizeFor and keeps the reserved room free. When the
 * user drags, scaleForSize turns pixels back into a scale, which rememberedPercentFor clamps for
 * storage and listedPercentFor matches to a menu entry. constrain sets the drag limits from the
 * same range.
 */
#include "editor/WindowSize.h"

#include <algorithm>
#include <cmath>

namespace window_size
{
juce::Point<int> editorSizeFor (juce::Point<int> designSize, float scale)
{
    // Halves round up (751 x 1.5 = 1126.5 -> 1127), as people count. A
    // dropped layout may give any size: no window is negative or wider than
    // ten million pixels, and none overflows an int.
    const auto pixels = [scale] (int units) {
        return (int) std::lround (juce::jlimit (0.0, 1.0e7, (double) units * (double) scale));
    };
    return { pixels (designSize.x), pixels (designSize.y) };
}

bool fits (int percent, juce::Point<int> designSize, float hostScale, juce::Rectangle<int> userArea)
{
    // Percent and host scale multiply: 150 % at host scale 2 sizes the editor at scale 3.
    const auto size = editorSizeFor (designSize, (float) percent / 100.0f * hostScale);
    return size.x + reservedWidth <= userArea.getWidth() && size.y + reservedHeight <= userArea.getHeight();
}

bool isUsable (int percent) { return percent >= smallestPercent && percent <= largestPercent; }

int startingPercent (std::optional<int> remembered, juce::Point<int> designSize, float hostScale,
                     std::optional<juce::Rectangle<int>> userArea)
{
    if (remembered && isUsable (*remembered))
        return *remembered;

    if (! userArea || fits (defaultPercent, designSize, hostScale, *userArea))
        return defaultPercent;

    // Walks from the largest listed size down, trying only those below 100, which already failed.
    for (auto it = listedPercents.rbegin(); it != listedPercents.rend(); ++it)
        if (*it < defaultPercent && fits (*it, designSize, hostScale, *userArea))
            return *it;

    return listedPercents.front();
}

int listedPercentFor (float scale)
{
    const auto percent = (int) std::lround (scale * 100.0f);
    const auto found = std::find (listedPercents.begin(), listedPercents.end(), percent);
    // 0 marks a scale with no menu entry, such as 1.1 giving 110.
    return found != listedPercents.end() ? *found : 0;
}

int rememberedPercentFor (float scale)
{
    return juce::jlimit (smallestPercent, largestPercent, (int) std::lround (scale * 100.0f));
}

float scaleForSize (juce::Point<int> size, juce::Point<int> designSize)
{
    if (designSize.x <= 0 || designSize.y <= 0)
        return 1.0f;

    // The smaller ratio keeps the whole design inside: 1000 x 600 pixels for an 800 x 600 design
    // gives min (1.25, 1.0) = 1.0.
    const float scale = std::min ((float) size.x / (float) designSize.x, (float) size.y / (float) designSize.y);
    return juce::jlimit ((float) smallestPercent / 100.0f, (float) largestPercent / 100.0f, scale);
}

void constrain (juce::ComponentBoundsConstrainer& constrainer, juce::Point<int> designSize)
{
    // The guard also keeps the aspect ratio below from dividing by zero.
    if (designSize.x <= 0 || designSize.y <= 0)
        return;

    const auto smallest = editorSizeFor (designSize, (float) smallestPercent / 100.0f);
    const auto largest = editorSizeFor (designSize, (float) largestPercent / 100.0f);
    constrainer.setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    constrainer.setFixedAspectRatio ((double) designSize.x / (double) designSize.y);
}
} // namespace window_size
