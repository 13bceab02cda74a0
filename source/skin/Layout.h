#pragma once

#include "skin/DroppedLayoutStore.h"
#include "skin/signals/Signals.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <string>
#include <unordered_map>

/** The geometry of one editor window, read from a JSON layout description:
    every skinned component's rectangle, hit area, hover area and images, by
    component key (a component's ID prefixed by its ancestors' IDs, joined
    with "-"), plus named integer constants.

    It starts from the built-in description. A layout file dropped onto the
    window replaces it, and is then watched and re-read whenever it changes,
    so a designer can tune the window live. Whatever happens, the tables hold
    one whole description: the given one or, if it cannot be read, the
    built-in one. Message thread only.
*/
class Layout : public juce::Timer
{
public:
    using Rectangles = std::unordered_map<std::string, juce::Rectangle<int>>;

    /** @param store  where a dropped layout file is remembered; shared with its
                      owner, which may outlive this Layout */
    explicit Layout (std::shared_ptr<DroppedLayoutStore> store);
    ~Layout() override;

    /** Replaces every table from a layout text; falls back to the built-in
        text if it cannot be read. Emits `reloaded` at the end. */
    void readLayout (const std::string& text);

    /** Places the children of `parent` (recursively) by their component IDs
        and gives knobs, buttons and image components their images. */
    void applyTo (juce::Component* parent, bool resizeToUi, const std::string& prefix);

    /** Takes the first dropped file as the new layout if it is a layout file;
        returns whether it did. */
    bool loadFromDroppedFiles (const juce::StringArray& files);

    /** A named constant, or 0 when there is none. */
    int getConstant (const std::string& name) const;

    /** The built-in description text. */
    static std::string builtInText();

    /** Emitted after every (re)read, on the message thread. */
    Signals::Signal<void()> reloaded;

    std::shared_ptr<DroppedLayoutStore> storage;
    Rectangles bounds, hitboxes, hovers;
    std::unordered_map<std::string, std::unordered_map<std::string, std::string>> assets;
    std::unordered_map<std::string, int> constants;
    int uiWidth = 0, uiHeight = 0, uiBoringHeight = 0, uiBannerHeight = 0;

    /** Time between two looks at a dropped layout file's modification time:
        short enough that a designer's save shows at once, and one stat call. */
    static constexpr int fileCheckIntervalMs = 62;

    void timerCallback() override;

private:
    void clearTables();

    bool readingBuiltIn = false;
};
