/*
 * Tests Layout, which reads a JSON layout text into tables of bounds, hitboxes, hovers, assets and
 * constants plus the UI sizes. It applies those tables to a component tree by component ID, takes
 * dropped files into a shared DroppedLayoutStore, and rereads a watched file when its timer sees a
 * new modification time. These tests show that any text that cannot be read replaces all the
 * tables with the built-in layout, and they count every read through the `reloaded` signal. Pairs
 * of Layouts on the same or fresh stores check that the built-in layout is the starting point.
 */
#include "skin/Layout.h"
#include "skin/GLOKnob.h"
#include "skin/GloamImageButton.h"

#include <juce_audio_processors/juce_audio_processors.h>
#include <gtest/gtest.h>

namespace
{
struct ReloadCounter : Signals::Trackable
{
    void reloaded() { ++count; }
    int count = 0;
};

/** A layout that starts from the built-in text, with a counter on `reloaded`. */
struct LayoutFixture : ::testing::Test
{
    // The connection is made after `layout` has already read its built-in text in its initialiser,
    // so the counter starts at 0 and counts only later reads.
    LayoutFixture() { layout.reloaded.connect (&counter, &ReloadCounter::reloaded); }

    // Declared before `layout` so that it is constructed first, because members are initialised in
    // declaration order.
    std::shared_ptr<DroppedLayoutStore> storage = std::make_shared<DroppedLayoutStore>();
    Layout layout { storage };
    ReloadCounter counter;
};

// Edits the first occurrence of `search` in the built-in text. If `search` is missing, the test
// fails.
std::string builtInWith (const std::string& search, const std::string& replacement)
{
    auto text = Layout::builtInText();
    const auto at = text.find (search);
    EXPECT_NE (at, std::string::npos) << search;
    return text.replace (at, search.size(), replacement);
}

void expectBuiltInTables (const Layout& layout)
{
    // A fresh Layout on its own store gives the built-in tables to compare against.
    Layout reference { std::make_shared<DroppedLayoutStore>() };
    EXPECT_TRUE (layout.bounds == reference.bounds);
    EXPECT_TRUE (layout.hitboxes == reference.hitboxes);
    EXPECT_TRUE (layout.hovers == reference.hovers);
    EXPECT_TRUE (layout.assets == reference.assets);
    EXPECT_TRUE (layout.constants == reference.constants);
    EXPECT_EQ (layout.uiWidth, 729);
}
} // namespace

TEST_F (LayoutFixture, BuiltInDescription)
{
    EXPECT_EQ (layout.uiWidth, 729);
    EXPECT_EQ (layout.uiHeight, 751);
    EXPECT_EQ (layout.uiBoringHeight, 91);
    EXPECT_EQ (layout.uiBannerHeight, 42);
    EXPECT_EQ (layout.getConstant ("READOUT FONT SIZE"), 21);
    // An unknown constant reads as 0.
    EXPECT_EQ (layout.getConstant ("NO SUCH CONSTANT"), 0);

    EXPECT_EQ (layout.bounds.size(), 39u);
    EXPECT_EQ (layout.bounds.at ("Voice 3 Shape Knob"), juce::Rectangle<int> (550, 416, 72, 72));
    // A child's key is its parent's key, a dash, and the child's name.
    EXPECT_EQ (layout.bounds.at ("Boring Area-Build String"), juce::Rectangle<int> (10, 70, 100, 12));
    // For "Dry Knob" the hitbox and hover tables hold the same rectangle as the bounds.
    EXPECT_EQ (layout.hitboxes.at ("Dry Knob"), layout.bounds.at ("Dry Knob"));
    EXPECT_EQ (layout.hovers.at ("Dry Knob"), layout.bounds.at ("Dry Knob"));
    EXPECT_EQ (layout.assets.at ("Wet Knob").at ("filmstrip"), "knob_filmstrip_72x72.png");
    EXPECT_EQ (layout.assets.at ("overlay 2 rate").at ("image"), "overlay_v2-rate.png");
    EXPECT_EQ (layout.assets.count ("Background"), 0u);
}

TEST_F (LayoutFixture, ReadingRules)
{
    // The numbers are truncated toward zero: 72.9 gives 72, -3.7 gives -3, and 9.5 gives 9. `true`
    // reads as 1. A component with only a hitbox gets entries only in the hitbox table. "handle
    // offset" becomes a constant named after its component.
    layout.readLayout (
        R"({"Constants": {"UI WIDTH": 72.9, "UI HEIGHT": true, "UI BORING HEIGHT": -3.7, "UI BANNER HEIGHT": 0},
        "Components": {
            "Hit": {"hitbox": {"x": 1, "y": 2, "w": 3, "h": 4}},
            "Both": {"bounds": {"x": 5, "y": 6, "w": 7, "h": 8}, "hover": {"x": 0, "y": 0, "w": 1, "h": 1}, "handle offset": 9.5,
                     "children": {"Kid": {"bounds": {"x": 1, "y": 1, "w": 2, "h": 2}}}},
            "Both-Kid": {"bounds": {"x": 99, "y": 99, "w": 9, "h": 9}}
        }})");

    EXPECT_EQ (layout.uiWidth, 72);
    EXPECT_EQ (layout.uiHeight, 1);
    EXPECT_EQ (layout.uiBoringHeight, -3);
    EXPECT_EQ (layout.hitboxes.at ("Hit"), juce::Rectangle<int> (1, 2, 3, 4));
    EXPECT_EQ (layout.bounds.count ("Hit"), 0u);
    EXPECT_EQ (layout.hovers.count ("Hit"), 0u);
    EXPECT_EQ (layout.hovers.at ("Both"), juce::Rectangle<int> (0, 0, 1, 1));
    EXPECT_EQ (layout.getConstant ("Both handle offset"), 9);
    // Children follow their parent, so the child entry wins over the later top-level key.
    EXPECT_EQ (layout.bounds.at ("Both-Kid"), juce::Rectangle<int> (1, 1, 2, 2));
    // One read emits `reloaded` once.
    EXPECT_EQ (counter.count, 1);
}

TEST_F (LayoutFixture, InvalidTextsFallBackToTheWholeBuiltInLayout)
{
    // Each case breaks one rule: a required constant is missing, a coordinate has the wrong type
    // or is null, a value lies outside or at the edge of the int range, an image name is not text,
    // a constant is an array, or the text is not an object.
    const std::string cases[] = {
        builtInWith ("\"UI BANNER HEIGHT\": 42,", ""),
        builtInWith ("\"x\": 91,", "\"x\": \"91\","),
        builtInWith ("\"x\": 91,", "\"x\": null,"),
        builtInWith ("\"x\": 91,", "\"x\": 1e300,"),
        builtInWith ("\"x\": 91,", "\"x\": 2147483600,"),
        builtInWith ("\"y\": 465,", "\"y\": 2147483647,"),
        builtInWith ("\"image\": \"overlay_dry.png\"", "\"image\": 3"),
        builtInWith ("\"READOUT FONT SIZE\": 21", "\"READOUT FONT SIZE\": [21]"),
        "{ not json",
        "[]",
        "",
    };

    for (size_t i = 0; i < std::size (cases); ++i)
    {
        const auto& text = cases[i];
        SCOPED_TRACE (testing::Message() << "case " << i);
        // Start from a small valid layout with an extra constant Z. Z must be gone after the
        // failed read, which proves the fallback replaces every table instead of merging into it.
        layout.readLayout ("{\"Constants\": {\"UI WIDTH\": 1, \"UI HEIGHT\": 1, \"UI BORING HEIGHT\": 1, \"UI BANNER "
                           "HEIGHT\": 1, \"Z\": 5}}");
        // Reset after the setup read so that only the failing read and its fallback are counted.
        counter.count = 0;
        layout.readLayout (text);
        expectBuiltInTables (layout);
        EXPECT_EQ (layout.getConstant ("Z"), 0);
        EXPECT_EQ (counter.count, 2) << "the nested built-in read and the failed read both announce";
    }
}

TEST_F (LayoutFixture, AppliesRectanglesHitboxesAndImages)
{
    juce::AudioParameterFloat parameter (juce::ParameterID { "P", 0 }, "P", 0.0f, 1.0f, 0.5f);
    juce::Component root, banner;
    TextureKnob knob (&parameter, 0.5f, 0.01f);
    GloamImageButton button ("Button", "voicecount_2", nullptr, true);
    juce::ImageComponent image, label;

    banner.setComponentID ("Boring Area");
    label.setComponentID ("Build String");
    knob.setComponentID ("Knob");
    button.setComponentID ("Button");
    image.setComponentID ("Picture");
    image.setBounds (3, 4, 5, 6);
    root.addAndMakeVisible (knob);
    root.addAndMakeVisible (button);
    root.addAndMakeVisible (image);
    root.addAndMakeVisible (banner);
    banner.addAndMakeVisible (label);

    layout.readLayout (
        R"({"Constants": {"UI WIDTH": 300, "UI HEIGHT": 200, "UI BORING HEIGHT": 1, "UI BANNER HEIGHT": 1},
        "Components": {
            "Knob": {"bounds": {"x": 20, "y": 30, "w": 72, "h": 72}, "hitbox": {"x": 10, "y": 10, "w": 100, "h": 100},
                     "assets": {"filmstrip": "knob_wail_filmstrip_72x72.png"}},
            "Button": {"bounds": {"x": 5, "y": 5, "w": 50, "h": 50}, "hitbox": {"x": 0, "y": 0, "w": 10, "h": 10},
                       "assets": {"unset": "help_off.png", "set": "help_on.png", "over": "unknown.png"}},
            "Boring Area": {"bounds": {"x": 0, "y": 150, "w": 300, "h": 50},
                            "children": {"Build String": {"bounds": {"x": 5, "y": 36, "w": 100, "h": 12}}}}
        }})");
    // Sizes the root to UI WIDTH and UI HEIGHT and places each component whose ID the layout
    // knows.
    layout.applyTo (&root, true, "");

    EXPECT_EQ (root.getWidth(), 300);
    EXPECT_EQ (root.getHeight(), 200);

    // A hitbox that encloses the bounds enlarges the knob; its image sits offset inside.
    EXPECT_EQ (knob.getBounds(), juce::Rectangle<int> (10, 10, 100, 100));
    // The offset is the bounds origin minus the hitbox origin: (20 - 10, 30 - 10) = (10, 20).
    EXPECT_EQ (knob.getImageOffset(), juce::Point<int> (10, 20));
    EXPECT_EQ (knob.frameCount, 91);
    EXPECT_EQ (knob.frameWidth, 72);
    EXPECT_EQ (knob.frameHeight, 72);

    // One that does not leaves the button at its bounds, answering over the hitbox;
    // the unknown "over" picture falls back to the "unset" one.
    EXPECT_EQ (button.getBounds().getPosition(), juce::Point<int> (5, 5));
    EXPECT_EQ (button.getHitRect(), juce::Rectangle<int> (0, 0, 10, 10));
    EXPECT_EQ (button.getOverImage().getWidth(), 48);
    // The same pixel in the over image and the normal image shows that the unknown "over" picture
    // fell back to the "unset" one.
    EXPECT_TRUE (button.getOverImage().getPixelAt (24, 24) == button.getNormalImage().getPixelAt (24, 24));

    // Unknown to the layout: keeps its bounds.
    EXPECT_EQ (image.getBounds(), juce::Rectangle<int> (3, 4, 5, 6));

    // Children are found under their parent's key.
    EXPECT_EQ (label.getBounds(), juce::Rectangle<int> (5, 36, 100, 12));
}

namespace
{
struct TempFile
{
    // Deletes its file on destruction. `write` replaces the contents without a byte-order mark and
    // with "\n" line endings.
    explicit TempFile (const std::string& text)
    {
        file = juce::File::createTempFile (".json");
        write (text);
    }
    ~TempFile() { file.deleteFile(); }
    void write (const std::string& text)
    {
        file.replaceWithText (juce::String::fromUTF8 (text.c_str()), false, false, "\n");
    }
    juce::File file;
};
} // namespace

TEST_F (LayoutFixture, DroppedFiles)
{
    const auto valid = builtInWith ("\"READOUT FONT SIZE\": 21", "\"READOUT FONT SIZE\": 33");
    // The cases show which files are refused: a valid text after a leading blank line, a FileType
    // other than "LAYOUT", an empty file and a text that is not JSON.
    TempFile good (valid), blankFirst ("\n" + valid), notJson ("{ nope"),
        wrongType (builtInWith ("\"LAYOUT\"", "\"SKIN\"")), empty ("");

    struct Case
    {
        juce::StringArray files;
        bool accepted;
    };
    // The cases run in turn on the same layout. Refused cases leave it unchanged, and the last
    // case is accepted because it contains one good file even though a bad one follows.
    const Case cases[] = {
        { {}, false },
        { { "" }, false },
        { { "/no/such/file.json" }, false },
        { { empty.file.getFullPathName() }, false },
        { { blankFirst.file.getFullPathName() }, false },
        { { notJson.file.getFullPathName() }, false },
        { { wrongType.file.getFullPathName() }, false },
        { { good.file.getFullPathName(), notJson.file.getFullPathName() }, true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.files.joinIntoString (","));
        EXPECT_EQ (layout.loadFromDroppedFiles (c.files), c.accepted);
    }

    // The value 33 and the stored path both come from the good file in the last case.
    EXPECT_EQ (layout.getConstant ("READOUT FONT SIZE"), 33);
    ASSERT_NE (storage->droppedLayout, nullptr);
    EXPECT_EQ (storage->droppedLayout->path, good.file.getFullPathName().toStdString());
}

TEST_F (LayoutFixture, WatcherRereadsARewrittenFile)
{
    // Whole-second timestamps, as some file systems keep them: the nanoseconds
    // field is 0 before and after the rewrite, only the seconds change.
    const juce::Time before (juce::Time::getCurrentTime().toMilliseconds() / 1000 * 1000 - 10000);
    TempFile watched (builtInWith ("\"READOUT FONT SIZE\": 21", "\"READOUT FONT SIZE\": 33"));
    ASSERT_TRUE (watched.file.setLastModificationTime (before));
    ASSERT_TRUE (layout.loadFromDroppedFiles ({ watched.file.getFullPathName() }));
    // The stored time is milliseconds times 1000000, so the nanosecond part stays 0.
    EXPECT_EQ (storage->droppedLayout->modifiedNanos, before.toMilliseconds() * 1000000);

    counter.count = 0;
    layout.timerCallback(); // unchanged: nothing happens
    EXPECT_EQ (counter.count, 0);

    // Only the change in modification time, not the rewrite itself, has to make the watcher reread
    // the file.
    watched.write (builtInWith ("\"READOUT FONT SIZE\": 21", "\"READOUT FONT SIZE\": 44"));
    ASSERT_TRUE (watched.file.setLastModificationTime (before + juce::RelativeTime::seconds (2)));
    layout.timerCallback();
    EXPECT_EQ (layout.getConstant ("READOUT FONT SIZE"), 44);
    EXPECT_EQ (counter.count, 1);

    // Broken on disk: the built-in layout, and the file stays watched.
    watched.write ("{ broken");
    ASSERT_TRUE (watched.file.setLastModificationTime (before + juce::RelativeTime::seconds (4)));
    // The broken text falls back to 21 but the file stays watched: the next valid rewrite is read
    // again.
    layout.timerCallback();
    EXPECT_EQ (layout.getConstant ("READOUT FONT SIZE"), 21);
    watched.write (builtInWith ("\"READOUT FONT SIZE\": 21", "\"READOUT FONT SIZE\": 55"));
    ASSERT_TRUE (watched.file.setLastModificationTime (before + juce::RelativeTime::seconds (6)));
    layout.timerCallback();
    EXPECT_EQ (layout.getConstant ("READOUT FONT SIZE"), 55);

    // A fresh Layout of the same instance starts from the built-in description.
    Layout reopened (storage);
    EXPECT_EQ (reopened.getConstant ("READOUT FONT SIZE"), 21);

    // Gone: nothing happens until it can be read again.
    watched.file.deleteFile();
    counter.count = 0;
    // With the file gone the timer finds nothing to read and emits nothing.
    layout.timerCallback();
    EXPECT_EQ (counter.count, 0);
}
