// A file dropped onto the window, and then rewritten on disk while it is
// watched. The input is split in two: the dropped file's bytes, then the bytes
// the file is rewritten with.
//
// Invariants: a drop is taken exactly when the file reads as a JSON object
// whose "FileType" is "LAYOUT"; a refused drop changes nothing; after any read
// the layout holds the whole given description or the whole built-in one.

#include "LayoutFuzzSupport.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <cstdint>

namespace
{
std::shared_ptr<DroppedLayoutStore> storage;
Layout* layout = nullptr;
fuzz::ReloadCounter* counter = nullptr;
juce::File droppedFile;

/** What the drop handler should make of the file: read as JUCE reads files. */
bool isLayoutFile (const juce::File& file)
{
    const auto text = file.loadFileAsString().toStdString();
    if (text.empty() || text.front() != '{')
        return false;
    const auto document = nlohmann::json::parse (text, nullptr, false);
    if (document.is_discarded() || ! document.is_object())
        return false;
    const auto type = document.find ("FileType");
    return type != document.end() && type->is_string() && type->get<std::string>() == "LAYOUT";
}

void write (const std::string& bytes)
{
    FUZZ_CHECK (fuzz::writeFile (droppedFile, bytes.data(), bytes.size()), "cannot write the test file");
}

/** Gives the file a modification time that differs from the recorded one, as
    an editor saving it would. */
void touchAfter (int64_t recordedNanos)
{
    const int64_t next = recordedNanos + 1000;
    const struct timespec times[2] = { { 0, UTIME_OMIT },
                                       { (time_t) (next / 1000000000), (long) (next % 1000000000) } };
    FUZZ_CHECK (::utimensat (AT_FDCWD, droppedFile.getFullPathName().toRawUTF8(), times, 0) == 0,
                "cannot touch the test file");
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    static TemporaryFolder scratch ("lamentine-fuzz-drop");
    droppedFile = scratch.path().getChildFile ("dropped layout.json");

    storage = std::make_shared<DroppedLayoutStore>();
    layout = new Layout (storage);
    layout->stopTimer(); // the watcher is driven by hand below
    counter = new fuzz::ReloadCounter();
    layout->reloaded.connect (counter, &fuzz::ReloadCounter::reloaded);
    fuzz::builtInTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    FuzzedDataProvider input (data, size);
    const auto dropped = input.ConsumeRandomLengthString (size);
    const auto rewritten = input.ConsumeRemainingBytesAsString();

    // Every input starts from a layout that has taken nothing yet.
    storage->droppedLayout.reset();
    layout->readLayout (Layout::builtInText());

    write (dropped);
    const bool expected = isLayoutFile (droppedFile);
    const fuzz::LayoutTables before (*layout);

    counter->count = 0;
    const bool taken = layout->loadFromDroppedFiles ({ droppedFile.getFullPathName() });
    FUZZ_CHECK (taken == expected, taken ? "took a file that is not a layout" : "refused a layout file");

    if (! taken)
    {
        FUZZ_CHECK (counter->count == 0 && fuzz::LayoutTables (*layout) == before, "a refused drop changed the layout");
        FUZZ_CHECK (storage->droppedLayout == nullptr, "a refused drop was remembered");
        return 0;
    }

    FUZZ_CHECK (storage->droppedLayout != nullptr
                    && storage->droppedLayout->path == droppedFile.getFullPathName().toStdString(),
                "the taken file is not remembered");
    fuzz::checkWholeLayout (*layout, droppedFile.loadFileAsString().toStdString(), counter->count);

    // The watcher: an unchanged file is left alone...
    counter->count = 0;
    layout->timerCallback();
    FUZZ_CHECK (counter->count == 0, "re-read an unchanged file");

    // ...a changed one is read whatever it holds, without the drop's checks.
    write (rewritten);
    touchAfter (storage->droppedLayout->modifiedNanos);
    layout->timerCallback();
    fuzz::checkWholeLayout (*layout, droppedFile.loadFileAsString().toStdString(), counter->count);

    // ...and a vanished one is waited for.
    droppedFile.deleteFile();
    counter->count = 0;
    layout->timerCallback();
    FUZZ_CHECK (counter->count == 0, "read a file that is gone");
    return 0;
}
