#pragma once

#include <cstdint>

#include "Runtime/Animation/AnimationEvent.h"

class AnimationClip;

// Where a legacy state stands in its clip's events: the next event to fire and two flags. The search flag
// alone asks for the next event to be found again (after the state's time or direction was set); the
// none-ahead flag alone says there is no event left in the playing direction; both together say that an
// event's method stopped the state on that event.
struct AnimationEventCursor
{
    static constexpr uint32_t kSearch = 0x200;
    static constexpr uint32_t kNoneAhead = 0x400;
    static constexpr uint32_t kFlags = kSearch | kNoneAhead;

    int32_t nextEvent = -1;
    uint32_t flags = kSearch;

    void RequestSearch()
    {
        nextEvent = -1;
        flags = kSearch;
    }
    bool SearchRequested() const { return flags == kSearch; }
};

// What the walk needs of the state playing the clip. An event's method may change the state's time and
// speed through it; the state requests a new search when that happens.
class AnimationEventCursorHost
{
public:
    virtual ~AnimationEventCursorHost() = default;
    virtual AnimationEventCursor& GetEventCursor() = 0;
    virtual float GetEventSpeed() const = 0;
    virtual float GetEventWrappedTime() const = 0;
    // Puts the state exactly on an event it reversed at: its unwrapped and wrapped time.
    virtual void PlaceOnEvent(double time, float wrappedTime) = 0;
    // Delivers the event with the state as its sender.
    virtual void DeliverEvent(AnimationEvent& event) = 0;
};

// One walk of the cursor through the clip's events in one direction up to `limit` (clip time). `searchFrom` is
// the clip time a pending search starts at; `baseTime` and `baseOffset` are the clip time and the unwrapped
// time at which the current cycle starts, `flip` set when clip time runs against unwrapped time in it. True
// when the walk reached the limit, false when a method changed the playback or destroyed the clip.
bool WalkAnimationEvents(AnimationClip& clip, AnimationEventCursorHost& host, bool forward, float searchFrom,
                         float limit, bool flip, float baseTime, double baseOffset);

// One time step of a legacy state, from `previousTime` to `time` (unwrapped), in the state's wrap mode
// (0 default, 1 once, 2 loop, 4 ping-pong, 8 clamp forever) over the clip range [clipStart, clipEnd].
struct AnimationEventStep
{
    int32_t wrapMode = 0;
    double previousTime = 0.0;
    double time = 0.0;
    float previousWrappedTime = 0.0f;
    float wrappedTime = 0.0f;
    float clipStart = 0.0f;
    float clipEnd = 1.0f;
};
void FireAnimationEventsForStep(AnimationClip& clip, AnimationEventCursorHost& host, const AnimationEventStep& step);
