/*
 * Tests TextureKnob and GloamImageButton against a real AudioParameterFloat. GestureLog listens to
 * the parameter and records every normalised value it receives and every gesture start and end as
 * "[" or "]", so each test can check exactly what a knob wrote back to the parameter. The knob
 * tests cover the starting value, following automation by polling, double click, the wheel, drags
 * and value text. The button tests cover the images taken from a stem and hit testing by bounds or
 * by a hit rectangle.
 */
#include "skin/GLOKnob.h"
#include "skin/GloamImageButton.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

namespace
{
struct GestureLog : juce::AudioProcessorParameter::Listener
{
    // JUCE passes the normalised 0..1 value here, which is why the double-click check compares
    // against convertTo0to1.
    void parameterValueChanged (int, float value) override { values.push_back (value); }
    void parameterGestureChanged (int, bool starting) override { gestures += starting ? "[" : "]"; }
    std::vector<float> values;
    std::string gestures;
};

// A range of -18 to 3 with a default of -5. AudioParameterFloat cannot be copied, so returning a
// braced value and using `auto x = makeDry()` both depend on C++17's guaranteed copy elision.
juce::AudioParameterFloat makeDry() { return { juce::ParameterID { "Dry", 0 }, "Dry", -18.0f, 3.0f, -5.0f }; }
} // namespace

TEST (Knobs, StartFromAndFollowTheParameter)
{
    auto parameter = makeDry();
    parameter = -12.0f;
    // -5 is the value that a double click writes, as the double-click test shows.
    TextureKnob knob (&parameter, -5.0f, 0.01f);
    EXPECT_EQ (knob.getName(), "Dry");
    EXPECT_FLOAT_EQ ((float) knob.getValue(), -12.0f) << "shows the current value at once";
    EXPECT_EQ (knob.getMinimum(), -18.0);
    EXPECT_EQ (knob.getMaximum(), 3.0);
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);

    GestureLog log;
    parameter.addListener (&log);

    // Host automation reaches the knob through polling, and is not echoed back.
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (1.5f));
    // The timer callback is called directly, so the knob catches up without waiting for its timer.
    knob.timerCallback();
    EXPECT_FLOAT_EQ ((float) knob.getValue(), 1.5f);
    // Any message the knob posted back would arrive during this loop. Only the host's own change
    // may be logged.
    juce::MessageManager::getInstance()->runDispatchLoopUntil (20);
    EXPECT_EQ (log.values.size(), 1u);

    parameter.removeListener (&log);
}

TEST (Knobs, DoubleClickWritesTheDefaultAndTheWheelNothing)
{
    auto parameter = makeDry();
    parameter = 2.0f;
    TextureKnob knob (&parameter, -5.0f, 0.01f);
    GestureLog log;
    parameter.addListener (&log);

    // A synthetic event on the knob with a click count of 2 and no drag.
    const auto event = juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, &knob, &knob, juce::Time(), {}, juce::Time(), 2, false);
    // A wheel step of 1 upward must leave both the parameter and the log untouched.
    knob.mouseWheelMove (event, juce::MouseWheelDetails { 0.0f, 1.0f, false, false, false });
    EXPECT_EQ (parameter.get(), 2.0f);
    EXPECT_TRUE (log.values.empty());

    knob.mouseDoubleClick (event);
    EXPECT_FLOAT_EQ (parameter.get(), -5.0f);
    ASSERT_EQ (log.values.size(), 1u);
    EXPECT_FLOAT_EQ (log.values[0], parameter.convertTo0to1 (-5.0f));

    parameter.removeListener (&log);
}

TEST (Knobs, DragsAreBracketedByAGesture)
{
    auto parameter = makeDry();
    TextureKnob knob (&parameter, -5.0f, 0.01f);
    GestureLog log;
    parameter.addListener (&log);

    // startedDragging and stoppedDragging are called directly, and they alone produce the "[]"
    // pair.
    knob.startedDragging();
    // Without a mouse button held on the knob, a value change is not the user's and is not written.
    knob.setValue (0.0, juce::sendNotificationSync);
    knob.stoppedDragging();

    EXPECT_EQ (log.gestures, "[]");
    EXPECT_TRUE (log.values.empty());
    parameter.removeListener (&log);
}

TEST (Knobs, ValueTextGoesThroughTheTransform)
{
    auto parameter = makeDry();
    TextureKnob knob (&parameter, -5.0f, 0.01f);
    // At the default of -5 the text has two decimals, and the transform then sees exactly this
    // string.
    EXPECT_EQ (knob.getValueText(), "-5.00");
    knob.valueTextTransform = [] (juce::String s) { return s == "-5.00" ? juce::String ("five") : s; };
    EXPECT_EQ (knob.getValueText(), "five");
}

TEST (ImageButtons, PicturesFromTheirStem)
{
    GloamImageButton button ("Voices 2 Button", "voicecount_2", nullptr, true);
    EXPECT_EQ (button.getComponentID(), "Voices 2 Button");
    EXPECT_EQ (button.getWidth(), 140);
    EXPECT_EQ (button.getHeight(), 96);
    EXPECT_TRUE (button.getClickingTogglesState());
    EXPECT_FALSE (button.getWantsKeyboardFocus());

    // Swapped: the "off" picture normally and hovered, the "on" one pressed.
    const auto off =
        juce::ImageCache::getFromMemory (BinaryData::voicecount_2_off_png, BinaryData::voicecount_2_off_pngSize);
    const auto on =
        juce::ImageCache::getFromMemory (BinaryData::voicecount_2_on_png, BinaryData::voicecount_2_on_pngSize);
    // juce::Image compares by pixel data, so equality means the button holds the same cached image
    // that getFromMemory returns.
    EXPECT_TRUE (button.getNormalImage() == off);
    EXPECT_TRUE (button.getOverImage() == off);
    EXPECT_TRUE (button.getDownImage() == on);

    GloamImageButton missing ("Nothing", "no_such_stem", nullptr, false);
    EXPECT_FALSE (missing.getNormalImage().isValid());
    missing.setBounds (0, 0, 30, 30);
    // With no picture, hit testing falls back to the whole 30 x 30 rectangle.
    EXPECT_TRUE (missing.hitTest (29, 29));
}

TEST (ImageButtons, HitRectangleOrWholeBounds)
{
    GloamImageButton button ("B", "voicecount_1", nullptr, true);
    // A width of 91 makes local x 90 the last column inside.
    button.setBounds (20, 20, 91, 96);

    // Whole rectangle, transparent pixels included; right and bottom edges excluded.
    EXPECT_TRUE (button.hitTest (0, 0));
    EXPECT_TRUE (button.hitTest (90, 95));
    EXPECT_FALSE (button.hitTest (91, 10));
    EXPECT_FALSE (button.hitTest (-1, 10));

    // The hit rectangle is in the parent's coordinates and spans x 10..60 and y 10..30. Local
    // points are shifted by the button's (20, 20) origin.
    button.setHitRect (10, 10, 50, 20);
    EXPECT_TRUE (button.hitTest (5, 5));    // parent point (25, 25)
    EXPECT_FALSE (button.hitTest (45, 5));  // parent point (65, 25)
    EXPECT_FALSE (button.hitTest (10, 10)); // parent point (30, 30): bottom edge excluded
}
