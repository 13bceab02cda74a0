// A layout description read into a real, headless editor, the way a reload
// reaches it: the editor lays out its children from the new tables, takes its
// periodic update and paints a corner of itself.
//
// Invariant: the layout holds the whole given description or the whole
// built-in one.

#include "LayoutFuzzSupport.h"

#include "editor/PluginEditor.h"

#include <cstdint>

namespace
{
GLOAudioProcessor* processor = nullptr;
GLOAudioProcessorEditor* editor = nullptr;
fuzz::ReloadCounter* counter = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::startJuceRuntime();
    static TemporaryFolder home ("lamentine-fuzz-home");
    fuzz::useAsHome (home.path());

    processor = new GLOAudioProcessor();
    editor = dynamic_cast<GLOAudioProcessorEditor*> (processor->createEditor());
    editor->stopTimer();
    editor->layout.stopTimer();
    counter = new fuzz::ReloadCounter();
    editor->layout.reloaded.connect (counter, &fuzz::ReloadCounter::reloaded);
    fuzz::builtInTables();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    const std::string text (reinterpret_cast<const char*> (data), size);

    counter->count = 0;
    editor->layout.readLayout (text);
    fuzz::checkWholeLayout (editor->layout, text, counter->count);

    // What the window does next with the tables.
    editor->update ({ 100, 100 }, false);
    const auto corner = editor->getLocalBounds().getIntersection ({ 0, 0, 96, 96 });
    if (! corner.isEmpty())
        editor->createComponentSnapshot (corner);

    return 0;
}
