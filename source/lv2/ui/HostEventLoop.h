#pragma once

#include <memory>

/** JUCE's message loop, run by the host: while one exists, the thread that
    made it is JUCE's message thread and dispatch() (called from the host's
    idle callback) delivers JUCE's pending messages and X11 events. JUCE's
    own plug-in client helpers do the work; this keeps their X11 headers out
    of every other file.
*/
class HostEventLoop
{
public:
    HostEventLoop();
    ~HostEventLoop();

    void dispatch();

private:
    struct Loop;
    std::unique_ptr<Loop> loop;
};
