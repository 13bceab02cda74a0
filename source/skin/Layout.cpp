#include "skin/Layout.h"

#include "skin/LayoutFiles.h"

#include "BinaryData.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <limits>
#include <stdexcept>

using json = nlohmann::json;

namespace
{
/** A number of the description as an int: fractions truncate toward zero,
    true/false read as 1/0. Anything else, or a value an int cannot hold,
    is an error that sends the whole text back to the built-in layout. */
int toInt (const json& value)
{
    constexpr auto lowest = (double) std::numeric_limits<int>::min();
    constexpr auto highest = (double) std::numeric_limits<int>::max();

    if (value.is_boolean())
        return value.get<bool>() ? 1 : 0;

    if (value.is_number_integer() && ! value.is_number_unsigned())
    {
        const auto v = value.get<int64_t>();
        if (v >= std::numeric_limits<int>::min() && v <= std::numeric_limits<int>::max())
            return (int) v;
    }
    else if (value.is_number_unsigned())
    {
        const auto v = value.get<uint64_t>();
        if (v <= (uint64_t) std::numeric_limits<int>::max())
            return (int) v;
    }
    else if (value.is_number_float())
    {
        const double v = std::trunc (value.get<double>());
        if (std::isfinite (v) && v >= lowest && v <= highest)
            return (int) v;
    }
    else
    {
        throw std::invalid_argument ("not a number");
    }

    throw std::out_of_range ("number does not fit an int");
}

/** Deeper than any layout needs; shallow enough for the recursive reading of
    "children" below on any thread's stack. */
constexpr int deepestNesting = 64;

/** json::parse, except that a text nested deeper than deepestNesting is an
    error: a broken or crafted file of a few hundred kilobytes of nested
    "children" would otherwise overflow the stack and take the host with it. */
json parseLayoutText (const std::string& text)
{
    return json::parse (text, [] (int depth, json::parse_event_t, json&) {
        if (depth > deepestNesting)
            throw std::out_of_range ("layout nested too deeply");
        return true;
    });
}

const json& objectMember (const json& parent, const char* key)
{
    const json& member = parent.at (key);
    if (! member.is_object())
        throw std::invalid_argument ("not an object");
    return member;
}

juce::Rectangle<int> toRectangle (const json& value)
{
    if (! value.is_object())
        throw std::invalid_argument ("rectangle is not an object");

    const int x = toInt (value.at ("x")), y = toInt (value.at ("y"));
    const int w = toInt (value.at ("w")), h = toInt (value.at ("h"));

    // The right and bottom edges are computed when the rectangle is applied.
    if ((int64_t) x + w > std::numeric_limits<int>::max() || (int64_t) y + h > std::numeric_limits<int>::max()
        || (int64_t) x + w < std::numeric_limits<int>::min() || (int64_t) y + h < std::numeric_limits<int>::min())
        throw std::out_of_range ("rectangle overflows");

    return { x, y, w, h };
}

void readComponent (Layout& layout, const std::string& key, const json& value)
{
    // The first definition of a key wins.
    if (layout.bounds.count (key) != 0 || ! value.is_object())
        return;

    const bool hasBounds = value.contains ("bounds");
    if (hasBounds)
    {
        const auto rectangle = toRectangle (value.at ("bounds"));
        layout.bounds[key] = rectangle;
        if (! value.contains ("hitbox"))
            layout.hitboxes[key] = rectangle;
    }

    if (value.contains ("hitbox"))
        layout.hitboxes[key] = toRectangle (value.at ("hitbox"));

    if (value.contains ("hover"))
        layout.hovers[key] = toRectangle (value.at ("hover"));
    else if (hasBounds)
        layout.hovers[key] = layout.bounds[key];

    if (value.contains ("assets"))
        for (const auto& [role, file] : objectMember (value, "assets").items())
            layout.assets[key][role] = file.get<std::string>();

    if (value.contains ("children"))
        for (const auto& [childName, child] : objectMember (value, "children").items())
            readComponent (layout, key + "-" + childName, child);
}
} // namespace

Layout::Layout (std::shared_ptr<DroppedLayoutStore> store)
    : storage (std::move (store))
{
    readLayout (builtInText());
    startTimer (fileCheckIntervalMs);
}

Layout::~Layout() = default;

std::string Layout::builtInText() { return { BinaryData::layout_json, (size_t) BinaryData::layout_jsonSize }; }

void Layout::clearTables()
{
    bounds.clear();
    hitboxes.clear();
    hovers.clear();
    assets.clear();
    constants.clear();
}

void Layout::readLayout (const std::string& text)
{
    clearTables();

    try
    {
        const json document = parseLayoutText (text);

        for (const auto& [name, value] : objectMember (document, "Constants").items())
            constants[name] = toInt (value);

        const json& constantsObject = document.at ("Constants");
        uiWidth = toInt (constantsObject.at ("UI WIDTH"));
        uiHeight = toInt (constantsObject.at ("UI HEIGHT"));
        uiBoringHeight = toInt (constantsObject.at ("UI BORING HEIGHT"));
        uiBannerHeight = toInt (constantsObject.at ("UI BANNER HEIGHT"));

        if (document.contains ("Components"))
        {
            for (const auto& [name, value] : objectMember (document, "Components").items())
            {
                readComponent (*this, name, value);
                if (value.is_object() && value.contains ("handle offset"))
                    constants[name + " handle offset"] = toInt (value.at ("handle offset"));
            }
        }
    }
    catch (...)
    {
        // Never a mixture: the whole built-in layout replaces a text that
        // cannot be read. The built-in text always reads; the guard only
        // stops a broken build from recursing for ever.
        if (! readingBuiltIn)
        {
            readingBuiltIn = true;
            readLayout (builtInText());
            readingBuiltIn = false;
        }
        else
        {
            clearTables();
        }
    }

    reloaded.emit();
}

int Layout::getConstant (const std::string& name) const
{
    const auto found = constants.find (name);
    return found != constants.end() ? found->second : 0;
}

bool Layout::loadFromDroppedFiles (const juce::StringArray& files)
{
    if (files.isEmpty() || files[0].isEmpty())
        return false;

    const juce::File file (files[0]);
    const std::string text = file.existsAsFile() ? file.loadFileAsString().toStdString() : std::string();

    if (text.empty() || text.front() != '{')
        return false;

    try
    {
        const json document = json::parse (text);
        const auto fileType = document.find ("FileType");
        if (fileType == document.end() || ! fileType->is_string() || fileType->get<std::string>() != "LAYOUT")
            return false;
    }
    catch (...)
    {
        return false;
    }

    auto record = std::make_unique<LayoutFileRecord>();
    record->path = file.getFullPathName().toStdString();
    record->modifiedNanos = fileModifiedNanos (record->path).value_or (0);
    storage->droppedLayout = std::move (record);

    readLayout (text);
    return true;
}

void Layout::timerCallback()
{
    auto* record = storage->droppedLayout.get();
    if (record == nullptr || record->path.empty())
        return;

    // A file that cannot be examined (deleted, moved away) is simply not
    // re-read until it can be again.
    const auto stamp = fileModifiedNanos (record->path);
    if (! stamp || *stamp == record->modifiedNanos)
        return;

    const juce::File file (juce::String::fromUTF8 (record->path.c_str()));
    readLayout (file.loadFileAsString().toStdString());

    // readLayout's listeners may have replaced the record.
    if (auto* current = storage->droppedLayout.get())
        current->modifiedNanos = fileModifiedNanos (current->path).value_or (*stamp);
}
