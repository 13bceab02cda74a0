// JUCE's plug-in client helpers need JUCE's X11 declarations, which only
// come with its GUI module when asked for before its first inclusion.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#include <juce_gui_basics/juce_gui_basics.h>

#include <juce_audio_plugin_client/utility/juce_LinuxMessageThread.h>

#include "lv2/ui/HostEventLoop.h"

struct HostEventLoop::Loop
{
    juce::SharedResourcePointer<juce::HostDrivenEventLoop> juceLoop;
};

HostEventLoop::HostEventLoop()
    : loop (std::make_unique<Loop>())
{}
HostEventLoop::~HostEventLoop() = default;

void HostEventLoop::dispatch() { loop->juceLoop->processPendingEvents(); }
