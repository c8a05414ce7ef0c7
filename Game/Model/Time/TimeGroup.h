#pragma once

// A set of timed objects that the clock calls together: once per counted game day (a daily group) or
// every interval of scaled seconds (an interval group, whose interval may follow the game speed). An
// interval group's wait counts only the frames in which the clock runs: the ticks a game day holds do not
// depend on the frames spent paused, and the wait goes into a save with the clock's own.
// Groups are made by the clock from its prefabs; objects join and leave through
// GameClock::AddToTimeGroup / RemoveFromTimeGroup (see TimedObject.h).

#include <cstdint>
#include <type_traits>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "Game/Model/Time/TimedObject.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace Game
{
class GameClock;

// One slot of a group: the interface that is called, the managed object that keeps the member alive
// and names it, and the engine object (null for records) whose destruction drops the member.
struct TimeGroupMember
{
    TimedObject* timed = nullptr;
    scriptrt::ManagedObject* object = nullptr;
    VantoEngine::Object* engineObject = nullptr;

    template <class T> static TimeGroupMember Of(T* member)
    {
        static_assert(std::is_base_of_v<TimedObject, T> && std::is_base_of_v<scriptrt::ManagedObject, T>,
                      "a time group member is a managed object deriving from TimedObject");
        TimeGroupMember slot;
        slot.timed = member;
        slot.object = member;
        if constexpr (std::is_base_of_v<VantoEngine::Object, T>)
            slot.engineObject = member;
        return slot;
    }
};

class TimeGroup : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(TimeGroup)
public:
    // At most this many fixed steps an interval loop waits for a group that is busy ticking.
    static constexpr int32_t kMaxBusyWaits = 10;
    static constexpr float kMinFactor = 0.1f;
    static constexpr float kMaxFactor = 10.0f;

    // Scene data.
    int32_t id = 0;
    bool daily = true;
    bool startsOnFirstDay = true; // an interval group's loop starts at the first counted day
    float interval = 0.1f;        // scaled seconds between two ticks of an interval group
    bool enabled = true;          // a daily tick calls the members only when set
    bool followsGameSpeed = false;

    // Appends the member unless it is one already (by reference); a member added during a tick is
    // first called at the next tick. Outside a tick, vacant slots are dropped first.
    void Add(const TimeGroupMember& member);
    template <class T> void Add(T* member) { Add(TimeGroupMember::Of(member)); }
    // Empties the member's slot (dropped at the next tick); a non-member changes nothing.
    void Remove(scriptrt::ManagedObject* member);
    // The member's slot moved to the end, as if it had joined last; a non-member changes nothing.
    void MoveToEnd(scriptrt::ManagedObject* member);
    bool Contains(scriptrt::ManagedObject* member) const;
    // Occupied slots (live or not yet dropped).
    int32_t GetMemberCount() const;
    // The slots in join order, emptied ones included: the reverse of the order of the calls.
    const GameList<TimeGroupMember>& GetMembers() const { return m_Members; }

    // The factor clamped to 0.1 .. 10.
    void SetFactor(float factor);
    float GetFactor() const { return m_Factor; }
    float GetInterval() const { return interval * m_Factor; }
    bool IsLoopStarted() const { return m_LoopStarted; }

    // Calls every member once, last-joined first, each inside its own fault boundary; marks the clock
    // busy meanwhile. Needs the clock (the null-reference error before the clock's Awake).
    void Tick();
    // The clock's daily tick: Tick when the group is enabled and the game is not paused.
    void DailyTick();
    // Starts the interval loop once (a daily group or a started loop does nothing); under the day
    // driver it only marks the loop started.
    void StartIntervalLoop();
    // Stops the loop and forgets every member.
    void Stop();

    // The interval loop's wait under way (the time to its next tick), as a save keeps it.
    const FrameCountedWait& GetWait() const { return m_Wait; }
    // The loop as a new game has it: not started (a group that starts at the clock's Awake starts again
    // at once, with its first tick).
    void ResetIntervalLoop();
    // The loop as a save left it: started or not, and in the wait under way; a started loop carries on
    // (with no tick first) once the clock restarts it behind its day loop (ResumeIntervalLoop).
    void RestoreIntervalLoop(bool started, const FrameCountedWait& wait);
    // A started loop begun again in the wait under way: the clock's start runs it after the day loop, in
    // the order a played game has them whatever loop ran before.
    void ResumeIntervalLoop();

    // The clock the groups serve (set by the clock's Awake).
    static GameClock* GetClock();
    static void SetClock(GameClock* clock);
    // Member ticks begun so far, by every group: a member that finds one more than when it last looked
    // (within the day driver's run of its group's ticks) knows that no other member ticked meanwhile.
    static uint64_t GetMemberTicks() { return s_MemberTicks; }
    // The member whose tick is under way (the innermost); null outside every tick.
    static const TimedObject* GetTickingMember() { return s_TickingMember; }

private:
    scriptrt::Enumerator IntervalLoop(bool inWait);
    void LogMemberFault(const TimeGroupMember& member, scriptrt::ManagedObject* exception) const;

    static inline uint64_t s_MemberTicks = 0;
    static inline const TimedObject* s_TickingMember = nullptr;

    // An emptied slot, or one whose engine object is destroyed.
    static bool IsVacant(const TimeGroupMember& slot);

    GameList<TimeGroupMember> m_Members;
    int32_t m_TickDepth = 0; // ticks of this group under way
    bool m_LoopStarted = false;
    float m_Factor = 1.0f;
    FrameCountedWait m_Wait;
};
} // namespace Game
