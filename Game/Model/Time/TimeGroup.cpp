#include "Game/Model/Time/TimeGroup.h"

#include <algorithm>
#include <string>

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "Game/Model/Time/GameClock.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
GameClock* s_TimeGroupClock = nullptr;

// Clears the clock's busy mark however the walk ends.
struct TimeGroupBusyScope
{
    explicit TimeGroupBusyScope(GameClock& clock) : m_Clock(clock) { m_Clock.SetBusy(1); }
    ~TimeGroupBusyScope() { m_Clock.SetBusy(0); }
    TimeGroupBusyScope(const TimeGroupBusyScope&) = delete;
    TimeGroupBusyScope& operator=(const TimeGroupBusyScope&) = delete;

private:
    GameClock& m_Clock;
};
} // namespace

GameClock* TimeGroup::GetClock()
{
    return s_TimeGroupClock;
}

void TimeGroup::SetClock(GameClock* clock)
{
    s_TimeGroupClock = clock;
}

void TimeGroup::Add(const TimeGroupMember& member)
{
    GAME_ASSERT(member.timed != nullptr && member.object != nullptr);
    if (Contains(member.object))
        return;
    // Vacant slots go when a member joins, not only at a tick: a group that does not tick (a paused
    // clock behind the title, load after load) would otherwise keep every destroyed member, with all it
    // holds, for as long as the clock lives. A running tick drops them itself.
    if (m_TickDepth == 0)
        std::erase_if(m_Members, &TimeGroup::IsVacant);
    m_Members.push_back(member);
}

bool TimeGroup::IsVacant(const TimeGroupMember& slot)
{
    return slot.object == nullptr || (slot.engineObject != nullptr && slot.engineObject->GetNativePtr() == nullptr);
}

void TimeGroup::Remove(scriptrt::ManagedObject* member)
{
    for (TimeGroupMember& slot : m_Members)
    {
        if (slot.object == member && member != nullptr)
        {
            slot = TimeGroupMember{};
            return;
        }
    }
}

void TimeGroup::MoveToEnd(scriptrt::ManagedObject* member)
{
    for (TimeGroupMember& slot : m_Members)
    {
        if (slot.object == member && member != nullptr)
        {
            const TimeGroupMember moved = slot;
            slot = TimeGroupMember{};
            m_Members.push_back(moved);
            return;
        }
    }
}

bool TimeGroup::Contains(scriptrt::ManagedObject* member) const
{
    return member != nullptr && std::any_of(m_Members.begin(), m_Members.end(),
                                            [member](const TimeGroupMember& slot) { return slot.object == member; });
}

int32_t TimeGroup::GetMemberCount() const
{
    return static_cast<int32_t>(std::count_if(m_Members.begin(), m_Members.end(),
                                              [](const TimeGroupMember& slot) { return slot.object != nullptr; }));
}

void TimeGroup::SetFactor(float factor)
{
    // NaN would pass a clamp unchanged; it stands for no scaling.
    m_Factor = factor != factor ? 1.0f : std::clamp(factor, kMinFactor, kMaxFactor);
}

void TimeGroup::Tick()
{
    GameClock& clock = Checked::Ref(s_TimeGroupClock, "the time groups' clock");
    const TimeGroupBusyScope busy(clock);
    struct TickDepthScope
    {
        int32_t& depth;
        explicit TickDepthScope(int32_t& value) : depth(value) { ++depth; }
        ~TickDepthScope() { --depth; }
    } depth{m_TickDepth};
    // Backwards, so that dropping an empty slot moves only slots already called, and members that
    // join meanwhile (appended) wait for the next tick. A member may also empty the list (Stop).
    for (size_t i = m_Members.size(); i-- > 0;)
    {
        if (i >= m_Members.size())
            continue;
        const TimeGroupMember member = m_Members[i];
        if (IsVacant(member))
        {
            m_Members.erase(m_Members.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        ++s_MemberTicks;
        struct TickingScope
        {
            const TimedObject* outer = s_TickingMember;
            explicit TickingScope(const TimedObject* ticking) { s_TickingMember = ticking; }
            ~TickingScope() { s_TickingMember = outer; }
        } ticking{member.timed};
        try
        {
            member.timed->Tick();
        }
        catch (const scriptrt::ManagedException& failure)
        {
            LogMemberFault(member, failure.Object());
        }
    }
}

void TimeGroup::LogMemberFault(const TimeGroupMember& member, scriptrt::ManagedObject* exception) const
{
    std::string name = member.object->GetClass()->nameSpace + "." + member.object->GetClass()->name;
    if (member.engineObject != nullptr)
        name += " \"" + scriptrt::StringToUTF8(member.engineObject->get_name()) + "\"";
    auto* error = static_cast<scriptrt::Exception*>(exception);
    const std::string text = "TimeGroup " + std::to_string(id) + ": member " + name + " failed on day " +
                             std::to_string(s_TimeGroupClock != nullptr ? s_TimeGroupClock->GetDay() : 0) + ": " +
                             error->GetClass()->name + ": " + scriptrt::StringToUTF8(error->GetMessage());
    VantoEngine::Debug::LogError(scriptrt::StringNew(text.c_str()));
}

void TimeGroup::DailyTick()
{
    const GameClock& clock = Checked::Ref(s_TimeGroupClock, "the time groups' clock");
    if (enabled && clock.GetSpeedIndex() != 0)
        Tick();
}

void TimeGroup::StartIntervalLoop()
{
    if (s_TimeGroupClock == nullptr || daily || m_LoopStarted)
        return;
    m_LoopStarted = true;
    // Under the day driver the loop is only marked started: the driver ticks the group.
    if (!s_TimeGroupClock->IsDriven())
        StartCoroutine(IntervalLoop(false));
}

void TimeGroup::ResetIntervalLoop()
{
    StopAllCoroutines();
    m_LoopStarted = false;
    m_Wait = FrameCountedWait();
    if (!daily && !startsOnFirstDay)
        StartIntervalLoop();
}

void TimeGroup::RestoreIntervalLoop(bool started, const FrameCountedWait& wait)
{
    StopAllCoroutines();
    m_LoopStarted = started && !daily;
    m_Wait = m_LoopStarted ? wait : FrameCountedWait();
}

void TimeGroup::ResumeIntervalLoop()
{
    if (daily || !m_LoopStarted)
        return;
    StopAllCoroutines();
    if (s_TimeGroupClock != nullptr && !s_TimeGroupClock->IsDriven())
        StartCoroutine(IntervalLoop(true));
}

scriptrt::Enumerator TimeGroup::IntervalLoop(bool inWait)
{
    // A loop that was running when the day driver took the clock over ends: the driver ticks the group.
    while (s_TimeGroupClock != nullptr && !s_TimeGroupClock->IsDriven())
    {
        if (!inWait)
        {
            for (int32_t waits = 0; waits < kMaxBusyWaits && s_TimeGroupClock != nullptr && s_TimeGroupClock->IsBusy();
                 ++waits)
                co_yield VantoEngine::WaitForFixedUpdate::New();
            Tick();
            m_Wait = FrameCountedWait(GetInterval());
        }
        inWait = false;
        // A paused clock's frames are not the game's: the wait stands still until it runs again.
        bool waiting = true;
        while (waiting)
        {
            co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
            const GameClock* clock = s_TimeGroupClock;
            waiting = clock != nullptr && !clock->IsDriven() && (!clock->IsRunning() || m_Wait.CountFrame());
        }
    }
}

void TimeGroup::Stop()
{
    StopAllCoroutines();
    m_LoopStarted = false;
    m_Members.clear();
}

SCRIPTRT_CLASS(TimeGroup, "Game.dll", "Game", "TimeGroup", VantoEngine::NovaBehaviour)
{
    c.AddField("id", &TimeGroup::id);
    c.AddField("daily", &TimeGroup::daily);
    c.AddField("startsOnFirstDay", &TimeGroup::startsOnFirstDay);
    c.AddField("interval", &TimeGroup::interval);
    c.AddField("enabled", &TimeGroup::enabled);
    c.AddField("followsGameSpeed", &TimeGroup::followsGameSpeed);
}
} // namespace Game
