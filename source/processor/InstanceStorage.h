#pragma once

#include "skin/DroppedLayoutStore.h"

#include <atomic>

/** Per-instance state shared by the processor and its editor's layout. It belongs
    to the processor, so a dropped layout and a pending request survive closing
    and reopening the window. */
class InstanceStorage : public DroppedLayoutStore
{
public:
    /** Set by the editor's menu on the message thread; the next audio block
        clears it and serves it. Atomic because the two sides run on different
        threads without a lock. */
    std::atomic<bool> resetToDefaultsRequested { false };
    std::atomic<bool> randomizeRequested { false };

    /** A factory preset asked for off the message thread (some hosts change
        programs from their audio thread): its index, or noProgramRequested.
        The next audio block serves it as it serves the menu's requests. */
    static constexpr int noProgramRequested = -1;
    std::atomic<int> programRequested { noProgramRequested };
};
