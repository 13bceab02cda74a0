// Opening and closing the plug-in window at 100 % and at 200 %: the time from
// creating the editor to its first complete paint, the resident memory the
// first and a second open editor add, and the time to close them.
//
//     xvfb-run -a -s "-screen 0 1600x1700x24" lamentine-editor-bench [--runs=N]
//
// With an X display the editor is put in a real window and timed until JUCE
// has painted it there; without one, until a full software rendering of it
// (createComponentSnapshot); memory is read after the windows have sat idle
// for a few seconds. Each run is a fresh process (a first open is cold
// only once per process: fonts, the image cache), with its own temporary home
// holding "UISCALE"; the figures are the medians over the runs.

#include "editor/PluginEditor.h"
#include "prefs/Preferences.h"

#include "MemoryUse.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace
{
using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

/** CPU time of the whole process, in milliseconds: what the open costs
    without the waits for other programs on a shared machine. */
double processCpuMilliseconds()
{
    timespec t {};
    clock_gettime (CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1000.0 + (double) t.tv_nsec / 1.0e6;
}

/** On a bare X server (no window manager) the atoms JUCE only looks up do
    not exist yet, and JUCE outside an application then sets a property with
    atom 0, which Xlib's default error handler answers by ending the process.
    Making them first, and ignoring errors, lets a window open. The
    connection stays open so the server keeps the atoms. */
void prepareBareXServer()
{
    static Display* display = XOpenDisplay (nullptr);
    if (display == nullptr)
        return;
    // Every atom JUCE looks up without creating it, except _NET_WORKAREA,
    // which would change how it finds the screens.
    for (const char* name :
         { "KWM_WIN_DECORATION", "WM_CHANGE_STATE", "WM_DELETE_WINDOW", "WM_PROTOCOLS", "WM_STATE", "WM_TAKE_FOCUS",
           "_KDE_NET_WM_WINDOW_TYPE_OVERRIDE", "_MOTIF_WM_HINTS", "_NET_FRAME_EXTENTS", "_NET_WM_ALLOWED_ACTIONS",
           "_NET_WM_PING", "_NET_WM_STATE", "_NET_WM_STATE_FULLSCREEN", "_NET_WM_STATE_HIDDEN", "_NET_WM_WINDOW_TYPE",
           "_NET_WM_WINDOW_TYPE_COMBO", "_NET_WM_WINDOW_TYPE_NORMAL", "_WIN_HINTS" })
        XInternAtom (display, name, False);
    XSync (display, False);
    XSetErrorHandler ([] (Display*, XErrorEvent*) { return 0; });
}

double mebibytes (std::size_t bytes) { return (double) bytes / (1024.0 * 1024.0); }

/** A window that holds one editor and notes when it was first painted whole. */
struct Holder : juce::Component
{
    explicit Holder (juce::AudioProcessorEditor& e)
        : editor (e)
    {
        addAndMakeVisible (editor);
        setSize (editor.getWidth(), editor.getHeight());
    }
    // Called after every child has painted.
    void paintOverChildren (juce::Graphics&) override { painted = true; }
    juce::AudioProcessorEditor& editor;
    bool painted = false;
};

struct OpenEditor
{
    std::unique_ptr<GLOAudioProcessor> processor = std::make_unique<GLOAudioProcessor>();
    std::unique_ptr<juce::AudioProcessorEditor> editor;
    std::unique_ptr<Holder> holder;
};

bool haveDisplay() { return std::getenv ("DISPLAY") != nullptr && *std::getenv ("DISPLAY") != 0; }

/** Creates the editor and waits for its first paint; returns the milliseconds taken. */
double open (OpenEditor& window)
{
    const auto start = Clock::now();
    window.editor.reset (window.processor->createEditorIfNeeded());
    if (! haveDisplay())
    {
        const auto image = window.editor->createComponentSnapshot (window.editor->getLocalBounds());
        return image.isValid() ? millisecondsSince (start) : -1.0;
    }

    window.holder = std::make_unique<Holder> (*window.editor);
    window.holder->addToDesktop (0);
    window.holder->setVisible (true);
    while (! window.holder->painted && millisecondsSince (start) < 10000.0)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (1);
    return window.holder->painted ? millisecondsSince (start) : -1.0;
}

/** Lets the windows sit idle for `ms`: JUCE frees a window's paint buffer
    after some seconds without a repaint, so memory is read once an open
    window has settled, as it would be while a person works in the host. */
void settle (int ms)
{
    if (haveDisplay())
        juce::MessageManager::getInstance()->runDispatchLoopUntil (ms);
}

double close (OpenEditor& window)
{
    const auto start = Clock::now();
    window.holder.reset();
    window.processor->editorBeingDeleted (window.editor.get());
    window.editor.reset();
    return millisecondsSince (start);
}

struct Figures
{
    double firstOpenMs, firstOpenCpuMs, secondOpenMs, closeMs, firstMiB, secondMiB;
};

constexpr int settleMs = 4000;

/** One run, in a child process: its figures go back through `pipe`. */
void runOnce (int percent, int pipe)
{
    const auto home = juce::File::createTempFile ("lamentine-bench-home");
    home.createDirectory();
    ::setenv ("HOME", home.getFullPathName().toRawUTF8(), 1);

    if (haveDisplay())
        prepareBareXServer();

    Figures figures {};
    {
        juce::ScopedJuceInitialiser_GUI juce;
        writePreference ("UISCALE", percent);

        OpenEditor first, second;
        const auto before = memory_use::residentBytes();
        const auto cpuBefore = processCpuMilliseconds();
        figures.firstOpenMs = open (first);
        figures.firstOpenCpuMs = processCpuMilliseconds() - cpuBefore;
        settle (settleMs);
        const auto afterFirst = memory_use::residentBytes();
        figures.secondOpenMs = open (second);
        settle (settleMs);
        const auto afterSecond = memory_use::residentBytes();
        figures.firstMiB = mebibytes (afterFirst - before);
        figures.secondMiB = mebibytes (afterSecond - afterFirst);
        figures.closeMs = close (second) + close (first);
    }
    home.deleteRecursively();
    [[maybe_unused]] const auto written = ::write (pipe, &figures, sizeof figures);
}

Figures runInChild (int percent)
{
    std::fflush (stdout);
    int fds[2];
    if (::pipe (fds) != 0)
        std::exit (2);
    const pid_t child = ::fork();
    if (child == 0)
    {
        ::close (fds[0]);
        runOnce (percent, fds[1]);
        std::_Exit (0);
    }
    ::close (fds[1]);
    Figures figures {};
    const bool complete = ::read (fds[0], &figures, sizeof figures) == (ssize_t) sizeof figures;
    ::close (fds[0]);
    int status = 0;
    ::waitpid (child, &status, 0);
    if (! complete || figures.firstOpenMs < 0.0)
    {
        std::fprintf (stderr, "a run at %d %% failed\n", percent);
        std::exit (1);
    }
    return figures;
}

double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values[values.size() / 2];
}
} // namespace

int main (int argc, char** argv)
{
    int runs = 5;
    for (int i = 1; i < argc; ++i)
        if (std::strncmp (argv[i], "--runs=", 7) == 0)
            runs = std::max (1, std::atoi (argv[i] + 7));

    std::printf ("editor open and close, %s, median of %d fresh processes\n",
                 haveDisplay() ? "in a window on the X display" : "headless (full software rendering)", runs);
    std::printf ("%6s %16s %16s %17s %11s %12s %13s\n", "size", "first open (ms)", "its CPU (ms)", "second open (ms)",
                 "close (ms)", "first (MiB)", "second (MiB)");
    for (const int percent : { 100, 200 })
    {
        std::vector<double> first, firstCpu, second, closing, firstMiB, secondMiB;
        for (int run = 0; run < runs; ++run)
        {
            const auto f = runInChild (percent);
            first.push_back (f.firstOpenMs);
            firstCpu.push_back (f.firstOpenCpuMs);
            second.push_back (f.secondOpenMs);
            closing.push_back (f.closeMs);
            firstMiB.push_back (f.firstMiB);
            secondMiB.push_back (f.secondMiB);
        }
        std::printf ("%5d%% %16.1f %16.1f %17.1f %11.1f %12.1f %13.1f\n", percent, median (first), median (firstCpu),
                     median (second), median (closing), median (firstMiB), median (secondMiB));
    }
    std::printf ("targets: first open at 200 %% under 150 ms; a second editor adds under 5 MB\n");
    return 0;
}
