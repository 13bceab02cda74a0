/*
 * Draws a progress line in place on stderr. `ProgressLine` decides once, at construction, whether
 * stderr is a terminal. `update` throttles the redraws, and `draw` fits the bar and text to the
 * width it asks for on each draw. `clear` and `finish` act only while a line is showing.
 * `timeLeftText` extrapolates the time left linearly from the time so far.
 */
#include "Progress.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sys/ioctl.h>
#include <unistd.h>

namespace
{
int terminalColumns()
{
    winsize size {};
    // When the width cannot be read, 80 columns is assumed.
    if (ioctl (STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0)
        return size.ws_col;
    return 80;
}
} // namespace

ProgressLine::ProgressLine()
    : enabled (isatty (STDERR_FILENO) != 0)
{}

void ProgressLine::update (double fraction, const std::string& text)
{
    if (! enabled)
        return;
    const auto now = std::chrono::steady_clock::now();
    // `start` is set at construction, so nothing is drawn during the first second.
    if (now - start < std::chrono::seconds (1) || now - lastDrawn < std::chrono::milliseconds (100))
        return;
    lastDrawn = now;
    draw (fraction, text);
}

void ProgressLine::clear()
{
    if (drawn)
    {
        // A carriage return goes to the start of the line, and ESC [K erases to its end.
        std::fputs ("\r\033[K", stderr);
        std::fflush (stderr);
        drawn = false;
    }
}

void ProgressLine::finish (const std::string& text)
{
    if (drawn)
    {
        draw (1.0, text);
        std::fputc ('\n', stderr);
        drawn = false;
    }
}

void ProgressLine::draw (double fraction, const std::string& text)
{
    fraction = std::clamp (fraction, 0.0, 1.0);
    // One column short of the width: a full line would wrap on some terminals.
    const int columns = terminalColumns() - 1;
    const std::string percent = std::to_string ((int) (100 * fraction)) + "%";
    std::string line = text.empty() ? percent : percent + " " + text;
    // Three columns go to "[", "] ". At 80 columns: 79 − 3 ("45%") − 3 = 73, capped at 40; under
    // 10 the bar is left out.
    const int barWidth = std::min (40, columns - (int) line.size() - 3);
    if (barWidth >= 10)
    {
        // 40 × 0.45 gives 18 '#' characters.
        const int filled = (int) (barWidth * fraction);
        line = "[" + std::string ((size_t) filled, '#') + std::string ((size_t) (barWidth - filled), ' ') + "] " + line;
    }
    if ((int) line.size() > columns)
        line.resize ((size_t) std::max (0, columns));
    std::fprintf (stderr, "\r%s\033[K", line.c_str());
    std::fflush (stderr);
    drawn = true;
}

std::string timeLeftText (double fractionDone, double secondsSoFar)
{
    if (fractionDone <= 0.0)
        return "";
    // An automatic tail may end a file early: the estimate only ever errs long.
    const double left = std::max (0.0, secondsSoFar * (1.0 - fractionDone) / fractionDone);
    if (left < 90)
        return std::to_string ((int) std::ceil (left)) + " s left";
    // From 90 s up, whole minutes rounded up: 150 s shows "3 min left".
    return std::to_string ((int) std::ceil (left / 60)) + " min left";
}
