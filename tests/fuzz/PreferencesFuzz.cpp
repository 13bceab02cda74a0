// The preferences file is shared by every instance and any program (or person)
// may have written it. The input gives a key, a value and then the file's
// bytes; the file is read and then written under a temporary home.
//
// Invariants: a read never changes the file and leaves the value alone when it
// finds nothing; it finds exactly the numbers and booleans an object holds
// under the key; a write keeps every other preference of an object, leaves a
// whole file with the new value and nothing else beside it.

#include "FuzzSupport.h"

#include "prefs/Preferences.h"

#include <fuzzer/FuzzedDataProvider.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <limits>
#include <optional>
#include <sstream>

using json = nlohmann::json;

namespace
{
juce::File prefsFile, prefsFolder;

std::string contents()
{
    std::ifstream in (prefsFile.getFullPathName().toStdString(), std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

void write (const std::string& bytes)
{
    FUZZ_CHECK (fuzz::writeFile (prefsFile, bytes.data(), bytes.size()), "cannot write the test file");
}

/** The keys the program uses, their near misses, and short printable ones. */
std::string pickKey (FuzzedDataProvider& input)
{
    static const char* const known[] = { "FIRSTLAUNCH", "firstlaunch", "FIRSTLAUNCH ", "", "a", "\xc3\xa9t\xc3\xa9" };
    const auto choice = input.ConsumeIntegralInRange<size_t> (0, std::size (known));
    if (choice < std::size (known))
        return known[choice];

    std::string key = input.ConsumeRandomLengthString (12);
    for (auto& c : key)
        c = (char) (' ' + (unsigned char) c % 95);
    return key;
}

/** The document as the preferences code takes it: a text nested more than
    64 levels deep holds nothing (writing it back would recurse that deep).
    Discarded when it holds nothing. */
json parseAsTheFileIs (const std::string& bytes)
{
    bool tooDeep = false;
    auto document = json::parse (
        bytes,
        [&tooDeep] (int depth, json::parse_event_t, json&) {
            tooDeep = tooDeep || depth > 64;
            return ! tooDeep;
        },
        false);
    return tooDeep ? json (json::value_t::discarded) : document;
}

/** What the file's document holds under `key`, as the reader should report it. */
std::optional<int> expectedValue (const json& document, const std::string& key)
{
    if (! document.is_object())
        return std::nullopt;
    const auto member = document.find (key);
    if (member == document.end())
        return std::nullopt;
    if (member->is_boolean())
        return member->get<bool>() ? 1 : 0;
    if (member->is_number_integer())
        return (int) (uint32_t) member->get<int64_t>();
    if (member->is_number_float())
    {
        const double v = std::trunc (member->get<double>());
        if (v >= (double) std::numeric_limits<int>::min() && v <= (double) std::numeric_limits<int>::max())
            return (int) v;
    }
    return std::nullopt;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    static TemporaryFolder home ("lamentine-fuzz-home");
    fuzz::useAsHome (home.path());

    prefsFile = juce::File (juce::String::fromUTF8 (getPreferencesPath().c_str()));
    prefsFolder = prefsFile.getParentDirectory();
    FUZZ_CHECK (prefsFile.isAChildOf (home.path()), "preferences outside the temporary home");
    prefsFolder.createDirectory();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);
    const auto key = pickKey (input);
    const int value = input.ConsumeIntegral<int>();
    const auto bytes = input.ConsumeRemainingBytesAsString();

    write (bytes);
    const auto before = parseAsTheFileIs (bytes);

    // Reading.
    constexpr int untouched = -123456789;
    int read = untouched;
    const bool found = readPreference (key, read);
    FUZZ_CHECK (contents() == bytes, "a read changed the file");

    const auto expected = before.is_discarded() ? std::nullopt : expectedValue (before, key);
    FUZZ_CHECK (found == expected.has_value(), found ? "found a preference that is not there" : "missed a preference");
    FUZZ_CHECK (read == (found ? *expected : untouched), "read " + std::to_string (read));

    // Writing.
    writePreference (key, value);
    const auto text = contents();
    const auto after = json::parse (text, nullptr, false);
    FUZZ_CHECK (! after.is_discarded() && after.is_object(), "the written file is not a JSON object: " + text);

    json wanted = ! before.is_discarded() && before.is_object() ? before : json::object();
    wanted[key] = value;
    FUZZ_CHECK (after == wanted, "the write lost or changed other preferences: " + text);

    int reread = untouched;
    FUZZ_CHECK (readPreference (key, reread) && reread == value, "the written value does not read back");

    // The file is replaced through a temporary file beside it; none may stay.
    FUZZ_CHECK (prefsFolder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*") == 1,
                "files left beside the preferences");
    return 0;
}
