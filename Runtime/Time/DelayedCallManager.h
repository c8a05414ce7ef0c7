#pragma once

#include <cmath>
#include <cstdint>
#include <set>
#include <unordered_map>
#include <vector>

#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Objects/GameManager.h"

// Which frame-loop passes run a delayed call.
enum DelayedCallMode : int32_t
{
    kRunFixedFrameRate = 1,      // the fixed-step pass, scheduled against fixed time
    kRunDynamicFrameRate = 2,    // the passes after the update and after the late update
    kRunStartupFrame = 4,        // the frame-start pass
    kWaitForNextFrame = 8,       // not before the next frame number
    kAfterLoadingCompleted = 16, // the level-reset pass after a single-scene load
    kEndOfFrame = 32,            // the end-of-frame pass
    kRunOnClearAll = 64,         // still runs when every call is cleared, if its object exists
};

// The work of a call. Returning false keeps the user data with the callback (no clean-up runs).
using DelayedCallCallback = bool (*)(Object* object, void* userData);
using DelayedCallCleanup = void (*)(void* userData);
using DelayedCallMatch = bool (*)(void* userData, void* matchArgument);

// Calls to run on an engine object at a later time, once or repeatedly: manager 8 of the manager
// table. Every call that leaves the set without being rescheduled has its clean-up run exactly once,
// unless its callback kept the user data. Callbacks may schedule and cancel calls. Main thread only.
class DelayedCallManager final : public GlobalGameManager
{
public:
    explicit DelayedCallManager(MemLabelIdentifier label);
    ~DelayedCallManager() override;

    const TypeRecord* GetType() const override;
    void CleanupBeforeDestroy() override;

    // A NaN delay makes a call that is never due; it waits behind every other call until cancelled.
    void CallDelayed(DelayedCallCallback callback, int32_t instanceID, void* userData, DelayedCallCleanup cleanup,
                     int32_t mode, float delay, float repeatRate = 0.0f);
    // Removes every call of the object with the callback that the predicate (when given) accepts,
    // running each removed call's clean-up.
    void CancelCallDelayed(int32_t instanceID, DelayedCallCallback callback, DelayedCallMatch match,
                           void* matchArgument);
    void CancelCallDelayed2(int32_t instanceID, DelayedCallCallback callbackA, DelayedCallCallback callbackB);
    // Removes the matching calls without their clean-up: the caller takes over their user data. A
    // repeating callback detaches itself this way before running code that may cancel its calls.
    void DetachCallDelayed(int32_t instanceID, DelayedCallCallback callback, DelayedCallMatch match,
                           void* matchArgument);
    bool HasDelayedCall(int32_t instanceID, DelayedCallCallback callback, DelayedCallMatch match,
                        void* matchArgument) const;
    // One pass over the due calls whose mode shares a bit with the mask.
    void Update(int32_t modeMask);
    void ClearAll();

    size_t GetCallCount() const { return m_Calls.size(); }

    VANTO_DECLARE_TRANSFERS;

private:
    struct DelayedCall
    {
        double time;
        int32_t frame;
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallCallback callback;
        DelayedCallCleanup cleanup;
        int32_t instanceID;
        int32_t mode;
        int32_t stamp;
        uint64_t sequence;   // insertion order among calls of equal time
        mutable size_t slot; // position in its object's call list
    };
    // By time, then by insertion; NaN times are later than every number.
    struct TimeLess
    {
        bool operator()(const DelayedCall& a, const DelayedCall& b) const
        {
            const bool aNaN = std::isnan(a.time);
            const bool bNaN = std::isnan(b.time);
            if (aNaN != bNaN)
                return bNaN;
            if (!aNaN && a.time != b.time)
                return a.time < b.time;
            return a.sequence < b.sequence;
        }
    };
    using CallSet = std::set<DelayedCall, TimeLess, stl_allocator<DelayedCall, kMemManager>>;
    using CallList = std::vector<CallSet::iterator, stl_allocator<CallSet::iterator, kMemManager>>;
    // Every call of each object, so that cancelling costs the object's own calls and not the whole set.
    using CallsByObject = std::unordered_map<int32_t, CallList, std::hash<int32_t>, std::equal_to<int32_t>,
                                             stl_allocator<std::pair<const int32_t, CallList>, kMemManager>>;

    void Insert(DelayedCall call);
    // Erases the call, first moving the running pass past it.
    void Erase(CallSet::iterator call);
    template <class Matches> void CancelWhere(int32_t instanceID, const Matches& matches);

    CallSet m_Calls;
    CallsByObject m_CallsByObject;
    CallSet::iterator m_NextCall;
    uint64_t m_NextSequence = 0;
    int32_t m_PassStamp = 0;
};

// Null before the global managers are loaded.
DelayedCallManager* GetDelayedCallManagerPtr();
DelayedCallManager& GetDelayedCallManager();
