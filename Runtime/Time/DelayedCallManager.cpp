/*
 * Runs callbacks on engine objects at a later time, once or at a rate. CallDelayed turns a delay
 * into a due time, and Insert puts the call both in a time-ordered set and in its object's list of
 * iterators; Erase takes one call out of both. Update walks the due front of the set, while the
 * cancel, detach and query methods start from the object's list. m_NextCall lets callbacks and
 * clean-ups change the set during a pass.
 */
#include "Runtime/Time/DelayedCallManager.h"

#include <algorithm>

#include "Runtime/Core/Assert.h"
#include "Runtime/Objects/ClassImplementation.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/ObjectTransfer.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Time/TimeManager.h"

DelayedCallManager::DelayedCallManager(MemLabelIdentifier label) : GlobalGameManager(label)
{
    // Outside a pass m_NextCall is the end iterator, which no erased call equals, so Erase leaves
    // it alone.
    m_NextCall = m_Calls.end();
}

DelayedCallManager::~DelayedCallManager() = default;

const TypeRecord* DelayedCallManager::GetType() const
{
    return &TypeOf::DelayedCallManager;
}

void DelayedCallManager::CleanupBeforeDestroy()
{
    // Clears first because the defaulted destructor would drop the pending calls without running
    // their clean-ups.
    ClearAll();
    GlobalGameManager::CleanupBeforeDestroy();
}

void DelayedCallManager::CallDelayed(DelayedCallCallback callback, int32_t instanceID, void* userData,
                                     DelayedCallCleanup cleanup, int32_t mode, float delay, float repeatRate)
{
    const TimeManager* time = GetTimeManagerPtr();
    double baseTime = 0.0;
    int32_t frameCount = 0;
    if (time != nullptr)
    {
        const bool fixed = (mode & kRunFixedFrameRate) != 0;
        const bool dynamic = (mode & kRunDynamicFrameRate) != 0;
        // With both bits set the earlier clock counts: fixed time 1.98, frame time 2.00 and a
        // delay of 0.5 give a due time of 2.48.
        if (fixed && dynamic)
            baseTime = std::min(time->GetFixedTime(), time->GetFrameTime());
        else if (fixed)
            baseTime = time->GetFixedTime();
        else if (dynamic)
            baseTime = time->GetFrameTime();
        else
            baseTime = time->GetCurTime();
        frameCount = time->GetFrameCount();
    }

    DelayedCall call;
    call.time = static_cast<double>(delay) + baseTime;
    // In frame 7 a waiting call stores 8, and Update passes over it until the count gets there; -1
    // lies below the counts from 0 up, so it imposes no wait.
    call.frame = (mode & kWaitForNextFrame) != 0 ? frameCount + 1 : -1;
    call.repeatRate = repeatRate;
    call.repeat = repeatRate != 0.0f;
    call.userData = userData;
    call.callback = callback;
    call.cleanup = cleanup;
    call.instanceID = instanceID;
    call.mode = mode;
    // Marks the call with the latest pass. Scheduled from inside a pass, it equals that pass's
    // stamp and is skipped there; the next Update raises the stamp and lets it run.
    call.stamp = m_PassStamp;
    Insert(call);
}

void DelayedCallManager::Insert(DelayedCall call)
{
    // The sequence is part of the sort key, so it must be set before the insert; being unique, it
    // keeps calls of equal time from being refused as duplicates.
    call.sequence = m_NextSequence++;
    CallList& ofObject = m_CallsByObject[call.instanceID];
    call.slot = ofObject.size();
    ofObject.push_back(m_Calls.insert(call).first);
}

void DelayedCallManager::Erase(CallSet::iterator call)
{
    if (call == m_NextCall)
        ++m_NextCall;
    const CallsByObject::iterator found = m_CallsByObject.find(call->instanceID);
    VANTO_ASSERT(found != m_CallsByObject.end());
    CallList& ofObject = found->second;
    const CallSet::iterator last = ofObject.back();
    // Fills the gap with the list's last entry, so removal needs no shifting: erasing A from A, B,
    // C leaves C, B, with C's slot now 0. The list therefore does not keep schedule order.
    ofObject[call->slot] = last;
    last->slot = call->slot;
    ofObject.pop_back();
    if (ofObject.empty())
        m_CallsByObject.erase(found);
    m_Calls.erase(call);
}

void DelayedCallManager::Update(int32_t modeMask)
{
    const TimeManager* time = GetTimeManagerPtr();
    const double now = time != nullptr ? time->GetCurTime() : 0.0;
    const int32_t frameCount = time != nullptr ? time->GetFrameCount() : 0;
    ++m_PassStamp;

    CallSet::iterator it = m_Calls.begin();
    // A NaN time fails the comparison, so never-due calls end the pass like later ones.
    while (it != m_Calls.end() && it->time <= now)
    {
        m_NextCall = std::next(it);
        // A copy, since the callback below runs after the set's own element is erased.
        const DelayedCall call = *it;
        if ((call.mode & modeMask) == 0 || call.stamp == m_PassStamp || call.frame > frameCount)
        {
            it = m_NextCall;
            continue;
        }

        Object* object = FindObjectInRegistry(call.instanceID);
        if (object == nullptr)
        {
            Erase(it);
            if (call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
        else if (call.repeat)
        {
            // The next due time builds on the old one, not on now, so lateness does not add up:
            // due at 0.1 and run at 0.12, a rate of 0.1 gives 0.2. The new call is in the set
            // before the callback runs, so the callback can cancel it; the return value is ignored
            // and the clean-up stays owed.
            DelayedCall next = call;
            next.time += call.repeatRate;
            if ((call.mode & kWaitForNextFrame) != 0)
                next.frame = frameCount + 1;
            Insert(next);
            Erase(it);
            call.callback(object, call.userData);
        }
        else
        {
            // Out of the set before the callback, so a cancel made inside it cannot clean up this
            // call a second time.
            Erase(it);
            if (call.callback(object, call.userData) && call.cleanup != nullptr)
                call.cleanup(call.userData);
        }
        it = m_NextCall;
    }
    m_NextCall = m_Calls.end();
}

template <class Matches> void DelayedCallManager::CancelWhere(int32_t instanceID, const Matches& matches)
{
    const CallsByObject::const_iterator found = m_CallsByObject.find(instanceID);
    if (found == m_CallsByObject.end())
        return;
    // Copies, not iterators: a clean-up may erase other matched calls, and their iterators would
    // then dangle.
    std::vector<DelayedCall, stl_allocator<DelayedCall, kMemManager>> matched;
    for (const CallSet::iterator& call : found->second)
    {
        if (matches(*call))
            matched.push_back(*call);
    }
    // The calls leave in the set's order. A clean-up may cancel or clear any call, so each one is
    // looked up again before it is erased; its sequence makes it unique in the set.
    std::sort(matched.begin(), matched.end(), TimeLess());
    for (const DelayedCall& call : matched)
    {
        const CallSet::iterator it = m_Calls.find(call);
        if (it == m_Calls.end())
            continue;
        Erase(it);
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

void DelayedCallManager::CancelCallDelayed(int32_t instanceID, DelayedCallCallback callback, DelayedCallMatch match,
                                           void* matchArgument)
{
    CancelWhere(instanceID, [&](const DelayedCall& call)
                { return call.callback == callback && (match == nullptr || match(call.userData, matchArgument)); });
}

void DelayedCallManager::CancelCallDelayed2(int32_t instanceID, DelayedCallCallback callbackA,
                                            DelayedCallCallback callbackB)
{
    CancelWhere(instanceID,
                [&](const DelayedCall& call) { return call.callback == callbackA || call.callback == callbackB; });
}

void DelayedCallManager::DetachCallDelayed(int32_t instanceID, DelayedCallCallback callback, DelayedCallMatch match,
                                           void* matchArgument)
{
    const CallsByObject::iterator found = m_CallsByObject.find(instanceID);
    if (found == m_CallsByObject.end())
        return;
    // Collected first because Erase reorders the list and drops it from the map when it empties.
    // Iterators are enough here, as no callback or clean-up runs between the erasures.
    CallList detached;
    for (const CallSet::iterator& call : found->second)
    {
        if (call->callback == callback && (match == nullptr || match(call->userData, matchArgument)))
            detached.push_back(call);
    }
    for (const CallSet::iterator& call : detached)
        Erase(call);
}

bool DelayedCallManager::HasDelayedCall(int32_t instanceID, DelayedCallCallback callback, DelayedCallMatch match,
                                        void* matchArgument) const
{
    const CallsByObject::const_iterator found = m_CallsByObject.find(instanceID);
    return found != m_CallsByObject.end() &&
           std::any_of(found->second.begin(), found->second.end(),
                       [&](const CallSet::iterator& call) {
                           return call->callback == callback &&
                                  (match == nullptr || match(call->userData, matchArgument));
                       });
}

void DelayedCallManager::ClearAll()
{
    // Calls scheduled by the clear-all callbacks stay in the set with their clean-up still owed.
    CallSet calls(std::move(m_Calls));
    // The index and m_NextCall refer to elements now in the local set, so all three are reset
    // before a callback can schedule anything; a pass that is running ends on the new end
    // iterator.
    m_Calls.clear();
    m_CallsByObject.clear();
    m_NextCall = m_Calls.end();
    for (const DelayedCall& call : calls)
    {
        if ((call.mode & kRunOnClearAll) != 0)
        {
            if (Object* object = FindObjectInRegistry(call.instanceID))
                call.callback(object, call.userData);
        }
        if (call.cleanup != nullptr)
            call.cleanup(call.userData);
    }
}

template <class TransferFunction> void DelayedCallManager::Transfer(TransferFunction& transfer)
{
    GlobalGameManager::Transfer(transfer);
}

VANTO_IMPLEMENT_TRANSFERS(DelayedCallManager);

DelayedCallManager* GetDelayedCallManagerPtr()
{
    return static_cast<DelayedCallManager*>(GetManagerByIndex(ManagerContext::kDelayedCallManager));
}

DelayedCallManager& GetDelayedCallManager()
{
    DelayedCallManager* manager = GetDelayedCallManagerPtr();
    VANTO_ASSERT(manager != nullptr);
    return *manager;
}

VANTO_REGISTER_CLASS(DelayedCallManager, DelayedCallManager);
