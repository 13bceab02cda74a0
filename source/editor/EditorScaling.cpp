// How large the window is: the user's size on the canvas, the host's display
// scale on the editor, the "Window Size" menu, and remembering the size.

#include "editor/PluginEditor.h"
#include "editor/WindowSize.h"
#include "prefs/Preferences.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace
{
/** The user area of the screen a window opens on, where JUCE knows one. */
std::optional<juce::Rectangle<int>> screenUserArea()
{
    if (auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea;
    return std::nullopt;
}

/** About half a second of the editor's timer: a corner drag has settled. */
constexpr int rememberAfterTicks = GLOAudioProcessorEditor::refreshRateHz / 2;
} // namespace

void GLOAudioProcessorEditor::startAtRememberedSize()
{
    int remembered = 0;
    const bool found = readPreference (window_size::preferenceKey, remembered);
    startedAtFallback = ! (found && window_size::isUsable (remembered));

    const int percent = window_size::startingPercent (found ? std::optional<int> (remembered) : std::nullopt,
                                                      designSize(), hostScale, screenUserArea());
    window_size::constrain (*getConstrainer(), designSize());
    showAtScale ((float) percent / 100.0f);
}

void GLOAudioProcessorEditor::showAtScale (float scale)
{
    userScale = scale;
    sizeSetHere = window_size::editorSizeFor (designSize(), scale);
    canvas.setTransform (juce::AffineTransform::scale (userScale));
    setSize (sizeSetHere.x, sizeSetHere.y);
}

void GLOAudioProcessorEditor::setUserScale (float scale)
{
    startedAtFallback = false;
    showAtScale (juce::jlimit ((float) window_size::smallestPercent / 100.0f,
                               (float) window_size::largestPercent / 100.0f, scale));
    rememberUserScale();
}

void GLOAudioProcessorEditor::rememberUserScale()
{
    ticksUntilRemember = 0;
    writePreference (window_size::preferenceKey, window_size::rememberedPercentFor (userScale));
}

void GLOAudioProcessorEditor::resized()
{
    // The constrainer rounds to the aspect ratio, so a pixel either way is
    // still the size set here; anything else is the corner or the host.
    const auto size = juce::Point<int> (getWidth(), getHeight());
    if (std::abs ((int64_t) size.x - sizeSetHere.x) > 1 || std::abs ((int64_t) size.y - sizeSetHere.y) > 1)
    {
        userScale = window_size::scaleForSize (size, designSize());
        sizeSetHere = size;
        startedAtFallback = false;
        ticksUntilRemember = rememberAfterTicks;
    }
    canvas.setTransform (juce::AffineTransform::scale (userScale));
}

void GLOAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Under the canvas only where rounding the size left a sliver uncovered.
    g.fillAll (juce::Colour (0xff08060b));
}

void GLOAudioProcessorEditor::setScaleFactor (float newScale)
{
    hostScale = std::isfinite (newScale) && newScale > 0.0f ? newScale : 1.0f;
    juce::AudioProcessorEditor::setScaleFactor (hostScale);

    // A size chosen for want of a preference is chosen again for the new
    // scale, on the next timer tick: JUCE's VST3 wrapper sets the editor's
    // bounds back to the old size right after this call.
    fallbackWantsRechecking = startedAtFallback;
}

juce::PopupMenu GLOAudioProcessorEditor::buildWindowSizeMenu() const
{
    juce::PopupMenu sizes;
    const int ticked = window_size::listedPercentFor (userScale);
    for (size_t i = 0; i < window_size::listedPercents.size(); ++i)
    {
        const int percent = window_size::listedPercents[i];
        sizes.addItem (firstWindowSizeItem + (int) i, juce::String (percent) + " %", true, percent == ticked);
    }
    return sizes;
}

bool GLOAudioProcessorEditor::handleWindowSizeResult (int itemId)
{
    const int index = itemId - firstWindowSizeItem;
    if (index < 0 || index >= (int) window_size::listedPercents.size())
        return false;

    setUserScale ((float) window_size::listedPercents[(size_t) index] / 100.0f);
    return true;
}

void GLOAudioProcessorEditor::decodePicturesAhead()
{
    // What the first paint draws: the pictures and knobs in view (the
    // buttons' small pictures, some only for pointing or pressing, are left
    // to drawing).
    std::vector<ArtImage> pictures;
    std::function<void (juce::Component&)> collect = [&pictures, &collect] (juce::Component& parent) {
        for (auto* child : parent.getChildren())
        {
            if (! child->isVisible())
                continue;
            if (auto* image = dynamic_cast<ArtImageComponent*> (child))
                pictures.push_back (image->getArt());
            else if (auto* knob = dynamic_cast<TextureKnob*> (child))
                pictures.push_back (knob->filmstrip);
            collect (*child);
        }
    };
    collect (canvas);

    // The display's own scale is a guess until the window has a peer; a
    // wrong guess only decodes a rendering early or leaves one for drawing.
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const float displayScale = display != nullptr ? (float) display->scale : 1.0f;
    ArtImage::decodeAhead (pictures, userScale * hostScale * displayScale);
}
