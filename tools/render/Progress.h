#pragma once

#include <chrono>
#include <string>

/** One line on stderr, redrawn in place, when stderr is a terminal and the
    work has run for more than a second; fitted to the terminal's width so
    that a narrow one is not flooded with wrapped lines. */
class ProgressLine
{
public:
    ProgressLine();

    /** Redraws at most ten times a second. `fraction` 0 .. 1; `text` follows the bar. */
    void update (double fraction, const std::string& text = {});

    /** Clears the line, so that other output starts at its left. */
    void clear();

    /** Draws the line complete and ends it. */
    void finish (const std::string& text = {});

private:
    void draw (double fraction, const std::string& text);

    bool enabled;
    bool drawn = false;
    std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
    std::chrono::steady_clock::time_point lastDrawn {};
};

/** "12 s left", "3 min left" from what is done of the work and how long that took. */
std::string timeLeftText (double fractionDone, double secondsSoFar);
