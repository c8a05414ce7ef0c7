/*
 * Counts game days and the calendar date at the chosen speed, and wakes the time groups on each
 * day. Awake builds the groups and Start launches the DayLoop coroutine, which adds up frame times
 * in m_DayWait and calls AdvanceDay when the wait ends; a driver may call AdvanceDay itself
 * instead. Speed changes go through SetSpeed, which also serves pauses, holds and loads, and which
 * tells the listeners and the groups. Saving is split in two: one record for day, date and start
 * speed, another for the waits under way. Both are applied before Start, which picks up the start
 * speed and the restored day wait.
 */
#include "Game/Model/Time/GameClock.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Game/Data/Keys.h"
#include "Game/Data/ScenarioDefinition.h"
#include "Game/Model/Base/BinaryStream.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/FrameCountedWait.h"
#include "ScriptingAPI/Core/Coroutine.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Settings/Time.h"
#include "Shims/ScriptRuntime/Delegates.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace Game
{
namespace
{
// Callers do their arithmetic in 64 bits and clamp here, so a counter at INT32_MAX that gains 1
// stays at INT32_MAX instead of overflowing.
int32_t ClockSaturate(int64_t value)
{
    return value > INT32_MAX ? INT32_MAX : value < INT32_MIN ? INT32_MIN : static_cast<int32_t>(value);
}
} // namespace

SpeedEntry* SpeedEntry::New(const char* name, float factor)
{
    auto* entry = static_cast<SpeedEntry*>(scriptrt::ObjectNew(StaticClass()));
    entry->name = scriptrt::StringNew(name);
    entry->factor = factor;
    return entry;
}

// Speed 1 is set as a bare index, without SetSpeed: m_Running stays false and no listener or group
// hears of it until Start selects the speed properly.
void GameClock::Awake()
{
    m_Alive = true;
    VantoEngine::Object::DontDestroyOnLoad(get_gameObject());
    m_SpeedIndex = 1;
    m_StartSpeedIndex = 1;
    if (speeds == nullptr)
        speeds = scriptrt::List<SpeedEntry*>::New();
    // Registered before the prefabs are instantiated, so that code run by their creation already
    // finds this clock through TimeGroup::GetClock.
    TimeGroup::SetClock(this);
    for (int32_t i = 0; groupPrefabs != nullptr && i < groupPrefabs->Count(); ++i)
    {
        // A missing prefab is one of the scene-data problems the session's start refuses.
        TimeGroup* prefab = (*groupPrefabs)[i];
        if (!VantoEngine::IsAlive(prefab))
            continue;
        TimeGroup* group = VantoEngine::Object::Instantiate(prefab);
        // As children of the clock's object the groups are kept across scene loads with it and are
        // destroyed with it.
        group->get_transform()->SetParent(get_transform());
        m_Groups.push_back(group);
    }
    // A second pass, so that no loop starts before m_Groups is complete. Groups with
    // startsOnFirstDay are left for AdvanceDay to start.
    for (TimeGroup* group : m_Groups)
    {
        if (!group->daily && !group->startsOnFirstDay)
            group->StartIntervalLoop();
    }
}

void GameClock::OnDestroy()
{
    // Cleared first because DayLoop tests it after each yield; a loop that were still resumed
    // would leave without counting a day.
    m_Alive = false;
    StopAllCoroutines();
    m_DayLoop = nullptr;
    for (TimeGroup* group : m_Groups)
    {
        if (VantoEngine::IsAlive(group))
            group->Stop();
    }
    // Cleared only while it still names this clock, so a clock that has registered itself since
    // keeps its place.
    if (TimeGroup::GetClock() == this)
        TimeGroup::SetClock(nullptr);
}

// Problems are appended and checking goes on, so one pass reports them across all entries. Nothing
// in the clock is changed.
void GameClock::CheckSceneData(std::vector<std::string>& problems)
{
    const std::string self = "GameClock \"" + scriptrt::StringToUTF8(get_name()) + "\": ";
    const int32_t count = speeds != nullptr ? speeds->Count() : 0;
    if (count < 2)
        problems.push_back(self + "speeds: needs the pause (entry 0) and at least one speed, has " +
                           std::to_string(count) + " entries");
    for (int32_t i = 0; i < count; ++i)
    {
        const SpeedEntry* entry = (*speeds)[i];
        if (entry == nullptr)
            problems.push_back(self + "speeds: entry " + std::to_string(i) + " is missing");
        // Entry 0 is the pause, whose factor is never used; any other is the wait of a day.
        else if (i > 0 && !(std::isfinite(entry->factor) && entry->factor > 0.0f))
            problems.push_back(self + "speeds: entry " + std::to_string(i) + ": factor " +
                               std::to_string(entry->factor) + " is not a positive number of seconds per day");
    }
    std::vector<int32_t> ids;
    for (int32_t i = 0; groupPrefabs != nullptr && i < groupPrefabs->Count(); ++i)
    {
        const TimeGroup* group = (*groupPrefabs)[i];
        if (!VantoEngine::IsAlive(const_cast<TimeGroup*>(group)))
        {
            problems.push_back(self + "groupPrefabs: entry " + std::to_string(i) + " is missing");
            continue;
        }
        // Ids must be unique because FindGroup returns the first match: with ids 3, 5, 3 the third
        // group could never be joined, and entry 2 is reported.
        for (int32_t seen : ids)
        {
            if (seen == group->id)
                problems.push_back(self + "groupPrefabs: entry " + std::to_string(i) + ": id " +
                                   std::to_string(group->id) + " is used by an earlier group");
        }
        ids.push_back(group->id);
        // Zero, negative, infinite and NaN intervals are all caught. A daily group is exempt,
        // since it ticks with the day and not by its interval.
        if (!group->daily && !(std::isfinite(group->interval) && group->interval > 0.0f))
            problems.push_back(self + "groupPrefabs: entry " + std::to_string(i) + ": interval " +
                               std::to_string(group->interval) + " is not a positive number of seconds");
    }
}

// Reports each pair of object and missing group once: two joiners from object "A" that want a
// missing group 7 give one problem, and one from "B" that wants it gives another. The reported
// pointers point into the caller's vector, which must not change meanwhile.
void GameClock::CheckJoinedGroups(const std::vector<TimeGroupJoiner>& joiners, std::vector<std::string>& problems)
{
    const std::string self = "GameClock \"" + scriptrt::StringToUTF8(get_name()) + "\": ";
    std::vector<const TimeGroupJoiner*> reported;
    for (const TimeGroupJoiner& joiner : joiners)
    {
        bool defined = false;
        for (int32_t i = 0; groupPrefabs != nullptr && i < groupPrefabs->Count() && !defined; ++i)
        {
            const TimeGroup* group = (*groupPrefabs)[i];
            defined = VantoEngine::IsAlive(const_cast<TimeGroup*>(group)) && group->id == joiner.group;
        }
        const bool seen = std::any_of(reported.begin(), reported.end(),
                                      [&joiner](const TimeGroupJoiner* earlier)
                                      { return earlier->object == joiner.object && earlier->group == joiner.group; });
        if (defined || seen)
            continue;
        reported.push_back(&joiner);
        problems.push_back(self + "groupPrefabs: has no group " + std::to_string(joiner.group) + ", which \"" +
                           joiner.object + "\" joins");
    }
}

// The flag limits the answer to one day a month. With n = 3 and a month count of 6 it is true on
// the day that month began and false the day after, when AdvanceDate has cleared the flag.
bool GameClock::IsEveryNthMonth(int32_t n) const
{
    return m_MonthChanged && IsEveryNth(m_MonthCount, n);
}

// A day under way keeps the length it began with, as m_DayWait is not touched here; the new
// seconds per day count from the next day. Index 0 leaves m_SecondsPerDay at the last running
// speed.
void GameClock::SetSpeed(int32_t index)
{
    if (index < 0 || speeds == nullptr || index >= speeds->Count())
        return;
    m_SpeedIndex = index;
    if (index != 0)
    {
        m_Running = true;
        m_SecondsPerDay = Checked::Ref((*speeds)[index], "the speed entry").factor;
    }
    else
        m_Running = false;
    // Raised before the groups get their factors, so a listener sees the clock's new speed while
    // the groups still have their old one.
    RaiseSpeedChanged();
    // At a factor of 0.5 a group that follows the game speed gets 0.5 and any other gets 1; while
    // paused all get 1.
    for (TimeGroup* group : m_Groups)
        group->SetFactor(group->followsGameSpeed && m_Running ? m_SecondsPerDay : 1.0f);
}

// The early return protects m_SpeedBeforePause: a second Pause would otherwise overwrite it with
// 0. The index is also noted before SetSpeed replaces it. A direct SetSpeed(0) notes nothing, so
// Resume then goes by the last Pause, or by speed 1 if there was none.
void GameClock::Pause()
{
    if (m_SpeedIndex == 0)
        return;
    m_SpeedBeforePause = m_SpeedIndex;
    SetSpeed(0);
    RaiseSpeedChanged();
}

void GameClock::Resume()
{
    if (m_SpeedIndex != 0)
        return;
    SetSpeed(GetResumeSpeedIndex());
    RaiseSpeedChanged();
}

// With two windows the count goes 0, 1, 2 and only the first step pauses; closing them takes it 2,
// 1, 0 and only the last step may resume. Whether the clock was paused must be read before Pause,
// or it would always be noted as paused and never resume.
void GameClock::TakeHold()
{
    if (m_HoldCount++ > 0)
        return;
    m_PausedBeforeHolds = IsPaused();
    Pause();
}

void GameClock::GiveHold()
{
    // The test for zero comes first, so an unmatched give returns before the decrement and the
    // count never goes negative.
    if (m_HoldCount == 0 || --m_HoldCount > 0)
        return;
    if (!m_PausedBeforeHolds)
        Resume();
}

void GameClock::Start()
{
    // Set before SetSpeed because that ignores an index outside the table: the clock then still
    // runs, at the speed it already had. A start index of 0 turns the flag off again.
    m_Running = true;
    SetSpeed(m_StartSpeedIndex);
    // The clock lives for the whole run and each game's start of play starts it again: one day loop,
    // or days would pass once per loop.
    if (m_DayLoop != nullptr)
        StopCoroutine(m_DayLoop);
    // Must follow SetSpeed, which sets the seconds per day used here. A wait put back by
    // ApplyWaitsRecord is kept instead.
    if (!m_DayWaitRestored)
        m_DayWait = FrameCountedWait(m_SecondsPerDay);
    // The restored wait serves one start only; the next start begins a fresh day unless another
    // load sets the flag again.
    m_DayWaitRestored = false;
    m_DayLoop = StartCoroutine(DayLoop());
    for (TimeGroup* group : m_Groups)
        if (VantoEngine::IsAlive(group))
            group->ResumeIntervalLoop();
    RaiseSpeedChanged();
}

void GameClock::AddSpeedChangedListener(SpeedChangedListener* listener)
{
    m_SpeedChanged = static_cast<SpeedChangedListener*>(scriptrt::DelegateCombine(m_SpeedChanged, listener));
}

void GameClock::RemoveSpeedChangedListener(SpeedChangedListener* listener)
{
    m_SpeedChanged = static_cast<SpeedChangedListener*>(scriptrt::DelegateRemove(m_SpeedChanged, listener));
}

void GameClock::RaiseSpeedChanged()
{
    if (m_SpeedChanged == nullptr)
        return;
    // The invocation takes arguments by address, so it gets a local copy: a listener that changes
    // the speed alters m_SpeedIndex but not the value being passed.
    int32_t index = m_SpeedIndex;
    void* arguments[] = {&index};
    scriptrt::DelegateInvoke(m_SpeedChanged, arguments);
}

// The hold needs no release. Set in frame 120, it no longer matches once the frame count reads
// 121.
void GameClock::HoldDaysThisFrame()
{
    m_DaysHeldFrame = VantoEngine::Time::get_frameCount();
}

bool GameClock::AreDaysHeld() const
{
    return m_DaysHeldFrame >= 0 && m_DaysHeldFrame == VantoEngine::Time::get_frameCount();
}

// Each round yields before it counts, so the frame that starts the coroutine adds nothing to the
// wait. A day of 1 s at 0.25 s frames ends on the fourth counted frame. Time beyond the end is
// dropped, not carried over: at 0.3 s frames the day also takes four frames, and the extra 0.2 s
// is lost. At most one day passes per frame.
scriptrt::Enumerator GameClock::DayLoop()
{
    while (m_Alive)
    {
        // The frames of a paused clock do not count: the day goes on where it stood when play resumes.
        do
            co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
        while (m_Alive && (!m_Running || m_DayWait.CountFrame()));
        while (m_Alive && AreDaysHeld())
            co_yield static_cast<scriptrt::ManagedObject*>(nullptr);
        // Under a driver the loop keeps cycling through its waits but leaves the days to the
        // driver.
        if (m_Running && !m_Driven)
            AdvanceDay();
        // A day's length as the speed has it when the day begins.
        m_DayWait = FrameCountedWait(m_SecondsPerDay);
    }
}

// The order matters: day and date come first, so that the groups tick on the new date, and the
// queued moves come before any tick, so that they already shape this day's order.
void GameClock::AdvanceDay()
{
    m_Day = ClockSaturate(static_cast<int64_t>(m_Day) + 1);
    AdvanceDate();
    for (const auto& [member, id] : m_MovesAtNextDay)
        if (TimeGroup* group = FindGroup(id))
            group->MoveToEnd(member);
    // Emptied before the groups tick, so a move queued during a tick is kept for the following
    // day.
    m_MovesAtNextDay.clear();
    // A group's tick may make another join the list: walk by index, the new one comes last.
    for (size_t i = 0; i < m_Groups.size(); ++i)
    {
        TimeGroup* group = m_Groups[i];
        // A group destroyed with its object (the clock's children go with the session) has no day.
        if (!VantoEngine::IsAlive(group))
            continue;
        // A group with startsOnFirstDay gets here on every day, not just the first, so
        // StartIntervalLoop has to bear repeated calls.
        if (group->daily)
            group->DailyTick();
        else if (group->startsOnFirstDay)
            group->StartIntervalLoop();
    }
}

// Comparing month numbers is enough because the step is a single day: 31 January to 1 February and
// 31 December to 1 January both change the number, set the flag and add one to the month count.
void GameClock::AdvanceDate()
{
    const int32_t month = m_Date.month;
    m_Date = m_Date.AddDays(1);
    m_MonthChanged = m_Date.month != month;
    if (m_MonthChanged)
        m_MonthCount = ClockSaturate(static_cast<int64_t>(m_MonthCount) + 1);
    // The achievement checks of each day join here when the achievement manager exists.
}

void GameClock::AddToTimeGroup(const TimeGroupMember& member, int32_t id)
{
    if (TimeGroup* group = FindGroup(id))
        group->Add(member);
}

void GameClock::RemoveFromTimeGroup(scriptrt::ManagedObject* member, int32_t id)
{
    if (TimeGroup* group = FindGroup(id))
        group->Remove(member);
}

// A null member is dropped. Moves are applied in the order queued: if A and then B are queued for
// one group, B ends up last and so ticks before A.
void GameClock::MoveToEndAtNextDay(scriptrt::ManagedObject* member, int32_t id)
{
    if (member != nullptr)
        m_MovesAtNextDay.push_back({member, id});
}

TimeGroup* GameClock::FindGroup(int32_t id) const
{
    for (TimeGroup* group : m_Groups)
    {
        if (group->id == id)
            return group;
    }
    return nullptr;
}

// The selected speed and any holds stay as they are. Clearing the restored flag makes Start build
// a fresh day wait, so a saved wait has to be applied after this call.
void GameClock::ResetToScenarioStart()
{
    m_Day = 0;
    m_MonthCount = 0;
    m_MonthChanged = false;
    m_Date = GetScenarioStartDate();
    m_DayWaitRestored = false;
    for (TimeGroup* group : m_Groups)
        if (VantoEngine::IsAlive(group))
            group->ResetIntervalLoop();
}

CalendarDate GameClock::GetScenarioStartDate()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the current game session");
    return Checked::Ref(session.GetCurrentScenario(), "the current scenario").GetStartDate();
}

scriptrt::String* GameClock::FormatCalendarDate(const CalendarDate& date)
{
    auto* arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(3);
    // The order day, month, year fixes which placeholder of the date pattern gets which number, so
    // it can only change together with the pattern. The values are boxed because the formatter
    // takes an array of objects.
    const int32_t parts[3] = {date.dayOfMonth, date.month, date.year};
    for (size_t i = 0; i < 3; ++i)
        (*arguments)[i] = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &parts[i]);
    return scriptrt::FormatComposite(scriptrt::StringNew(Keys::kDatePattern), arguments);
}

// Counts from the scenario's start, not from today: 0 gives the start date, and passing GetDay()
// gives the current day's date.
scriptrt::String* GameClock::FormatDate(int32_t days) const
{
    return FormatCalendarDate(GetScenarioStartDate().AddDays(days));
}

scriptrt::String* GameClock::FormatDateAfterMonths(int32_t months) const
{
    return FormatCalendarDate(GetScenarioStartDate().AddMonths(months));
}

scriptrt::String* GameClock::GetDateText() const
{
    return FormatCalendarDate(m_Date);
}

int32_t GameClock::DaysUntilDate(int32_t year, int32_t month, int32_t dayOfMonth) const
{
    // Checked first because the date is built straight from the three numbers; an impossible one
    // such as 30 February raises here instead of entering the day arithmetic.
    if (!CalendarDate::IsValid(year, month, dayOfMonth))
        scriptrt::RaiseCoreException("ArgumentOutOfRangeException", "%d-%d-%d is not a calendar date.", year, month,
                                     dayOfMonth);
    return ClockSaturate(m_Date.DaysUntil({year, month, dayOfMonth}));
}

// The month number is on the scale of m_MonthCount, not a calendar month. On 15 March with a month
// count of 2, asking for month 4 goes two months on to 15 May, back to 1 May, and answers 47 days.
int32_t GameClock::DaysUntilMonth(int32_t monthNumber) const
{
    MonthDistance& last = m_LastMonthDistance;
    // The key holds every input, date and month count included, so a load or reset needs no
    // clearing of the cache: a changed input simply misses.
    if (last.known && last.monthNumber == monthNumber && last.monthCount == m_MonthCount && last.date == m_Date)
        return last.days;
    CalendarDate first = m_Date.AddMonths(static_cast<int64_t>(monthNumber) - m_MonthCount);
    first.dayOfMonth = 1;
    // Whole days apart, so rounding to the nearest integer is exact.
    last = {m_Date, m_MonthCount, monthNumber, ClockSaturate(m_Date.DaysUntil(first)), true};
    return last.days;
}

float GameClock::GetNormalSpeedSeconds() const
{
    return GetNormalSpeedSecondsAt(m_Day);
}

// Uses entry 1 whatever speed is selected: at 0.5 s per day, day 10 gives 5 s.
float GameClock::GetNormalSpeedSecondsAt(int32_t day) const
{
    const int32_t count = speeds != nullptr ? speeds->Count() : 0;
    if (count < 2)
        Checked::RaiseIndexOutOfRange(1, static_cast<size_t>(count));
    return Checked::Ref((*speeds)[1], "the normal speed entry").factor * static_cast<float>(day);
}

// Saves the start speed, not the selected one. RememberSpeed has to be called beforehand if a
// loaded game is to start at the speed now in use.
ClockSaveRecord GameClock::CreateSaveRecord() const
{
    return {m_Day, m_MonthCount, m_Date.dayOfMonth, m_Date.month, m_Date.year, m_StartSpeedIndex};
}

void GameClock::WriteSaveRecord(BinaryWriter& writer) const
{
    const ClockSaveRecord record = CreateSaveRecord();
    for (int32_t value :
         {record.day, record.monthCount, record.dayOfMonth, record.month, record.year, record.startSpeedIndex})
        writer.WriteInt32(value);
}

// Fields are read in the order WriteSaveRecord writes them. The record is returned even when the
// reader has failed, so the caller must check the reader before applying it.
ClockSaveRecord GameClock::ReadSaveRecord(BinaryReader& reader)
{
    ClockSaveRecord record;
    record.day = reader.ReadInt32();
    record.monthCount = reader.ReadInt32();
    record.dayOfMonth = reader.ReadInt32();
    record.month = reader.ReadInt32();
    record.year = reader.ReadInt32();
    record.startSpeedIndex = reader.ReadInt32();
    // A speed index outside the table is ignored by SetSpeed, so any index is harmless; a date that
    // does not exist or negative counters are not a clock's.
    if (!reader.Failed() && (record.day < 0 || record.monthCount < 0 ||
                             !CalendarDate::IsValid(record.year, record.month, record.dayOfMonth)))
        reader.MarkFailed();
    return record;
}

// Expects a date that ReadSaveRecord has already checked. The speed in use does not change here;
// the loaded index takes effect when Start selects it.
void GameClock::ApplySaveRecord(const ClockSaveRecord* record)
{
    if (record == nullptr)
        return;
    GAME_ASSERT(CalendarDate::IsValid(record->year, record->month, record->dayOfMonth));
    m_Day = record->day;
    m_MonthCount = record->monthCount;
    m_StartSpeedIndex = record->startSpeedIndex;
    m_Date = {record->year, record->month, record->dayOfMonth};
    // Not saved but implied: a day passed since the start that is a month's first day began that month.
    // Left as the game before the load had it, the loaded day could think a month had turned, or not.
    m_MonthChanged = m_Day > 0 && m_Date.dayOfMonth == 1;
}

namespace
{
// A wait's seconds are doubles (sums of the frames' float times): saved bit for bit, as two words.
void ClockWriteSeconds(BinaryWriter& writer, double seconds)
{
    // Copying the bits keeps the exact value, so a loaded wait ends on the same frame as the one
    // saved. The low word goes first: 0.5 has the bits 0x3FE0000000000000 and is written as 0,
    // then 0x3FE00000.
    uint64_t bits;
    std::memcpy(&bits, &seconds, sizeof(bits));
    writer.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits)));
    writer.WriteInt32(static_cast<int32_t>(static_cast<uint32_t>(bits >> 32)));
}

double ClockReadSeconds(BinaryReader& reader)
{
    // The words pass through unsigned types so that a low word with its top bit set is not
    // sign-extended over the high half. Two separate statements fix the reading order.
    const auto low = static_cast<uint32_t>(reader.ReadInt32());
    const auto high = static_cast<uint32_t>(reader.ReadInt32());
    const uint64_t bits = (static_cast<uint64_t>(high) << 32) | low;
    double seconds;
    std::memcpy(&seconds, &bits, sizeof(seconds));
    return seconds;
}

void ClockWriteWait(BinaryWriter& writer, const FrameCountedWait& wait)
{
    ClockWriteSeconds(writer, wait.GetSeconds());
    ClockWriteSeconds(writer, wait.GetElapsed());
}

FrameCountedWait ClockReadWait(BinaryReader& reader)
{
    const double seconds = ClockReadSeconds(reader);
    const double elapsed = ClockReadSeconds(reader);
    // A wait may have reached its end (a day held in the frame of a load waits past it).
    if (!reader.Failed() && !(std::isfinite(seconds) && seconds >= 0.0 && std::isfinite(elapsed) && elapsed >= 0.0))
        reader.MarkFailed();
    return reader.Failed() ? FrameCountedWait() : FrameCountedWait(seconds, elapsed);
}
} // namespace

// Daily groups are left out, as they have no wait of their own, and so are destroyed ones. Entries
// are matched by id on loading, so their order does not matter.
ClockWaitsRecord GameClock::CreateWaitsRecord() const
{
    ClockWaitsRecord record;
    record.day = m_DayWait;
    for (const TimeGroup* group : m_Groups)
        if (VantoEngine::IsAlive(const_cast<TimeGroup*>(group)) && !group->daily)
            record.groups.push_back({group->id, group->IsLoopStarted(), group->GetWait()});
    return record;
}

void GameClock::WriteWaitsRecord(BinaryWriter& writer) const
{
    WriteWaitsRecord(writer, CreateWaitsRecord());
}

// The layout is 16 bytes for the day's wait, a 4-byte count and 21 bytes per group, so two groups
// take 62 bytes. ReadWaitsRecord mirrors it, and its size per entry must change with it.
void GameClock::WriteWaitsRecord(BinaryWriter& writer, const ClockWaitsRecord& record)
{
    ClockWriteWait(writer, record.day);
    writer.WriteInt32(static_cast<int32_t>(record.groups.size()));
    for (const ClockWaitsRecord::Group& group : record.groups)
    {
        writer.WriteInt32(group.id);
        writer.WriteBool(group.started);
        ClockWriteWait(writer, group.wait);
    }
}

ClockWaitsRecord GameClock::ReadWaitsRecord(BinaryReader& reader)
{
    ClockWaitsRecord record;
    record.day = ClockReadWait(reader);
    // An id, a flag and two doubles each.
    const int32_t count = reader.ReadCount(4 + 1 + 16);
    for (int32_t i = 0; i < count && !reader.Failed(); ++i)
    {
        ClockWaitsRecord::Group group;
        group.id = reader.ReadInt32();
        group.started = reader.ReadBool();
        group.wait = ClockReadWait(reader);
        // ApplyWaitsRecord uses the first entry it finds for an id, so a second one would be
        // ignored silently; the record is refused instead.
        for (const ClockWaitsRecord::Group& earlier : record.groups)
            if (earlier.id == group.id)
                reader.MarkFailed();
        record.groups.push_back(group);
    }
    return record;
}

// Must run before Start, which uses up the restored day wait. Saved entries whose id no group of
// this clock has are ignored.
void GameClock::ApplyWaitsRecord(const ClockWaitsRecord& record)
{
    m_DayWait = record.day;
    m_DayWaitRestored = true;
    for (TimeGroup* group : m_Groups)
    {
        if (!VantoEngine::IsAlive(group) || group->daily)
            continue;
        const auto saved =
            std::find_if(record.groups.begin(), record.groups.end(),
                         [group](const ClockWaitsRecord::Group& entry) { return entry.id == group->id; });
        if (saved != record.groups.end())
            group->RestoreIntervalLoop(saved->started, saved->wait);
        else
            group->ResetIntervalLoop();
    }
}

// The calendar date is not part of this form, and ReadCompact leaves m_Date as it stands.
void GameClock::WriteCompact(BinaryWriter& writer) const
{
    writer.WriteInt32(m_Day);
    writer.WriteInt32(m_MonthCount);
    writer.WriteInt32(m_SpeedIndex);
}

void GameClock::ReadCompact(BinaryReader& reader)
{
    const int32_t day = reader.ReadInt32();
    const int32_t monthCount = reader.ReadInt32();
    const int32_t speedIndex = reader.ReadInt32();
    // All values are read and checked before any is stored, so a failed read leaves the clock
    // unchanged. Unlike ApplySaveRecord, a good one changes the selected speed at once and tells
    // the listeners.
    if (reader.Failed() || day < 0 || monthCount < 0)
    {
        reader.MarkFailed();
        return;
    }
    m_Day = day;
    m_MonthCount = monthCount;
    SetSpeed(speedIndex);
}

// The waits under way and the holds are left out, so two otherwise equal clocks at different
// moments of the same day hash alike. The month flag is included, which is one reason
// ApplySaveRecord must work it out again.
void GameClock::AddToStateHash(StateHash& hash) const
{
    hash.AddInt(m_Day);
    hash.AddInt(m_MonthCount);
    hash.AddInt(m_Date.year);
    hash.AddInt(m_Date.month);
    hash.AddInt(m_Date.dayOfMonth);
    hash.AddBool(m_MonthChanged);
    hash.AddInt(m_SpeedIndex);
    hash.AddInt(m_StartSpeedIndex);
}

SCRIPTRT_CLASS(SpeedEntry, "Game.dll", "Game", "SpeedEntry", scriptrt::ManagedObject)
{
    c.Serializable();
    c.AddField("name", &SpeedEntry::name);
    c.AddField("factor", &SpeedEntry::factor);
}

SCRIPTRT_CLASS(GameClock, "Game.dll", "Game", "GameClock", VantoEngine::NovaBehaviour)
{
    c.AddField("speeds", &GameClock::speeds);
    c.AddField("groupPrefabs", &GameClock::groupPrefabs);
    // Only these two are registered as engine messages. Start is not, so the game has to call it
    // when play begins.
    c.AddMethod<&GameClock::Awake>("Awake");
    c.AddMethod<&GameClock::OnDestroy>("OnDestroy");
}
} // namespace Game
