#pragma once

/** Ctrl-C (SIGINT) and SIGTERM ask the renderer to stop: the render loops
    see it at their next block, drop their temporary files and return; the
    program then exits with 128 + the signal's number. A file-size limit
    (SIGXFSZ) becomes a write error like a full disk, not a killed process
    that leaves its temporary file behind. */
void installStopSignals();

/** The signal that asked to stop, or 0. */
int stopSignal() noexcept;

inline bool stopRequested() noexcept { return stopSignal() != 0; }
