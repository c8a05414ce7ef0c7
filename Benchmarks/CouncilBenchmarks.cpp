// One council day (term countdown, cooldowns, the re-vote of every open vote by every computer-led
// member, the proposal countdown, the resolutions in force) with 15 seats, 5 open votes and 500 nations, beside the
// same day done the way a plain C++ program would (members and votes in std::vector, weights in std::unordered_map by
// category). The argument is the number of resolutions in force: 0, or 3 with their effects applied to every
// nation (a marking one without filters, one behind a group filter, one behind a strength filter).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <string>
#include <unordered_map>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Model/Base/GameList.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/IntValueModule.h"
#include "Game/Rules/Council/ResolutionEffects.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/Rules/Ranking/WorldCycleManager.h"

namespace
{
constexpr int kCouncilBenchNations = 500;
constexpr int kCouncilBenchSeats = 15;
constexpr int kCouncilBenchVotes = 5;

// Lives at file scope because the ranking inputs are plain function pointers and cannot carry a
// captured list.
Game::GameList<Game::Nation*> s_CouncilBenchNations;

const Game::GameList<Game::Nation*>* CouncilBenchNations()
{
    return &s_CouncilBenchNations;
}

// A fixed, cheap score derived from the instance ID, which gives the ranking varied values: ID
// 1000 scores 3, as does ID 2994.
float CouncilBenchEconomy(Game::Nation* nation)
{
    return static_cast<float>(nation->GetInstanceID() % 997);
}

int32_t CouncilBenchIndex(Game::Nation* nation)
{
    return nation->GetInstanceID();
}

void BM_CouncilDay(benchmark::State& state)
{
    GameNationsBenchEngine engine(kCouncilBenchNations);
    if (engine.nations.size() != static_cast<size_t>(kCouncilBenchNations))
    {
        state.SkipWithError("the nation behaviour made no script instance");
        return;
    }
    // The list must be filled before the ranking inputs that return it are handed over and the
    // managers below wake up.
    s_CouncilBenchNations.assign(engine.nations.begin(), engine.nations.end());
    Game::WorldCycleManager::SetRankingInputs({&CouncilBenchNations, &CouncilBenchEconomy, &CouncilBenchIndex});
    engine.AddAwakeScripted<Game::WorldCycleManager>("Cycle");
    auto* manager = engine.AddAwakeScripted<Game::ResolutionManager>("Council");
    // The seat count is set before the first OnDay. That untimed day has to seat the members,
    // since the proposers below are taken from Members[0] to Members[4].
    manager->SeatCount = kCouncilBenchSeats;
    manager->OnDay();
    std::vector<Game::Resolution*> votes;
    auto* keep = scriptrt::List<Game::Resolution*>::New(); // reachable for the collector
    for (int i = 0; i < kCouncilBenchVotes; ++i)
    {
        const std::string key = "kind" + std::to_string(i);
        Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New(key.c_str());
        Game::Resolution* resolution = definition->CreateResolution();
        // Votes 0 to 4 get weights 0, 3, 6, 9 and 12 for category 0, so the open votes do not all
        // score alike.
        Game::VoteScoring::SetWeight(resolution->GetScoring()->proposalAttitude, 0, static_cast<float>(i * 3));
        resolution->Proposer = manager->Members[static_cast<size_t>(i)];
        // The proposer's primary module is raised to 100 before Propose is called; the check after
        // the loop confirms that all five proposals really opened.
        Game::IntValueModule::Of(resolution->Proposer->GetPrimaryModule())->SetValue(100);
        manager->Propose(resolution, false);
        votes.push_back(resolution);
        keep->Add(resolution);
    }
    // With fewer open votes the day would be cheaper and the item count wrong, so the run stops
    // here.
    if (manager->OpenVotes.size() != static_cast<size_t>(kCouncilBenchVotes))
    {
        state.SkipWithError("the votes did not open");
        return;
    }
    std::vector<Game::Resolution*> inForce;
    // Resolution 0 gets the marking effect and no filter; 1 and 2 get effect kind 0 with target
    // filter 1 and 0 respectively. With argument 0 the loop does nothing and the day runs without
    // resolutions.
    for (int64_t i = 0; i < state.range(0); ++i)
    {
        const std::string key = "inForce" + std::to_string(i);
        Game::ResolutionDefinition* definition = Game::ResolutionDefinition::New(key.c_str());
        definition->HasDuration = true;
        definition->Effects->Add(
            Game::ResolutionManager::CreateEffect(i == 0 ? Game::ResolutionEffect::kMarkingKind : 0));
        if (i > 0)
            definition->TargetFilters->Add(Game::ResolutionManager::CreateTargetFilter(i == 1 ? 1 : 0));
        Game::Resolution* resolution = definition->CreateResolution();
        resolution->Proposer = manager->Members[static_cast<size_t>(i)];
        // Every nation is a candidate, so the filters have the whole world to go through.
        resolution->Candidates.assign(engine.nations.begin(), engine.nations.end());
        // Enacted directly and put into InForce by hand, which skips the voting that would
        // normally lead there.
        resolution->Enact();
        manager->InForce.push_back(resolution);
        inForce.push_back(resolution);
        keep->Add(resolution);
    }
    for (auto _ : state)
    {
        // Winds every countdown back before each day. Without this a vote would run out after
        // about ten iterations, and later iterations would time a council with less to do.
        manager->TermDaysLeft = 50;
        for (Game::Resolution* resolution : votes)
            resolution->VoteDaysLeft = 10;
        for (Game::Resolution* resolution : inForce)
            resolution->DaysLeft = 100;
        manager->OnDay();
    }
    // Confirms that the resets held and each timed day walked the full set of resolutions.
    if (manager->InForce.size() != inForce.size())
        state.SkipWithError("a resolution in force ended");
    // The inputs are cleared before the list is emptied, so no ranking can run on an empty world
    // through the old pointers.
    Game::WorldCycleManager::SetRankingInputs({});
    s_CouncilBenchNations.clear();
    // One item is one member's decision on one vote: 5 * 15 = 75 per day, the same count as in the
    // plain version.
    state.SetItemsProcessed(state.iterations() * kCouncilBenchVotes * kCouncilBenchSeats);
}
BENCHMARK(BM_CouncilDay)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);

// The reference: the same day over plain records.
struct PlainCouncilNation
{
    int category = 0;
    int index = 0;
};

// Holds pointers into the benchmark's nations vector, which therefore must not grow once these are
// filled. Votes and members rely on the same rule.
struct PlainCouncilInForce
{
    std::vector<const PlainCouncilNation*> affected;
    int daysLeft = 100;
};

// The sponsor is in the yes list from the start and is never taken out of it; other members come
// and go with their score.
struct PlainCouncilVote
{
    const PlainCouncilNation* sponsor = nullptr;
    std::unordered_map<int, float> attitude;
    std::unordered_map<int, float> affinity;
    std::vector<const PlainCouncilNation*> yes;
    int daysLeft = 10;
};

// A category without an entry weighs 0. Using find instead of operator[] leaves the map unchanged
// and lets it be const.
float PlainCouncilWeight(const std::unordered_map<int, float>& weights, int category)
{
    const auto found = weights.find(category);
    return found != weights.end() ? found->second : 0.0f;
}

void BM_CouncilDayPlain(benchmark::State& state)
{
    std::vector<PlainCouncilNation> nations(kCouncilBenchNations);
    // All nations share category 0, so every member looks up the same weights; index is the
    // position in the present vector.
    for (int i = 0; i < kCouncilBenchNations; ++i)
        nations[static_cast<size_t>(i)] = {0, i};
    std::vector<const PlainCouncilNation*> members;
    for (int i = 0; i < kCouncilBenchSeats; ++i)
        members.push_back(&nations[static_cast<size_t>(i)]);
    std::vector<int> cooldowns(kCouncilBenchSeats, 0);
    std::vector<PlainCouncilVote> votes(kCouncilBenchVotes);
    for (int i = 0; i < kCouncilBenchVotes; ++i)
    {
        votes[static_cast<size_t>(i)].sponsor = members[static_cast<size_t>(i)];
        for (int category = 0; category < 4; ++category)
        {
            // Same weights as in the council above: 0, 3, 6, 9 and 12 for category 0, and 0 for
            // the other three categories.
            votes[static_cast<size_t>(i)].attitude[category] = category == 0 ? static_cast<float>(i * 3) : 0.0f;
            votes[static_cast<size_t>(i)].affinity[category] = 0.0f;
        }
        votes[static_cast<size_t>(i)].yes.push_back(members[static_cast<size_t>(i)]);
    }
    int termDaysLeft = 50;
    int proposalCountdown = 100;
    std::vector<bool> present(kCouncilBenchNations, true);
    std::vector<PlainCouncilInForce> inForce(static_cast<size_t>(state.range(0)));
    for (PlainCouncilInForce& resolution : inForce)
        for (const PlainCouncilNation& nation : nations)
            resolution.affected.push_back(&nation);
    for (auto _ : state)
    {
        // Stops at 1 rather than 0, so the term never ends during the run: it falls from 50 to 1
        // and stays there.
        termDaysLeft = std::max(termDaysLeft - 1, 1);
        for (int& cooldown : cooldowns)
            cooldown = std::max(cooldown - 1, 0);
        for (PlainCouncilVote& vote : votes)
        {
            // Reset to 10 every day and counted down to 9 at the end of the pass, so no vote
            // closes.
            vote.daysLeft = 10;
            for (const PlainCouncilNation* member : members)
            {
                // Each weight is rounded up on its own before adding. Vote 4 scores 12 + 0 = 12
                // and passes the threshold of 10; vote 3 reaches only 9.
                const float score = std::ceil(PlainCouncilWeight(vote.attitude, member->category)) +
                                    std::ceil(PlainCouncilWeight(vote.affinity, vote.sponsor->category));
                const auto found = std::find(vote.yes.begin(), vote.yes.end(), member);
                // On the first day the 14 other members join vote 4, bringing it to 15 yes votes.
                // After that the lists stay as they are, and each day costs only the lookups and
                // searches.
                if (score >= 10.0f)
                {
                    if (found == vote.yes.end())
                        vote.yes.push_back(member);
                }
                else if (found != vote.yes.end() && member != vote.sponsor)
                {
                    // Erasing invalidates found, which is not used again for this member; the
                    // surrounding loop walks members, not the yes list.
                    vote.yes.erase(found);
                }
            }
            --vote.daysLeft;
        }
        // The proposal countdown and the walk over the resolutions in force: each ends once no nation it
        // affects is present or its days are out, else one day is counted.
        proposalCountdown = proposalCountdown <= 0 ? 100 : proposalCountdown - 1;
        // Walks backwards so that an erase shifts only entries already visited. Testing i before
        // decrementing ends the loop at 0 without the unsigned index wrapping.
        for (size_t i = inForce.size(); i-- > 0;)
        {
            PlainCouncilInForce& resolution = inForce[i];
            resolution.daysLeft = 100;
            // Stops at the first nation present. As all nations are present here, it looks at just
            // one per resolution.
            const bool anyPresent = std::any_of(resolution.affected.begin(), resolution.affected.end(),
                                                [&present](const PlainCouncilNation* nation)
                                                { return present[static_cast<size_t>(nation->index)]; });
            // The days were just set to 100 and a nation is present, so the else branch runs and
            // the list keeps its length throughout.
            if (!resolution.affected.empty() && (!anyPresent || resolution.daysLeft < 1))
                inForce.erase(inForce.begin() + static_cast<std::ptrdiff_t>(i));
            else
                --resolution.daysLeft;
        }
        // Marks the results as used, so the compiler cannot discard the day's work.
        benchmark::DoNotOptimize(votes.data());
        benchmark::DoNotOptimize(proposalCountdown);
        benchmark::DoNotOptimize(inForce.data());
    }
    state.SetItemsProcessed(state.iterations() * kCouncilBenchVotes * kCouncilBenchSeats);
}
BENCHMARK(BM_CouncilDayPlain)->Arg(0)->Arg(3)->Unit(benchmark::kMicrosecond);
} // namespace
