/*
 * Fires a legacy state's clip events for one time step by moving a cursor through the clip's event
 * list. The step becomes one walk, or two when a looping or ping-pong state crosses into another
 * cycle, and a walk hands events to the host until the next one lies beyond its limit. The cursor
 * belongs to the host and keeps its place between steps, so the list is searched only when a
 * search was requested. An event's method can change the playback or destroy the clip; the walk
 * then returns false, and the step ends without touching the clip again.
 */
#include "Runtime/Animation/AnimationEventCursor.h"

#include <cmath>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// The event the search lands on: moving forward the first at or after the time, backward the last at or
// before it; -1 for none.
int32_t SearchEvent(const AnimationEventList& events, bool forward, float time)
{
    const int32_t count = static_cast<int32_t>(events.size());
    if (forward)
    {
        // Of several events at one time this lands on the first, and the backward search on the
        // last, so the walk still meets all of them. With events at 1, 2, 2, 3 and time 2, forward
        // gives index 1 and backward index 2.
        for (int32_t i = 0; i < count; ++i)
            if (events[size_t(i)].time >= time)
                return i;
        return -1;
    }
    for (int32_t i = count; i-- > 0;)
        if (events[size_t(i)].time <= time)
            return i;
    return -1;
}

bool SameSign(float a, float b)
{
    // Zero counts as a sign of its own: 0 and 1 pass the first test but fail the second, so
    // stopping a playing state is seen as a change of direction.
    return (a >= 0.0f) == (b >= 0.0f) && (a != 0.0f) == (b != 0.0f);
}

double CycleIndex(double time, float clipStart, float length)
{
    // Floor, not truncation, keeps times before the clip start in negative cycles: with start 0
    // and length 2, time 5 is in cycle 2 and time -0.5 in cycle -1.
    return std::floor((time - double(clipStart)) / double(length));
}
} // namespace

bool WalkAnimationEvents(AnimationClip& clip, AnimationEventCursorHost& host, bool forward, float searchFrom,
                         float limit, bool flip, float baseTime, double baseOffset)
{
    AnimationEventList& events = clip.m_Events;
    // Taken before any delivery, because a destroyed clip can no longer be asked for its ID.
    const int32_t clipID = clip.GetInstanceID();
    // This reference is used again after DeliverEvent, so the host must keep its cursor alive
    // while methods run.
    AnimationEventCursor& cursor = host.GetEventCursor();
    if (cursor.SearchRequested())
    {
        const int32_t found = SearchEvent(events, forward, searchFrom);
        if (found >= 0)
        {
            cursor.nextEvent = found;
            cursor.flags = 0;
        }
        else
            cursor.flags = AnimationEventCursor::kNoneAhead;
    }
    while (cursor.nextEvent >= 0)
    {
        // Read again every time: a method may have changed the clip's events.
        if (size_t(cursor.nextEvent) >= events.size())
            return true;
        const float eventTime = events[size_t(cursor.nextEvent)].time;
        // An event exactly at the limit still fires in this walk.
        if (forward ? eventTime > limit : eventTime < limit)
            return true;
        const float speedBefore = host.GetEventSpeed();
        const float wrappedBefore = host.GetEventWrappedTime();
        host.DeliverEvent(events[size_t(cursor.nextEvent)]);
        // Assets go at once even while a method runs: without its clip the state has nothing left to walk.
        if (FindObjectInRegistry(clipID) == nullptr)
            return false;
        if (cursor.SearchRequested())
        {
            const float speed = host.GetEventSpeed();
            // The direction is the same, so the requested search stays pending and the next walk
            // starts with it.
            if (SameSign(speed, speedBefore))
                return false;
            if (host.GetEventWrappedTime() == wrappedBefore)
            {
                // Turns the event's clip time into unwrapped time. For a clip from 0 to 2 in its
                // second cycle (offset 2), an event at 0.5 gives 2 + 0.5 when looping; flipped,
                // with base time 2, an event at 1.5 gives 2 - (-0.5), also 2.5.
                const double along = double(eventTime) - double(baseTime);
                host.PlaceOnEvent(baseOffset + (flip ? -along : along), eventTime);
                if (speed == 0.0f)
                    cursor.flags = AnimationEventCursor::kFlags;
                else
                {
                    // One step against the old direction, so that the next event the new direction meets is
                    // the one before this one.
                    cursor.nextEvent += forward ? -1 : 1;
                    cursor.flags = 0;
                }
            }
            return false;
        }
        cursor.nextEvent += forward ? 1 : -1;
    }
    return true;
}

void FireAnimationEventsForStep(AnimationClip& clip, AnimationEventCursorHost& host, const AnimationEventStep& step)
{
    const AnimationEventList& events = clip.m_Events;
    AnimationEventCursor& cursor = host.GetEventCursor();
    const bool forward = host.GetEventSpeed() >= 0.0f;
    const float length = step.clipEnd - step.clipStart;
    // A range without length would divide by zero here, so both ends of the step are put in cycle
    // 0.
    const double oldCycle = length > 0.0f ? CycleIndex(step.previousTime, step.clipStart, length) : 0.0;
    const double newCycle = length > 0.0f ? CycleIndex(step.time, step.clipStart, length) : 0.0;
    const double oldCycleStart = double(step.clipStart) + oldCycle * double(length);
    const double newCycleStart = double(step.clipStart) + newCycle * double(length);
    const float from = step.previousWrappedTime;

    switch (step.wrapMode)
    {
    case 1:
    case 8:
        // The limit is the unwrapped time, so a step past the clip end still reaches the events on
        // the end.
        WalkAnimationEvents(clip, host, forward, from, float(step.time), false, step.clipStart, step.clipStart);
        return;
    case 2:
        if (forward && newCycle > oldCycle)
        {
            // The old cycle is finished before the new one starts at its first event. There are
            // two walks however many cycles were crossed: over a range of 0 to 1, a step from 0.8
            // to 3.2 walks 0.8 to 1, then 0 to 0.2.
            if (WalkAnimationEvents(clip, host, true, from, step.clipEnd, false, step.clipStart, oldCycleStart))
            {
                cursor.nextEvent = 0;
                cursor.flags = 0;
                WalkAnimationEvents(clip, host, true, step.clipStart, step.wrappedTime, false, step.clipStart,
                                    newCycleStart);
            }
        }
        else if (!forward && newCycle < oldCycle)
        {
            if (WalkAnimationEvents(clip, host, false, from, step.clipStart, false, step.clipStart, oldCycleStart))
            {
                // An empty list gives -1, which ends the walk before it reads an event.
                cursor.nextEvent = static_cast<int32_t>(events.size()) - 1;
                cursor.flags = 0;
                WalkAnimationEvents(clip, host, false, step.clipEnd, step.wrappedTime, false, step.clipStart,
                                    newCycleStart);
            }
        }
        else
            WalkAnimationEvents(clip, host, forward, from, step.wrappedTime, false, step.clipStart, oldCycleStart);
        return;
    case 4:
    {
        // Clip time runs forward in even cycles when playing forward, and against the speed in odd ones.
        const bool oldOdd = std::fmod(std::fabs(oldCycle), 2.0) == 1.0;
        // Without fabs, cycle -1 would leave a remainder of -1 and not be recognised as odd.
        const bool newOdd = std::fmod(std::fabs(newCycle), 2.0) == 1.0;
        const bool oldDirection = forward != oldOdd;
        const bool newDirection = forward != newOdd;
        // An odd cycle starts at the clip end, so that is the clip time matching its unwrapped
        // start.
        const float oldBase = oldOdd ? step.clipEnd : step.clipStart;
        const float newBase = newOdd ? step.clipEnd : step.clipStart;
        if (newCycle == oldCycle)
        {
            WalkAnimationEvents(clip, host, oldDirection, from, step.wrappedTime, oldOdd, oldBase, oldCycleStart);
            return;
        }
        const float turn = oldDirection ? step.clipEnd : step.clipStart;
        if (!WalkAnimationEvents(clip, host, oldDirection, from, turn, oldOdd, oldBase, oldCycleStart))
            return;
        // Events on the turning point fired on the way in; the way back starts past them, past every one of
        // them when several share that time.
        const int32_t count = static_cast<int32_t>(events.size());
        // With events at 0.5, 1 and 1 in a clip ending at 1, next goes from 2 down to 0, and the
        // way back begins with the event at 0.5.
        int32_t next = oldDirection ? count - 1 : 0;
        if (oldDirection)
            while (next >= 0 && events[size_t(next)].time == step.clipEnd)
                --next;
        else
            while (next < count && events[size_t(next)].time == step.clipStart)
                ++next;
        cursor.nextEvent = next;
        cursor.flags = 0;
        WalkAnimationEvents(clip, host, newDirection, turn, step.wrappedTime, newOdd, newBase,
                            double(step.clipStart) + newCycle * double(length));
        return;
    }
    default:
        WalkAnimationEvents(clip, host, forward, from, step.wrappedTime, false, step.clipStart, oldCycleStart);
        return;
    }
}
