#pragma once

// The game's calendar and pace-maker: whole game days counted from the scenario's start date, the
// calendar date of the current day, the months begun, and the speed chosen from the speed table
// (entry 0 is the pause). One day passes each time the selected speed's seconds per day have gone by;
// each counted day advances the date and wakes the time groups.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Game/Model/Base/GameList.h"
#include "Game/Model/Time/CalendarDate.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "Game/Model/Time/TimeGroup.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "Shims/ScriptRuntime/Coroutine.h"

namespace VantoEngine
{
class Coroutine;
}

namespace Game
{
class BinaryReader;
class BinaryWriter;
class StateHash;

// One entry of the speed table: the seconds per game day at this speed.
class SpeedEntry : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SpeedEntry)
public:
    scriptrt::String* name = nullptr;
    float factor = 1.0f;

    static SpeedEntry* New(const char* name, float factor);
};

// A member that joins one of the clock's groups: the scene object it is made from, and the group's id.
struct TimeGroupJoiner
{
    std::string object;
    int32_t group = 0;
};

// The clock's saved state, in its stored order.
struct ClockSaveRecord
{
    int32_t day = 0;
    int32_t monthCount = 0;
    int32_t dayOfMonth = 1;
    int32_t month = 1;
    int32_t year = 1;
    int32_t startSpeedIndex = 0;
};

// The waits under way as a save keeps them: the day's, and each interval group's (by id) with whether
// its loop has started. The frames a paused clock sees count in neither, so a game loaded from its save
// sees its next day and its groups' ticks after the frames the game that carried on saw them.
struct ClockWaitsRecord
{
    struct Group
    {
        int32_t id = 0;
        bool started = false;
        FrameCountedWait wait;
    };
    FrameCountedWait day;
    std::vector<Group> groups;
};

class GameClock : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(GameClock)
public:
    using SpeedChangedListener = VantoEngine::EventAction<int32_t>;

    // Scene data.
    scriptrt::List<SpeedEntry*>* speeds = nullptr;
    scriptrt::List<TimeGroup*>* groupPrefabs = nullptr;

    // Engine messages: Awake builds the groups from their prefabs and selects speed 1 (days do not
    // pass before Start); OnDestroy ends the day loop and empties every group.
    void Awake();
    void OnDestroy();

    // The problems of the scene data, each naming the clock and the field (empty when sound).
    void CheckSceneData(std::vector<std::string>& problems);
    // A problem for each joiner whose group the clock's groupPrefabs lack: joining it would do nothing,
    // and the member would never tick.
    void CheckJoinedGroups(const std::vector<TimeGroupJoiner>& joiners, std::vector<std::string>& problems);

    // Queries.
    int32_t GetDay() const { return m_Day; }
    int32_t GetCurrentDay() const { return m_Day; }
    int32_t GetMonthCount() const { return m_MonthCount; }
    int32_t GetSpeedIndex() const { return m_SpeedIndex; }
    int32_t GetStartSpeedIndex() const { return m_StartSpeedIndex; }
    float GetSecondsPerDay() const { return m_SecondsPerDay; }
    bool IsPaused() const { return m_SpeedIndex == 0; }
    bool IsRunning() const { return m_Running; }
    bool HasMonthChanged() const { return m_MonthChanged; }
    const CalendarDate& GetDate() const { return m_Date; }
    int32_t GetDayOfMonth() const { return m_Date.dayOfMonth; }
    int32_t GetMonth() const { return m_Date.month; }
    int32_t GetYear() const { return m_Date.year; }
    bool IsBusy() const { return m_Busy > 0; }
    void SetBusy(int32_t busy) { m_Busy = busy; }
    // n = 0: only day 0; n = -1: every day; otherwise day mod n is 0.
    bool IsEveryNthDay(int32_t n) const { return IsEveryNth(m_Day, n); }
    // The rule of both: n = 0 only at 0, n = -1 always, else when n divides the value. Inline: every
    // province asks it every day. The remainder takes the sign of the dividend, as the rule of "every
    // n-th" counts it; with -1 answered first, the 32-bit remainder cannot overflow. Every day (1, the
    // usual period) is answered without the division.
    static bool IsEveryNth(int32_t value, int32_t n)
    {
        if (n == 0)
            return value == 0;
        if (n == -1 || n == 1)
            return true;
        return value % n == 0;
    }
    // The same rule over the month count, and only on the day a month begins.
    bool IsEveryNthMonth(int32_t n) const;

    // Speed: an index outside the table is ignored. SetSpeed raises SpeedChanged and hands each group
    // its factor (seconds per day for groups that follow the game speed while running, else 1).
    void SetSpeed(int32_t index);
    void Pause();
    void Resume();
    // One count of holds for every window that stops time while it is open: the first hold taken pauses
    // the clock, the last one given back resumes it unless it was paused when the first was taken, so
    // that windows open over one another may close in any order. A give without a hold does nothing.
    void TakeHold();
    void GiveHold();
    int32_t GetHoldCount() const { return m_HoldCount; }
    // The speed the game runs at becomes the one the next start selects: the selected speed, or while
    // paused the one Resume would select, so that a game saved while paused starts again running as it
    // would have run on.
    void RememberSpeed() { m_StartSpeedIndex = m_SpeedIndex != 0 ? m_SpeedIndex : GetResumeSpeedIndex(); }
    int32_t GetResumeSpeedIndex() const { return m_SpeedBeforePause > 0 ? m_SpeedBeforePause : 1; }
    // Selects the remembered speed and starts the day loop (in the day's wait a load put back, else in a
    // fresh one), then the started interval loops behind it in their waits.
    void Start();
    void AddSpeedChangedListener(SpeedChangedListener* listener);
    void RemoveSpeedChangedListener(SpeedChangedListener* listener);

    // One counted day: the day counter, the date (month count and month flag), then every group in
    // list order (a daily group ticks, an interval group waiting for the first day starts its loop).
    // The day loop and the headless day driver both call it.
    void AdvanceDay();
    // Under the day driver the day loop counts no days and the interval groups' loops do not run:
    // the driver advances the days and ticks those groups itself.
    void SetDriven(bool driven) { m_Driven = driven; }
    bool IsDriven() const { return m_Driven; }
    // No day begins in the frame a saved game was loaded in: the objects the load made have not had their
    // first frame (their start joins them to the clock), and a day run before it would pass them by. The
    // day loop waits for the next frame; the day driver refuses the day.
    void HoldDaysThisFrame();
    bool AreDaysHeld() const;

    // Membership by group id; an id no group has does nothing.
    template <class T> void AddToTimeGroup(T* member, int32_t id) { AddToTimeGroup(TimeGroupMember::Of(member), id); }
    void AddToTimeGroup(const TimeGroupMember& member, int32_t id);
    void RemoveFromTimeGroup(scriptrt::ManagedObject* member, int32_t id);
    // At the start of the next day, before any group ticks, the member moves to its group's end, as if
    // it had joined then (members tick last-joined first). A load queues what it put back into play, so
    // that it ticks where it did in the saved game: after the managers the load made, which join when
    // they start.
    void MoveToEndAtNextDay(scriptrt::ManagedObject* member, int32_t id);
    // The moves queued so far dropped (a later load queues its own objects instead), and the members
    // they named no longer held by the clock.
    void ForgetMovesAtNextDay() { m_MovesAtNextDay.clear(); }
    TimeGroup* FindGroup(int32_t id) const;
    const GameList<TimeGroup*>& GetGroups() const { return m_Groups; }

    // Dates: day and month counters 0, date = the current scenario's start date; the day's and the
    // interval groups' waits begin afresh at the next start.
    void ResetToScenarioStart();
    // The current session's current scenario's start date (the null-reference error without one).
    static CalendarDate GetScenarioStartDate();
    scriptrt::String* FormatDate(int32_t days) const;
    scriptrt::String* FormatDateAfterMonths(int32_t months) const;
    scriptrt::String* GetDateText() const;
    static scriptrt::String* FormatCalendarDate(const CalendarDate& date);
    int32_t DaysUntilDate(int32_t year, int32_t month, int32_t dayOfMonth) const;
    int32_t DaysUntilMonth(int32_t monthNumber) const;
    // Seconds of the normal speed (entry 1) times the day (the index error with fewer than two entries).
    float GetNormalSpeedSeconds() const;
    // The same for any day (one before the first is negative).
    float GetNormalSpeedSecondsAt(int32_t day) const;

    // Saving.
    ClockSaveRecord CreateSaveRecord() const;
    void WriteSaveRecord(BinaryWriter& writer) const;
    // Six integers; a record whose date, counters or speed cannot be a clock's fails the reader.
    static ClockSaveRecord ReadSaveRecord(BinaryReader& reader);
    // Day, month count, start speed and date from the record (null does nothing).
    void ApplySaveRecord(const ClockSaveRecord* record);
    // The waits under way, written after the body's other records and put back by a load.
    ClockWaitsRecord CreateWaitsRecord() const;
    void WriteWaitsRecord(BinaryWriter& writer) const;
    static void WriteWaitsRecord(BinaryWriter& writer, const ClockWaitsRecord& record);
    // A wait that is negative or not finite, or a group twice, fails the reader.
    static ClockWaitsRecord ReadWaitsRecord(BinaryReader& reader);
    // The day's wait kept for the next start; each group the record names takes its loop and wait, a
    // group it does not name starts afresh.
    void ApplyWaitsRecord(const ClockWaitsRecord& record);
    void WriteCompact(BinaryWriter& writer) const;
    void ReadCompact(BinaryReader& reader);
    void AddToStateHash(StateHash& hash) const;

private:
    scriptrt::Enumerator DayLoop();
    void AdvanceDate();
    void RaiseSpeedChanged();
    void SetDate(const CalendarDate& date) { m_Date = date; }

    float m_SecondsPerDay = 1.0f;
    FrameCountedWait m_DayWait;
    bool m_DayWaitRestored = false; // the next start carries on in m_DayWait instead of a fresh day
    bool m_Running = false;
    bool m_Alive = true;
    bool m_Driven = false;
    int32_t m_DaysHeldFrame = -1; // the frame a load held the days in; none before the first load
    CalendarDate m_Date;
    int32_t m_Day = 0;
    int32_t m_MonthCount = 0;
    // The last DaysUntilMonth answer with everything it was computed from: every nation asks each day,
    // mostly for the same month.
    struct MonthDistance
    {
        CalendarDate date;
        int32_t monthCount = 0;
        int32_t monthNumber = 0;
        int32_t days = 0;
        bool known = false;
    };
    mutable MonthDistance m_LastMonthDistance;
    int32_t m_SpeedIndex = 0;
    int32_t m_SpeedBeforePause = 0;
    SpeedChangedListener* m_SpeedChanged = nullptr;
    VantoEngine::Coroutine* m_DayLoop = nullptr;
    GameList<TimeGroup*> m_Groups;
    GameList<std::pair<scriptrt::ManagedObject*, int32_t>> m_MovesAtNextDay;
    int32_t m_Busy = 0;
    bool m_MonthChanged = false;
    int32_t m_StartSpeedIndex = 0;
    int32_t m_HoldCount = 0;
    bool m_PausedBeforeHolds = false;
};
} // namespace Game
