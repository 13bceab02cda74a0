#pragma once

// Comparing a Layout's tables with what a text should have given.

#include "FuzzSupport.h"

#include "skin/Layout.h"

#include <nlohmann/json.hpp>

#include <string>

namespace fuzz
{
/** Everything a read replaces, copied out for comparison. */
struct LayoutTables
{
    explicit LayoutTables (const Layout& layout)
        : bounds (layout.bounds),
          hitboxes (layout.hitboxes),
          hovers (layout.hovers),
          assets (layout.assets),
          constants (layout.constants),
          ui { layout.uiWidth, layout.uiHeight, layout.uiBoringHeight, layout.uiBannerHeight }
    {}

    bool operator== (const LayoutTables& other) const
    {
        return bounds == other.bounds && hitboxes == other.hitboxes && hovers == other.hovers && assets == other.assets
            && constants == other.constants && ui == other.ui;
    }

    Layout::Rectangles bounds, hitboxes, hovers;
    decltype (Layout::assets) assets;
    decltype (Layout::constants) constants;
    std::array<int, 4> ui;
};

struct ReloadCounter : Signals::Trackable
{
    void reloaded() { ++count; }
    int count = 0;
};

/** The tables of a second Layout, with its own history of reads, after
    reading `text`: equal tables mean nothing of an earlier read remained. */
inline LayoutTables tablesOf (const std::string& text)
{
    static Layout* const other = [] {
        auto* layout = new Layout (std::make_shared<DroppedLayoutStore>());
        layout->stopTimer();
        return layout;
    }();
    other->readLayout (text);
    return LayoutTables (*other);
}

inline const LayoutTables& builtInTables()
{
    static const LayoutTables tables = tablesOf (Layout::builtInText());
    return tables;
}

/** After reading `text` the layout holds either the whole given description
    (announced once) or the whole built-in one (announced twice: the failed
    read and the fallback inside it). Never a mixture, never stale tables. */
inline void checkWholeLayout (const Layout& layout, const std::string& text, int announcements)
{
    const LayoutTables now (layout);

    if (announcements == 2)
    {
        FUZZ_CHECK (now == builtInTables(), "fell back, but not to the whole built-in layout");
        return;
    }

    FUZZ_CHECK (announcements == 1, "reloaded announced " + std::to_string (announcements) + " times");

    // Taken as given: the text is a description with the four sizes, and the
    // tables are exactly what a layout that never read anything else makes of it.
    const auto document = nlohmann::json::parse (text, nullptr, false);
    FUZZ_CHECK (! document.is_discarded() && document.is_object(), "accepted a text that is not a JSON object");
    const auto constants = document.find ("Constants");
    FUZZ_CHECK (constants != document.end() && constants->is_object(), "accepted a text without Constants");

    for (const char* required : { "UI WIDTH", "UI HEIGHT", "UI BORING HEIGHT", "UI BANNER HEIGHT" })
        FUZZ_CHECK (constants->contains (required), std::string ("accepted a text without ") + required);
    for (const auto& member : constants->items())
        FUZZ_CHECK (layout.constants.count (member.key()) == 1, "constant " + member.key() + " missing");

    FUZZ_CHECK (layout.uiWidth == layout.constants.at ("UI WIDTH"), "UI WIDTH");
    FUZZ_CHECK (layout.uiHeight == layout.constants.at ("UI HEIGHT"), "UI HEIGHT");

    FUZZ_CHECK (now == tablesOf (text), "tables differ from a fresh read of the same text");
}
} // namespace fuzz
