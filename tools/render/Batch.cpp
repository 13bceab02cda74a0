#include "Batch.h"

#include "Progress.h"
#include "StopSignals.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <mutex>
#include <optional>
#include <set>
#include <sys/stat.h>
#include <thread>

namespace
{
/** A file's identity on disk (device and inode): the same whatever path or
    link leads to it. */
struct FileIdentity
{
    dev_t device;
    ino_t inode;
    bool operator<(const FileIdentity& other) const
    {
        return device != other.device ? device < other.device : inode < other.inode;
    }
    bool operator== (const FileIdentity& other) const { return device == other.device && inode == other.inode; }
};

std::optional<FileIdentity> identityOf (const juce::File& file)
{
    struct stat status
    {};
    if (::stat (file.getFullPathName().toRawUTF8(), &status) != 0)
        return std::nullopt;
    return FileIdentity { status.st_dev, status.st_ino };
}

enum class Plan
{
    render,
    skip, // listed, not a failure
    fail, // listed, and the run exits non-zero
};

struct PlannedFile
{
    FileJob job;
    Plan plan = Plan::render;
    std::string reason;
    juce::int64 frames = 0; // frames to render at most, for the overall progress
    FileResult result;
};

/** Where an input goes: its path below the folder it was found in (or its
    bare name), under DIR, with the output format's extension. */
juce::File outputFor (const juce::File& outputDir, const juce::String& relativePath, AudioFileFormat format)
{
    return outputDir.getChildFile (relativePath).withFileExtension (formatName (format));
}

void addFile (std::vector<PlannedFile>& planned, const RenderOptions& options, const juce::File& input,
              const juce::String& shownName, const juce::String& relativePath, const juce::File& outputDir,
              AudioFileFormat format, bool fromFolder)
{
    PlannedFile file;
    file.job.input = input;
    file.job.inputName = shownName.toStdString();
    file.job.output = outputFor (outputDir, relativePath, format);
    file.job.outputName = file.job.output.getFullPathName().toStdString();
    file.job.format = format;

    // Read now, so that what cannot be read is listed before any work starts.
    std::string error;
    const auto opened = openAudioInput (input, file.job.inputName, error);
    if (opened.reader == nullptr)
    {
        // A file in a folder may be anything (notes, pictures); a file the
        // user named was meant to render.
        file.plan = fromFolder ? Plan::skip : Plan::fail;
        file.reason = error;
    }
    if (opened.reader != nullptr)
        file.frames = longestRender (options, opened.frames, opened.reader->sampleRate);
    planned.push_back (std::move (file));
}

/** Every file to consider, in a stable order: the inputs as given, each
    folder's files sorted by path. */
std::vector<PlannedFile> collectInputs (const RenderOptions& options, const juce::File& outputDir,
                                        AudioFileFormat format)
{
    std::vector<PlannedFile> planned;
    for (const auto& argument : options.inputs)
    {
        const auto input = fileFromArgument (argument);
        if (input.isDirectory())
        {
            auto found = input.findChildFiles (juce::File::findFiles | juce::File::ignoreHiddenFiles, true);
            std::sort (found.begin(), found.end(), [] (const juce::File& a, const juce::File& b) {
                return a.getFullPathName() < b.getFullPathName();
            });
            for (const auto& file : found)
            {
                // Outputs of an earlier run into a folder inside this one.
                if (outputDir.isAChildOf (input) && file.isAChildOf (outputDir))
                    continue;
                const auto relative = file.getRelativePathFrom (input);
                addFile (planned, options, file, juce::String (argument).trimCharactersAtEnd ("/") + "/" + relative,
                         relative, outputDir, format, true);
            }
        }
        else
            addFile (planned, options, input, argument, input.getFileName(), outputDir, format, false);
    }
    return planned;
}

/** The refusals that keep the file system as it was: an output that is an
    input (through any path or link), two inputs onto one output, and an
    existing output without --overwrite. */
void refuseClashes (std::vector<PlannedFile>& planned, bool overwrite)
{
    std::set<FileIdentity> inputs;
    for (const auto& file : planned)
        if (const auto id = identityOf (file.job.input))
            inputs.insert (*id);

    std::set<juce::String> outputs;
    for (auto& file : planned)
    {
        if (file.plan != Plan::render)
            continue;
        const auto existing = identityOf (file.job.output);
        if (existing && inputs.count (*existing) > 0)
        {
            file.plan = Plan::fail;
            file.reason = "refused: the output '" + file.job.outputName + "' is "
                + (identityOf (file.job.input) == existing ? "this input itself" : "another input")
                + "; choose another --output-dir";
        }
        else if (! outputs.insert (file.job.output.getFullPathName()).second)
        {
            file.plan = Plan::fail;
            file.reason = "refused: another input already renders to '" + file.job.outputName + "'";
        }
        else if (file.job.output.isDirectory())
        {
            file.plan = Plan::fail;
            file.reason = "refused: the output '" + file.job.outputName + "' is a folder";
        }
        else if (existing && ! overwrite)
        {
            file.plan = Plan::skip;
            file.reason = "kept the existing '" + file.job.outputName + "' (--overwrite replaces it)";
        }
    }
}

std::string secondsText (double seconds, int decimals)
{
    char text[32];
    std::snprintf (text, sizeof (text), "%.*f s", decimals, seconds);
    return text;
}

std::string resultLine (const PlannedFile& file)
{
    const auto& r = file.result;
    if (! r.ok)
        return "failed  " + file.job.inputName + ": " + r.error;
    std::string line = "done    " + file.job.inputName + "  " + secondsText ((double) r.report.frames / r.sampleRate, 2)
        + "  peak " + dbfsText (r.report.peak);
    if (r.report.clippedSamples > 0)
        line += "  " + std::to_string (r.report.clippedSamples) + " samples clipped";
    return line + "  (" + secondsText (r.seconds, 2) + ")";
}
} // namespace

bool isSameFile (const juce::File& a, const juce::File& b)
{
    const auto first = identityOf (a);
    return first && first == identityOf (b);
}

namespace
{
/** Progress and result lines on stderr from any thread, the progress line
    cleared before each result so that the two never interleave. */
class Console
{
public:
    void say (const std::string& line)
    {
        std::lock_guard<std::mutex> lock (printing);
        progress.clear();
        std::fprintf (stderr, "%s\n", line.c_str());
    }

    void showProgress (double fraction, const std::string& text)
    {
        std::lock_guard<std::mutex> lock (printing);
        progress.update (fraction, text);
    }

    void clearProgress()
    {
        std::lock_guard<std::mutex> lock (printing);
        progress.clear();
    }

private:
    std::mutex printing;
    ProgressLine progress;
};

/** The output folder, made where missing; nullopt (and why, on stderr) where it cannot be. */
std::optional<juce::File> outputFolder (const std::string& argument)
{
    const auto folder = fileFromArgument (argument);
    if (folder.existsAsFile() || (! folder.isDirectory() && ! folder.createDirectory()))
    {
        std::fprintf (stderr, "lamentine-render: cannot use '%s' as the output folder: %s\n", argument.c_str(),
                      folder.existsAsFile() ? "it is a file" : "it cannot be created");
        return std::nullopt;
    }
    return folder;
}

/** The files to render, in order, and their frames together; the others are reported. */
std::vector<size_t> queueRenders (const std::vector<PlannedFile>& planned, Console& console, juce::int64& totalFrames)
{
    std::vector<size_t> queue;
    totalFrames = 0;
    for (size_t i = 0; i < planned.size(); ++i)
    {
        const auto& file = planned[i];
        if (file.plan == Plan::render)
        {
            queue.push_back (i);
            totalFrames += file.frames;
        }
        else
            console.say ((file.plan == Plan::skip ? "skipped " : "failed  ") + file.job.inputName + ": " + file.reason);
    }
    return queue;
}

/** Renders the queued files on `jobs` threads (each file on its own
    processor, so files are independent whichever thread takes them),
    showing the progress until all are done or a stop is asked for. */
void renderQueue (const RenderSetup& setup, std::vector<PlannedFile>& planned, const std::vector<size_t>& queue,
                  juce::int64 totalFrames, int jobs, Console& console)
{
    std::atomic<size_t> next { 0 };
    std::atomic<size_t> finished { 0 };
    std::atomic<juce::int64> framesDone { 0 };
    // Two workers making folders that share a new parent would race: JUCE
    // fails a folder whose parent another thread has just made.
    std::mutex makingFolders;
    auto work = [&] {
        for (size_t n; (n = next++) < queue.size() && ! stopRequested();)
        {
            auto& file = planned[queue[n]];
            {
                std::lock_guard<std::mutex> lock (makingFolders);
                file.job.output.getParentDirectory().createDirectory();
            }
            file.result = renderFile (setup, file.job, &framesDone, false);
            ++finished;
            if (! stopRequested())
                console.say (resultLine (file));
        }
    };

    const auto started = std::chrono::steady_clock::now();
    std::vector<std::thread> workers;
    for (int j = 0; j < jobs; ++j)
        workers.emplace_back (work);

    while (finished < queue.size() && ! stopRequested())
    {
        std::this_thread::sleep_for (std::chrono::milliseconds (50));
        const double fraction = (double) framesDone / (double) std::max<juce::int64> (1, totalFrames);
        const double elapsed = std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count();
        console.showProgress (fraction,
                              std::to_string (finished.load()) + "/" + std::to_string (queue.size()) + " files, "
                                  + timeLeftText (fraction, elapsed));
    }
    for (auto& worker : workers)
        worker.join();
    console.clearProgress();
}

/** The exit code, after the last line: how a stop left the outputs, or what became of every file. */
int reportBatch (const std::vector<PlannedFile>& planned, double elapsedSeconds)
{
    if (const int signal = stopSignal())
    {
        const auto finished =
            (size_t) std::count_if (planned.begin(), planned.end(), [] (const PlannedFile& f) { return f.result.ok; });
        std::fprintf (stderr, "lamentine-render: stopped; %zu finished output%s kept, unfinished ones removed\n",
                      finished, finished == 1 ? "" : "s");
        return 128 + signal;
    }

    size_t rendered = 0, skipped = 0, failed = 0;
    for (const auto& file : planned)
    {
        if (file.plan == Plan::skip)
            ++skipped;
        else if (file.plan == Plan::fail || ! file.result.ok)
            ++failed;
        else
            ++rendered;
    }
    std::fprintf (stderr, "%zu files: %zu rendered, %zu skipped, %zu failed in %s\n", planned.size(), rendered, skipped,
                  failed, secondsText (elapsedSeconds, 1).c_str());
    return failed > 0 ? 1 : 0;
}
} // namespace

int runBatch (const RenderSetup& setup)
{
    const auto& options = setup.options;
    const auto format = options.format.empty() ? AudioFileFormat::wav : *formatFromName (options.format);
    const auto folder = outputFolder (options.outputDir);
    if (! folder)
        return 1;

    auto planned = collectInputs (options, *folder, format);
    refuseClashes (planned, options.overwrite);

    Console console;
    juce::int64 totalFrames = 0;
    const auto queue = queueRenders (planned, console, totalFrames);

    const auto cores = (int) std::max (1u, std::thread::hardware_concurrency());
    const int jobs = std::max (1, std::min (options.jobs > 0 ? options.jobs : cores, (int) queue.size()));
    const auto started = std::chrono::steady_clock::now();
    renderQueue (setup, planned, queue, totalFrames, jobs, console);
    return reportBatch (planned, std::chrono::duration<double> (std::chrono::steady_clock::now() - started).count());
}
