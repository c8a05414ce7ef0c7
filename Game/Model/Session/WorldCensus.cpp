/*
 * Each Observe call compares the session's present state with what the call before kept, adds the
 * differences to the totals, then keeps the present state for the next call. The first call only
 * sets this baseline, because m_Started is still false. Within a call, the owner pass hands its
 * moves to the war pass through m_MovedToday. A change made and undone between two calls leaves no
 * trace in the totals. The format methods only read the totals and the war entries.
 */
#include "Game/Model/Session/WorldCensus.h"

#include <algorithm>

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Diplomacy/Blocs/BlocManager.h"
#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Diplomacy/Wars/WarSideRecord.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Missions/MissionManager.h"
#include "Game/Rules/Missions/MissionSlot.h"
#include "Game/Rules/Programs/NationalProgram.h"
#include "Game/Rules/Programs/ProgramRegistry.h"
#include "Game/Rules/Programs/ProgramStateModule.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
namespace
{
// Nations are kept by key text, not by pointer, in the maps and war entries. One that is not
// alive, or lacks a definition or key, becomes "?".
std::string CensusNationKey(const Nation* nation)
{
    const NationDefinition* definition = Nation::IsAlive(nation) ? nation->GetDefinition() : nullptr;
    return definition != nullptr && definition->key != nullptr ? scriptrt::StringToUTF8(definition->key) : "?";
}
} // namespace

void WorldCensus::Observe(const GameSession& session)
{
    GameClock* clock = session.GetClock();
    const int32_t day = VantoEngine::IsAlive(clock) ? clock->GetDay() : 0;
    // Owners first: a war that ended today is told the provinces that changed hands with its end.
    ObserveOwners(session);
    ObserveWars(session, day);
    ObserveBlocs(session);
    ObserveStarts(session);
    m_Started = true;
}

// Works in two passes over lists of war pointers: first it closes the wars that left the manager's
// list, then it rebuilds m_Running and m_RunningEntries. These two lists run in parallel, so
// whatever is pushed to one must be pushed to the other.
void WorldCensus::ObserveWars(const GameSession& session, int32_t day)
{
    WarManager* manager = session.GetWarManager();
    static const GameList<War*> s_CensusNoWars;
    // Without a live manager the list is empty, so wars still held as running are closed on this
    // call.
    const GameList<War*>& now = VantoEngine::IsAlive(manager) ? manager->GetWars() : s_CensusNoWars;
    // Ended: seen yesterday, gone today.
    for (size_t i = 0; i < m_Running.size(); ++i)
    {
        if (std::find(now.begin(), now.end(), m_Running[i]) != now.end())
            continue;
        // m_Wars only grows, so an index stored on an earlier day still points at the same entry.
        WarEntry& entry = m_Wars[m_RunningEntries[i]];
        entry.endDay = day;
        entry.ending = HowEnded(*m_Running[i]);
        const auto side = [&entry](const std::string& nation)
        { return nation == entry.attacker || nation == entry.defender || nation == entry.defendedFor; };
        // Both nations of a move must be named in the entry. With A attacking B for C, a province
        // going from C to A counts, one going from C to D does not. Two wars ending on the same
        // day can both count the same move.
        for (const auto& [from, to] : m_MovedToday)
            entry.provincesMoved += side(from) && side(to) ? 1 : 0;
        // A rebellion's entry gets its end day and ending too, but stays out of the totals of
        // ended wars and peaces.
        if (!entry.rebellion)
        {
            ++m_WarsEnded;
            m_Peaces += entry.ending == "peace" || entry.ending == "terms" ? 1 : 0;
        }
    }
    GameList<War*> running;
    std::vector<size_t> entries;
    const Nation* player = session.GetPlayerNation();
    for (War* war : now)
    {
        if (war == nullptr)
            continue;
        const auto seen = std::find(m_Running.begin(), m_Running.end(), war);
        running.push_back(war);
        if (seen != m_Running.end())
        {
            // A war seen before keeps its first entry, so its start day and nation keys stay as
            // they were on the day it first appeared.
            entries.push_back(m_RunningEntries[static_cast<size_t>(seen - m_Running.begin())]);
            continue;
        }
        WarEntry entry;
        entry.startDay = day;
        entry.rebellion = war->IsRebellionWar();
        entry.attacker = CensusNationKey(war->GetAttacker());
        entry.defender = entry.rebellion ? "rebels" : CensusNationKey(war->GetDefender());
        // A war on the player in a bloc: its leader defends for the player.
        if (Nation::IsAlive(player) && !entry.rebellion && war->GetDefender() != player &&
            War::InGroupOf(player, war->GetDefender()))
            entry.defendedFor = CensusNationKey(player);
        // The wars the game starts with are not declared in play.
        if (m_Started && entry.rebellion)
            ++m_Rebellions;
        else if (m_Started)
        {
            ++m_WarsDeclared;
            // A war counts here only if its attacker stands outside the player's own group.
            if (Nation::IsAlive(player) && war->IsPlayerInvolved() && !War::InGroupOf(player, war->GetAttacker()))
                ++m_WarsOnPlayer;
        }
        // The index is taken before the push: with three entries present, the new one gets index
        // 3.
        entries.push_back(m_Wars.size());
        m_Wars.push_back(entry);
    }
    // Replaced only now, since both loops above look wars up in the old lists.
    m_Running = running;
    m_RunningEntries = entries;
}

// An accepted side record decides first, the attacker's before the defender's, and only then the
// state of the front. Both "peace" and "terms" count as a peace in the totals.
std::string WorldCensus::HowEnded(const War& war)
{
    for (const WarSideRecord* record : {war.GetAttackerSideRecord(), war.GetDefenderSideRecord()})
        if (record != nullptr && record->WasAccepted())
            return record->GetState() == WarSideRecord::kNoTerms ? "peace" : "terms";
    return war.IsDecided() ? "front" : "settled";
}

void WorldCensus::ObserveOwners(const GameSession& session)
{
    const WorldRegistry* registry = session.GetWorldRegistry();
    if (registry == nullptr)
        return;
    std::map<std::string, std::string> owners;
    for (const Nation* nation : registry->GetNations())
    {
        // Provinces of skipped nations are missing from today's map, so their last recorded owner
        // stays in m_Owners.
        if (!Nation::IsAlive(nation) || nation->IsRebel())
            continue;
        const std::string owner = CensusNationKey(nation);
        for (const Province* province : nation->GetProvinces())
            if (province != nullptr && province->GetKey() != nullptr)
                owners[scriptrt::StringToUTF8(province->GetKey())] = owner;
    }
    // A province that a rebel nation holds (or held) is the rebellion's: only a move from one nation to
    // another counts.
    m_MovedToday.clear();
    if (m_Started)
        for (const auto& [province, owner] : owners)
        {
            const auto before = m_Owners.find(province);
            // A province with no earlier owner on record is not a move.
            if (before != m_Owners.end() && before->second != owner)
            {
                ++m_ProvincesMoved;
                m_MovedToday.emplace_back(before->second, owner);
            }
        }
    // Merged into the old map, not swapped for it. A province going from A to rebels and then to B
    // counts as one move from A to B, on the day B has it; if it returns to A, nothing counts.
    for (auto& [province, owner] : owners)
        m_Owners[province] = owner;
}

void WorldCensus::ObserveBlocs(const GameSession& session)
{
    const WorldRegistry* registry = session.GetWorldRegistry();
    if (registry == nullptr)
        return;
    for (const Nation* nation : registry->GetNations())
    {
        if (!Nation::IsAlive(nation) || nation->IsRebel())
            continue;
        int32_t index = -1;
        if (Bloc* bloc = nation->GetBloc())
        {
            auto found = std::find(m_Blocs.begin(), m_Blocs.end(), bloc);
            if (found == m_Blocs.end())
            {
                m_Blocs.push_back(bloc);
                found = m_Blocs.end() - 1;
            }
            // Blocs are never removed from m_Blocs, so an index means the same bloc on every later
            // day.
            index = static_cast<int32_t>(found - m_Blocs.begin());
        }
        const std::string key = CensusNationKey(nation);
        const auto before = m_NationBlocs.find(key);
        // Counted per nation: two nations founding a bloc make two changes, while one nation going
        // straight from bloc 0 to bloc 1 makes one. A nation not seen before counts only if it is
        // in a bloc.
        if (m_Started && (before == m_NationBlocs.end() ? index != -1 : before->second != index))
            ++m_BlocChanges;
        m_NationBlocs[key] = index;
    }
}

// Contests are matched by pointer, programs and missions by their position in the list, each
// against the state kept from the call before.
void WorldCensus::ObserveStarts(const GameSession& session)
{
    GameList<Contest*> contests;
    if (ContestRegistry* registry = session.GetContestRegistry(); VantoEngine::IsAlive(registry))
        for (Contest* contest : registry->GetRunning())
        {
            if (m_Started &&
                std::find(m_RunningContests.begin(), m_RunningContests.end(), contest) == m_RunningContests.end())
                ++m_Contests;
            contests.push_back(contest);
        }
    m_RunningContests = contests;

    // A program or a mission slot counts once each time it goes over into running.
    std::vector<int32_t> programs;
    if (const ProgramRegistry* registry = ProgramRegistry::GetCurrent(); registry != nullptr && registry->programs)
        for (int32_t i = 0; i < registry->programs->Count(); ++i)
        {
            const NationalProgram* program = (*registry->programs)[i];
            // A null program still takes a place, so that later positions keep matching those of
            // the day before.
            programs.push_back(program != nullptr ? program->PeekState() : ProgramStateModule::kNotStarted);
        }
    // States of not started, running, running on three days count one start. A position beyond the
    // old list counts if it is already running.
    if (m_Started)
        for (size_t i = 0; i < programs.size(); ++i)
            if (programs[i] == ProgramStateModule::kRunning &&
                (i >= m_ProgramStates.size() || m_ProgramStates[i] != ProgramStateModule::kRunning))
                ++m_Programs;
    m_ProgramStates = programs;

    std::vector<int32_t> missions;
    if (const MissionManager* manager = MissionManager::GetInstance(); manager != nullptr && manager->missionSlots)
        for (int32_t i = 0; i < manager->missionSlots->Count(); ++i)
        {
            const MissionSlot* slot = (*manager->missionSlots)[i];
            missions.push_back(slot != nullptr ? slot->state : MissionSlot::kIdle);
        }
    if (m_Started)
        for (size_t i = 0; i < missions.size(); ++i)
            if (missions[i] == MissionSlot::kRunning &&
                (i >= m_MissionStates.size() || m_MissionStates[i] != MissionSlot::kRunning))
                ++m_Missions;
    // Stored on the first call as well, so missions already running then are not counted as
    // starts.
    m_MissionStates = missions;
}

std::vector<WorldCensus::Count> WorldCensus::GetCounts() const
{
    return {{"wars-declared", m_WarsDeclared},
            {"wars-on-player", m_WarsOnPlayer},
            {"wars-ended", m_WarsEnded},
            {"provinces-moved", m_ProvincesMoved},
            {"peaces", m_Peaces},
            {"bloc-changes", m_BlocChanges},
            {"rebellions", m_Rebellions},
            {"contests", m_Contests},
            {"programs", m_Programs},
            {"missions", m_Missions}};
}

std::vector<std::string> WorldCensus::FormatCountLines() const
{
    std::vector<std::string> lines;
    for (const Count& count : GetCounts())
        lines.push_back(std::string("census ") + count.name + " " + std::to_string(count.value));
    return lines;
}

std::vector<std::string> WorldCensus::FormatWarLines() const
{
    std::vector<std::string> lines;
    // A negative endDay marks a running war: "census-war 4 A on B ended - running". Ended by peace
    // on day 9 with two provinces moved, it reads "ended 9 peace moved 2".
    for (const WarEntry& entry : m_Wars)
        lines.push_back("census-war " + std::to_string(entry.startDay) + " " + entry.attacker + " on " +
                        entry.defender + (entry.defendedFor.empty() ? "" : " for " + entry.defendedFor) + " ended " +
                        (entry.endDay < 0 ? "-" : std::to_string(entry.endDay)) + " " + entry.ending +
                        (entry.endDay < 0 ? "" : " moved " + std::to_string(entry.provincesMoved)));
    return lines;
}
} // namespace Game
