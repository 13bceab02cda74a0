#include "prefs/Preferences.h"

#include <juce_core/juce_core.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>
#include <stdexcept>

using json = nlohmann::json;

const char* const prefFolder = "/Gloamery/";
const std::string prefFileName = "Lamentine_pref.json";

namespace
{
/** Far deeper than a file of integer preferences ever is; shallow enough for
    the recursive writing of the document on any thread's stack. */
constexpr int deepestNesting = 64;

/** The file's JSON document; throws when it cannot be read or parsed, or
    when it nests deeper than deepestNesting (writing such a document back
    would overflow the stack). */
json readDocument (const std::string& path)
{
    std::ifstream in (path, std::ios::in);
    if (! in)
        throw std::runtime_error ("cannot open preferences");
    return json::parse (in, [] (int depth, json::parse_event_t, json&) {
        if (depth > deepestNesting)
            throw std::out_of_range ("preferences nested too deeply");
        return true;
    });
}

void ensureFileExists (const std::string& path) { juce::File (juce::String::fromUTF8 (path.c_str())).create(); }
} // namespace

std::string getPreferencesPath()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getFullPathName().toStdString()
        + prefFolder + prefFileName;
}

bool readPreference (const std::string& key, int& value)
{
    const auto path = getPreferencesPath();
    ensureFileExists (path);

    try
    {
        const json document = readDocument (path);
        if (! document.is_object())
            return false;

        const auto member = document.find (key);
        if (member == document.end())
            return false;

        if (member->is_boolean())
            value = member->get<bool>() ? 1 : 0;
        else if (member->is_number_integer())
            value = (int) (uint32_t) member->get<int64_t>(); // the low 32 bits
        else if (member->is_number_float())
        {
            // Truncated toward zero; a number no int can hold counts as unreadable.
            const double number = std::trunc (member->get<double>());
            if (! (number >= (double) std::numeric_limits<int>::min()
                   && number <= (double) std::numeric_limits<int>::max()))
                return false;
            value = (int) number;
        }
        else
            return false;

        return true;
    }
    catch (...)
    {
        return false;
    }
}

void writePreference (const std::string& key, int value)
{
    const auto path = getPreferencesPath();
    ensureFileExists (path);

    json document;
    try
    {
        document = readDocument (path);
    }
    catch (...)
    {}

    // An unreadable file, or JSON that is not an object, holds no preferences:
    // it is replaced by an object with just this one.
    if (! document.is_object())
        document = json::object();
    document[key] = value;

    // Written beside the file and renamed over it: the old file stays whole
    // until the new one is complete.
    const juce::File file (juce::String::fromUTF8 (path.c_str()));
    juce::TemporaryFile temporary (file);
    {
        std::ofstream out (temporary.getFile().getFullPathName().toStdString(), std::ios::out | std::ios::trunc);
        out << document;
        out.close();
        if (! out)
            return;
    }
    temporary.overwriteTargetFileWithTemporary();
}
