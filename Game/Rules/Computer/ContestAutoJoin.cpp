/*
 * Contributes to running contests on behalf of a highly ranked nation, driven by OnDay. Init has
 * to run first, since it fetches the clock and registry that OnDay relies on; without a live
 * registry a day passes with nothing done. Contests already met are kept in seenContests as
 * pointers, which SaveState turns into positions in the running list and RestoreState turns back.
 */
#include "Game/Rules/Computer/ContestAutoJoin.h"

#include <algorithm>

#include "Game/Data/Keys.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Rules/Computer/NationRuleState.h"
#include "Game/Rules/Contests/Contest.h"
#include "Game/Rules/Contests/ContestRegistry.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"
#include "ScriptingAPI/Math/Random.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
ContestAutoJoin::ContestAutoJoin()
{
    name = scriptrt::StringNew(Keys::kContestAutoJoinRuleName);
    kind = kKind;
}

void ContestAutoJoin::Init(NationController* owner)
{
    SetController(owner);
    // With no current session both pointers keep their old value, null in a new rule, and OnDay
    // then returns at its first check.
    if (const GameSession* session = GameSession::GetCurrent())
    {
        clock = session->GetClock();
        registry = session->GetContestRegistry();
    }
}

ContestAutoJoin* ContestAutoJoin::CreateFor(NationController* owner) const
{
    auto* copy = NewCopy<ContestAutoJoin>();
    // Only the four designer settings are handed on; chance and seenContests are one nation's
    // progress and are not assigned here.
    copy->intervalDays = intervalDays;
    copy->topCount = topCount;
    copy->minChance = minChance;
    copy->maxChance = maxChance;
    copy->Init(owner);
    return copy;
}

void ContestAutoJoin::SaveState(NationRuleState& state) const
{
    // The chance comes first, then the positions: chance 40 with the first and third running
    // contests seen gives {40, 0, 2}. A seen contest that is no longer running is left out.
    state.numbers = {chance};
    const GameList<Contest*>* running = VantoEngine::IsAlive(registry) ? &registry->GetRunning() : nullptr;
    for (const Contest* seen : seenContests)
        if (running != nullptr)
            if (const auto at = std::find(running->begin(), running->end(), seen); at != running->end())
                state.numbers.push_back(static_cast<int32_t>(at - running->begin()));
}

void ContestAutoJoin::RestoreState(const NationRuleState& state)
{
    if (state.numbers.empty())
        return;
    chance = state.numbers.front();
    seenContests.clear();
    const GameList<Contest*>* running = VantoEngine::IsAlive(registry) ? &registry->GetRunning() : nullptr;
    // Starts at 1 because entry 0 is the chance. A position outside the running list is skipped,
    // so a shorter list cannot cause a read past its end.
    for (size_t i = 1; running != nullptr && i < state.numbers.size(); ++i)
        if (const int32_t place = state.numbers[i]; place >= 0 && static_cast<size_t>(place) < running->size())
            seenContests.push_back((*running)[static_cast<size_t>(place)]);
}

bool ContestAutoJoin::IsAmongTopNations() const
{
    const WorldCycleManager* ranking = WorldCycleManager::GetCurrent();
    if (ranking == nullptr)
        return false;
    const GameList<Nation*>& ranked = ranking->GetRankedNations();
    // A negative topCount becomes 0 before the cast, which would otherwise make it huge. The
    // smaller value keeps the end iterator inside the list: topCount 10 with 6 ranked nations
    // searches 6 places, and 0 searches none.
    const auto places =
        static_cast<std::ptrdiff_t>(std::min(ranked.size(), static_cast<size_t>(std::max(0, topCount))));
    return std::find(ranked.begin(), ranked.begin() + places, GetNation()) != ranked.begin() + places;
}

void ContestAutoJoin::OnDay()
{
    if (!VantoEngine::IsAlive(registry) || !IsDueEvery(clock, intervalDays) || !IsAmongTopNations())
        return;
    Nation* nation = GetNation();
    // A copy: a contribution changes no list, but the registry's lists are its own.
    const GameList<Contest*> running = registry->GetRunning();
    for (Contest* contest : running)
    {
        if (std::find(seenContests.begin(), seenContests.end(), contest) == seenContests.end())
        {
            seenContests.push_back(contest);
            // The clamped bounds are written back to the fields, so they stay clamped for later
            // draws.
            minChance = std::clamp(minChance, 0, 100);
            maxChance = std::clamp(maxChance, 0, 100);
            chance = VantoEngine::Random::Range(minChance, maxChance);
        }
        // A chance of 40 passes on draws 0 to 40 and skips the contest on 41 to 100, so a chance
        // of 100 never skips.
        if (chance < VantoEngine::Random::Range(0, 101))
            continue;
        contest->GetOrCreateEntry(nation)->Contribute();
    }
    // Contests that are over no longer need their chance.
    std::erase_if(seenContests, [&running](const Contest* seen)
                  { return std::find(running.begin(), running.end(), seen) == running.end(); });
}

SCRIPTRT_CLASS(ContestAutoJoin, "Game.dll", "Game", "ContestAutoJoin", NationRule)
{
    // Only the settings are registered as fields; chance and seenContests travel through SaveState
    // instead.
    c.AddField("intervalDays", &ContestAutoJoin::intervalDays);
    c.AddField("topCount", &ContestAutoJoin::topCount);
    c.AddField("minChance", &ContestAutoJoin::minChance);
    c.AddField("maxChance", &ContestAutoJoin::maxChance);
}
} // namespace Game
