#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <optional>

/** How large the window is: the user's size, a percentage of the layout's
    design size that every window of the plug-in shares through the
    preferences file ("UISCALE"), times the host's display scale. Everything
    inside the window stays in design units. */
namespace window_size
{
/** The sizes the "Window Size" menu offers, in percent. */
inline constexpr std::array<int, 6> listedPercents { 75, 100, 125, 150, 175, 200 };

/** The sizes a dragged corner can reach, and the range a remembered value
    must lie in to be used, in percent. */
inline constexpr int smallestPercent = 60;
inline constexpr int largestPercent = 250;
inline constexpr int defaultPercent = 100;

/** Room kept free around the editor, in screen pixels, when judging whether
    a size fits: a host's or the standalone's title bar and toolbar (the
    standalone adds 26 + 30 + 8), and a desktop panel, which JUCE on Linux
    counts as part of the user area. */
inline constexpr int reservedWidth = 16;
inline constexpr int reservedHeight = 96;

/** The preference that remembers the user's size, in percent. */
inline constexpr const char* preferenceKey = "UISCALE";

/** The editor's size in pixels at `scale` (1 = 100 %) of `designSize`, to the nearest pixel. */
juce::Point<int> editorSizeFor (juce::Point<int> designSize, float scale);

/** Whether the window at `percent`, shown at `hostScale`, fits `userArea`
    with the reserved room around it. */
bool fits (int percent, juce::Point<int> designSize, float hostScale, juce::Rectangle<int> userArea);

/** Whether a remembered value can be used as it is. */
bool isUsable (int percent);

/** The percentage a new window starts at: the remembered one when it is
    usable; otherwise 100, or, when 100 does not fit the screen's user area,
    the largest listed size that does (the smallest listed one if none
    does). Without a known screen, 100. */
int startingPercent (std::optional<int> remembered, juce::Point<int> designSize, float hostScale,
                     std::optional<juce::Rectangle<int>> userArea);

/** The listed size that `scale` shows to the nearest percent, or 0. */
int listedPercentFor (float scale);

/** The percentage written to the preferences for `scale`, within the range. */
int rememberedPercentFor (float scale);

/** The scale a window of `size` pixels shows `designSize` at: the largest
    at which the whole design fits, within the range. */
float scaleForSize (juce::Point<int> size, juce::Point<int> designSize);

/** Keeps `constrainer` to the design's aspect ratio and the range. */
void constrain (juce::ComponentBoundsConstrainer& constrainer, juce::Point<int> designSize);
} // namespace window_size
