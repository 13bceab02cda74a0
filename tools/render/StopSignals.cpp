/*
 * Records the last SIGINT or SIGTERM in a lock-free atomic that render loops poll via stopSignal;
 * SIGXFSZ is ignored so oversized writes fail instead.
 */
#include "StopSignals.h"

#include <atomic>
#include <csignal>

namespace
{
std::atomic<int> requested { 0 };
static_assert (std::atomic<int>::is_always_lock_free, "read in a signal handler");

extern "C" void onStopSignal (int signalNumber) { requested.store (signalNumber); }
} // namespace

void installStopSignals()
{
    struct sigaction action
    {};
    action.sa_handler = onStopSignal;
    sigemptyset (&action.sa_mask);
    // Interrupted system calls resume rather than failing with EINTR.
    action.sa_flags = SA_RESTART;
    sigaction (SIGINT, &action, nullptr);
    sigaction (SIGTERM, &action, nullptr);
    std::signal (SIGXFSZ, SIG_IGN);
}

int stopSignal() noexcept { return requested.load(); }
