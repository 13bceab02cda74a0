#include "skin/signals/Signals.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace
{
using Log = std::string;

struct Listener : Signals::Trackable
{
    Listener (Log& l, char n)
        : log (l),
          name (n)
    {}
    void slot() { log += name; }
    void add (int value) { log += std::to_string (value); }

    Log& log;
    char name;
};
} // namespace

TEST (Signals, EmptySignalDoesNothing)
{
    Signals::Signal<void()> signal;
    signal.emit();
    EXPECT_EQ (signal.connectionCount(), 0u);
}

TEST (Signals, SlotsRunInConnectionOrderAndPassArguments)
{
    Log log;
    Listener a (log, 'A'), b (log, 'B'), c (log, 'C');
    Signals::Signal<void()> signal;
    signal.connect (&a, &Listener::slot);
    signal.connect (&b, &Listener::slot);
    signal.connect (&c, &Listener::slot);
    signal.emit();
    signal.emit();
    EXPECT_EQ (log, "ABCABC");

    Signals::Signal<void (int)> numbers;
    numbers.connect (&a, &Listener::add);
    numbers.emit (42);
    EXPECT_EQ (log, "ABCABC42");
}

TEST (Signals, DestroyedTrackableLeavesAnInertConnection)
{
    Log log;
    Listener a (log, 'A'), c (log, 'C');
    auto b = std::make_unique<Listener> (log, 'B');
    Signals::Signal<void()> signal;
    signal.connect (&a, &Listener::slot);
    signal.connect (b.get(), &Listener::slot);
    signal.connect (&c, &Listener::slot);

    b.reset();
    signal.emit();
    EXPECT_EQ (log, "AC");
    EXPECT_EQ (signal.connectionCount(), 3u);
}

TEST (Signals, SignalDestroyedBeforeItsTrackable)
{
    Log log;
    Listener a (log, 'A');
    {
        Signals::Signal<void()> signal;
        signal.connect (&a, &Listener::slot);
        signal.emit();
    }
    EXPECT_EQ (log, "A"); // and a's destructor finds only expired connections
}

TEST (Signals, SameSlotTwiceRunsTwice)
{
    Log log;
    Listener a (log, 'A');
    Signals::Signal<void()> signal;
    signal.connect (&a, &Listener::slot);
    signal.connect (&a, &Listener::slot);
    signal.emit();
    EXPECT_EQ (log, "AA");
}

namespace
{
/** A slot that, when called, ends connections or its own life in the middle
    of an emission. */
struct Saboteur : Signals::Trackable
{
    explicit Saboteur (Log& l)
        : log (l)
    {}
    void slot()
    {
        log += 'S';
        if (action)
            action();
    }
    Log& log;
    std::function<void()> action;
};
} // namespace

TEST (Signals, SlotsMayEndConnectionsDuringEmission)
{
    // Each case is run under AddressSanitizer in CI: a freed node read by the
    // walk would be reported there.
    {
        Log log;
        Signals::Signal<void()> signal;
        auto self = std::make_unique<Saboteur> (log);
        Listener after (log, 'B');
        signal.connect (self.get(), &Saboteur::slot);
        signal.connect (&after, &Listener::slot);
        self->action = [&] { self.reset(); }; // destroys its own Trackable
        signal.emit();
        EXPECT_EQ (log, "SB");
        signal.emit();
        EXPECT_EQ (log, "SBB");
    }
    {
        Log log;
        Signals::Signal<void()> signal;
        auto self = std::make_unique<Saboteur> (log);
        // The same object twice in a row: destroying it removes the node being
        // called and the one after it.
        signal.connect (self.get(), &Saboteur::slot);
        signal.connect (self.get(), &Saboteur::slot);
        Listener last (log, 'C');
        signal.connect (&last, &Listener::slot);
        self->action = [&] { self.reset(); };
        signal.emit();
        EXPECT_EQ (log, "SC");
    }
    {
        Log log;
        Signals::Signal<void()> signal;
        Saboteur first (log);
        auto victim = std::make_unique<Listener> (log, 'V');
        signal.connect (&first, &Saboteur::slot);
        signal.connect (victim.get(), &Listener::slot);
        first.action = [&] { victim.reset(); }; // ends the next slot
        signal.emit();
        EXPECT_EQ (log, "S");
    }
}
