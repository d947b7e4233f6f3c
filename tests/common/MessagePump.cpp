#include "common/MessagePump.h"

#include <juce_events/juce_events.h>

namespace juce
{
// The message loop's one step on Linux (the modal loop helpers are compiled out).
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
}

namespace oska::testing
{
bool pumpUntil (const std::function<bool()>& done, int milliseconds)
{
    // Past the end, what was already posted still runs (a bounded number of messages): a
    // busy machine that kept this thread waiting must not end a wait before its messages.
    constexpr int kMostAfterTheEnd = 1000;
    const auto end = juce::Time::getMillisecondCounterHiRes() + milliseconds;
    int afterTheEnd = 0;
    while (! done())
    {
        const bool dispatched = juce::dispatchNextMessageOnSystemQueue (true);
        if (juce::Time::getMillisecondCounterHiRes() >= end && (! dispatched || ++afterTheEnd > kMostAfterTheEnd))
            return done();
        if (! dispatched)
            juce::Thread::sleep (1);
    }
    return true;
}
}
