#include "Game/Model/Time/DayDriver.h"

#include <algorithm>
#include <cmath>

#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Diplomacy/Rebellions/RebellionManager.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Base/GameLog.h"
#include "Game/Model/Base/StateHash.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/Time/TimeGroup.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Notifications/PopupScreens.h"
#include "Game/Rules/Objectives/ObjectiveManager.h"
#include "Game/Rules/Programs/ProgramObjectiveManager.h"

namespace Game
{
namespace
{
constexpr int32_t kDayDriverNormalSpeed = 1;
// Ticks per day are kept to a millionth: an interval of 0.1 (a float) is not exact in binary, and ten
// ticks a day must be ten, not 9.99999985.
constexpr double kDayDriverTickResolution = 1e6;
// Ticks owed within this of a whole number are whole.
constexpr double kDayDriverTickSlack = 1e-9;
} // namespace

DayDriver::DayDriver(GameClock& clock) : m_Clock(&clock)
{
    clock.SetDriven(true);
    if (clock.IsPaused())
        clock.SetSpeed(kDayDriverNormalSpeed);
    const int32_t speedCount = clock.speeds != nullptr ? clock.speeds->Count() : 0;
    if (speedCount <= kDayDriverNormalSpeed)
        Checked::RaiseIndexOutOfRange(kDayDriverNormalSpeed, static_cast<size_t>(speedCount));
    const double normalSecondsPerDay =
        Checked::Ref((*clock.speeds)[kDayDriverNormalSpeed], "the normal speed entry").factor;
    for (TimeGroup* group : clock.GetGroups())
    {
        if (!VantoEngine::IsAlive(group) || group->daily)
            continue;
        // The group's interval at normal speed, scaled as the clock's SetSpeed scales it.
        const double interval =
            static_cast<double>(group->interval) * (group->followsGameSpeed ? normalSecondsPerDay : 1.0);
        const double perDay = interval > 0.0 ? std::round(normalSecondsPerDay / interval * kDayDriverTickResolution) /
                                                   kDayDriverTickResolution
                                             : 0.0;
        m_Intervals.push_back(IntervalTicks{group, perDay, 0.0});
    }
}

bool DayDriver::AdvanceDay()
{
    // A member may destroy the clock's object (the session going with it): the next day is an error,
    // not a call on a dead clock.
    if (!VantoEngine::IsAlive(m_Clock))
        Checked::RaiseNullReference("the driven clock");
    if (m_Clock->AreDaysHeld())
        return false;
    // A run has no player at the popups: a player event left open since an earlier day is answered with
    // its first stage, and the front of a war declared on the player is started as the link panel would,
    // before the next day begins, so that the run does not stall on them.
    // With the screens up the player answers the event's popup instead.
    if (ScenarioEventManager* events = ScenarioEventManager::GetCurrent();
        events != nullptr && PopupScreens::Hooks.showMessage == nullptr)
        events->AnswerStalledEvent(m_Clock->GetDay() + 1);
    if (WarManager* wars = WarManager::Current())
    {
        wars->AnswerWaitingFronts();
        // A computer side's peace offer that waited a day for the player is answered, and a front that
        // stood still long enough is offered a white peace.
        wars->AnswerWaitingOffers();
        wars->ProposeStalledPeaces();
    }
    // A completed objective waits for the completed-objective window's confirm likewise: its rewards are
    // paid before the next day.
    if (ObjectiveManager* objectives = ObjectiveManager::GetCurrent();
        objectives != nullptr && ObjectiveScreens::Hooks.showCompleted == nullptr)
        objectives->ConfirmWaitingCompletions();
    // The player's rebellion waits for its confirmation likewise.
    if (RebellionManager* rebellions = RebellionManager::GetCurrent())
        rebellions->AnswerWaitingConfirmations(m_Clock->GetDay() + 1);
    // A question to drop a program's task, asked on an earlier day, is answered "keep" likewise.
    if (ProgramObjectiveManager* tasks = ProgramObjectiveManager::GetCurrent();
        tasks != nullptr && ProgramObjectiveManager::Screens.askDrop == nullptr)
        tasks->AnswerStalledDrop(m_Clock->GetDay() + 1);
    // A war choice of a new bloc member, opened on an earlier day, takes its first answer likewise.
    if (GameSession* session = GameSession::GetCurrent();
        session != nullptr && VantoEngine::IsAlive(session->GetBlocManager()))
        session->GetBlocManager()->AnswerStalledWarChoices(m_Clock->GetDay() + 1);
    // Nobody is left to press play: a clock still paused would count days on which no daily group ticks.
    if (m_Clock->IsPaused())
    {
        GameLog::Warning("DayDriver: the clock is paused on day " + std::to_string(m_Clock->GetDay()) +
                         " with nothing waiting for an answer; the run plays on");
        m_Clock->Resume();
    }
    // A nation set up since the last day (a new game's, a load's or one made in play) settles 0.2 s of
    // engine time after its set-up, which the clock of a game with screens always leaves before the next
    // day; without screens no such time need pass (the player runs a frame a day, a test none).
    if (const GameSession* session = GameSession::GetCurrent(); session != nullptr && session->GetWorldRegistry())
        for (const GameList<Nation*>* list :
             {&session->GetWorldRegistry()->GetNations(), &session->GetWorldRegistry()->GetRebelNations()})
            for (Nation* nation : GameList<Nation*>(*list))
                if (Nation::IsAlive(nation))
                    nation->SettlePendingSetUp();
    m_Clock->AdvanceDay();
    for (IntervalTicks& entry : m_Intervals)
    {
        // A group destroyed with its object, or one whose loop has not begun, does not tick.
        if (!VantoEngine::IsAlive(entry.group) || !entry.group->IsLoopStarted())
            continue;
        entry.owed += entry.perDay;
        const double ticks = std::floor(entry.owed + kDayDriverTickSlack);
        entry.owed = std::max(0.0, entry.owed - ticks);
        // A member may drive days itself: the outer run, whose world that changed, ends with the inner.
        struct TickRunScope
        {
            TickRunScope() { s_TickRun = ++s_TickRuns; }
            ~TickRunScope() { s_TickRun = 0; }
        } run;
        for (double i = 0; i < ticks && VantoEngine::IsAlive(entry.group); ++i)
            entry.group->Tick();
    }
    return true;
}

double DayDriver::GetTicksPerDay(const TimeGroup* group) const
{
    for (const IntervalTicks& entry : m_Intervals)
    {
        if (entry.group == group)
            return entry.perDay;
    }
    return 0.0;
}

uint64_t DayDriver::ComputeStateHash(const GameSession& session)
{
    StateHash hash;
    session.AddToStateHash(hash);
    return hash.Value();
}

uint64_t DayDriver::ComputeSavedStateHash(const GameSession& session)
{
    StateHash hash = StateHash::OfSavedState();
    session.AddToStateHash(hash);
    return hash.Value();
}
} // namespace Game
