#pragma once

// One-shot lifecycle events the platform raises from its callbacks and the frame consumes once, in
// a fixed order, at a fixed point of the frame.
enum ApplicationEvent : int
{
    kApplicationDisplaysChanged = 0,
    kApplicationWillResignActive = 1,
    kApplicationDidBecomeActive = 2,
    kApplicationEventCount,
};

void RaiseApplicationEvent(ApplicationEvent event);
// True once per raise: clears the event.
bool ConsumeApplicationEvent(ApplicationEvent event);
