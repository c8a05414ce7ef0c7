// One day of event offers over 250 nations with 200 candidate events (expiry of the active offers, then
// the spawning: up to five offers, each event's targets found among all nations and one picked at
// random), beside the same day done the way a plain C++ program would (std::vector records, draws from
// std::mt19937).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Diplomacy/Events/EventMarkerManager.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Conditions/ModuleCondition.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "ScriptingAPI/Math/Random.h"

namespace
{
constexpr int kOfferBenchNations = 250;
constexpr int kOfferBenchEvents = 200;
constexpr int kOfferBenchPerDay = 5;
constexpr int kOfferBenchLifetime = 15;

// Accepts every event for every nation, so no event is turned away here and the target search gets
// its full load.
bool OfferBenchAlways(Game::ScenarioEventDefinition*, Game::Nation*)
{
    return true;
}

void BM_EventOfferDay(benchmark::State& state)
{
    GameNationsBenchEngine engine(kOfferBenchNations);
    if (engine.nations.size() != static_cast<size_t>(kOfferBenchNations))
    {
        state.SkipWithError("the nation behaviour made no script instance");
        return;
    }
    Game::WorldRegistry* registry = Game::WorldRegistry::New();
    for (size_t i = 0; i < engine.nations.size(); ++i)
    {
        Game::NationDefinition* definition = Game::NationDefinition::New();
        // Keys run from n0 to n249, so no two nations share one.
        definition->key = scriptrt::StringNew(("n" + std::to_string(i)).c_str());
        registry->AddNation(engine.nations[i], definition);
        engine.nations[i]->SetCapitalView(engine.AddAwakeScripted<Game::ProvinceView>("Capital"));
    }
    // Nation 0 is the player; the plain version mirrors this by starting its target loop at 1.
    engine.nations[0]->SetIsPlayer(true);
    // Added without being woken: the speeds and group prefabs are filled in first, and Activate
    // below then starts the clock with them set.
    NovaBehaviour& clockBehaviour = engine.AddScripted("Clock", Game::GameClock::StaticClass());
    auto* clock = static_cast<Game::GameClock*>(clockBehaviour.GetInstance());
    clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
    clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
    clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
    clockBehaviour.GetGameObject().Activate();
    auto* driver = engine.AddAwakeScripted<Game::ScenarioEventDriver>("Driver");
    auto* events = engine.AddAwakeScripted<Game::ScenarioEventManager>("Events");
    // Assigned before BindWorld, so the manager already has its driver when it is bound to the
    // registry and the player's nation.
    events->scenarioDriver = driver;
    events->BindWorld(registry, engine.nations[0]);
    for (int i = 0; i < kOfferBenchEvents; ++i)
    {
        Game::ScenarioEventDefinition* definition = Game::ScenarioEventDefinition::New(&OfferBenchAlways);
        definition->eventKey = scriptrt::StringNew(("offer" + std::to_string(i)).c_str());
        definition->requiresTargets = true;
        Game::ModuleCondition* anyNation = Game::ModuleCondition::New();
        anyNation->moduleKind = 5;
        anyNation->memberName = scriptrt::StringNew("Value");
        anyNation->threshold = 0.0f;
        definition->conditions->Add(anyNation);
        Game::EventStage* stage = Game::EventStage::New();
        definition->AddStage(stage);
        events->ownEvents->Add(definition);
    }
    // Set for the heaviest steady case: an interval of one day, a chance of 1 and a cap as large
    // as the number of nations.
    Game::EventMarkerManager* offers = events->GetMarkerManager();
    offers->interval = 1;
    offers->chance = 1.0f;
    offers->maxOffers = kOfferBenchNations;
    offers->newPerCheck = kOfferBenchPerDay;
    offers->lifetime = kOfferBenchLifetime;
    // A fixed seed, so repeated runs make the same draws.
    VantoEngine::Random::InitState(7);
    int32_t day = 1;
    for (auto _ : state)
    {
        // Moves the date by rewriting the day in a save record, without running the clock through
        // a day. This round trip is inside the timed loop and so part of the figure.
        Game::ClockSaveRecord record = clock->CreateSaveRecord();
        record.day = day++;
        clock->ApplySaveRecord(&record);
        offers->OnNewDay();
    }
    state.counters["offers"] = static_cast<double>(offers->GetOffers().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventOfferDay)->Unit(benchmark::kMicrosecond);

// The reference: the same day over plain records.
struct PlainOffer
{
    int nation = 0;
    // An offer at 0 lives until the next day's expiry pass. One made with 15 is therefore present
    // at the end of 16 days, counting the day it was made.
    int daysLeft = 0;
    int event = 0;
};

void BM_EventOfferDayPlain(benchmark::State& state)
{
    std::vector<int> values(kOfferBenchNations, 0);
    // Stays all zero, so the waiting test costs one read per drawn event and rejects none.
    std::vector<int> waitDays(kOfferBenchEvents, 0);
    std::vector<PlainOffer> active;
    std::vector<int> candidateEvents;
    std::vector<int> targets;
    std::mt19937 random(7);
    // The distribution includes both ends, hence count - 1. The count must not be zero, as the
    // subtraction would wrap; both callers test for an empty list first.
    const auto below = [&random](size_t count)
    { return static_cast<size_t>(std::uniform_int_distribution<size_t>(0, count - 1)(random)); };
    const auto hasOffer = [&active](int nation)
    {
        for (const PlainOffer& offer : active)
            if (offer.nation == nation)
                return true;
        return false;
    };
    for (auto _ : state)
    {
        // Runs backwards so that erasing an entry shifts only those already visited. With five new
        // offers a day and 16 days each, the list levels off at 80.
        for (size_t i = active.size(); i-- > 0;)
        {
            if (active[i].daysLeft > 0)
                --active[i].daysLeft;
            else
                active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        }
        // The draw lies between 0 and 1, so it does not exceed a chance of 1 and no day is
        // skipped; it stays for the cost of the roll.
        if (std::uniform_real_distribution<float>(0.0f, 1.0f)(random) > 1.0f)
            continue;
        // Normally 5: after expiry the steady state holds 75 offers, far below the cap of 250.
        int wanted = std::min(kOfferBenchPerDay, kOfferBenchNations - static_cast<int>(active.size()));
        candidateEvents.clear();
        for (int e = 0; e < kOfferBenchEvents; ++e)
            candidateEvents.push_back(e);
        // Each pass removes one event from the candidates, so an event is tried at most once a
        // day, and the loop gives up after 100 tries.
        for (int iteration = 0; iteration < 100 && !candidateEvents.empty() && wanted > 0; ++iteration)
        {
            const size_t at = below(candidateEvents.size());
            const int event = candidateEvents[at];
            candidateEvents.erase(candidateEvents.begin() + static_cast<std::ptrdiff_t>(at));
            if (waitDays[static_cast<size_t>(event)] > 0)
                continue;
            // Rebuilt for each drawn event by scanning nations 1 to 249; this repeated search is
            // the work being compared.
            targets.clear();
            for (int n = 1; n < kOfferBenchNations; ++n)
                if (values[static_cast<size_t>(n)] == 0)
                    targets.push_back(n);
            // Draws without putting back until a nation without an offer turns up, then stops at
            // that one. If all were taken, wanted stays as it was and the next event gets its
            // chance.
            while (!targets.empty())
            {
                const size_t pick = below(targets.size());
                const int nation = targets[pick];
                targets.erase(targets.begin() + static_cast<std::ptrdiff_t>(pick));
                if (hasOffer(nation))
                    continue;
                active.push_back({nation, kOfferBenchLifetime, event});
                --wanted;
                break;
            }
        }
        // Keeps the optimiser from dropping the day's work.
        benchmark::DoNotOptimize(active.data());
    }
    state.counters["offers"] = static_cast<double>(active.size());
    // One item is one day, as in the benchmark above, so the two rates compare directly.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_EventOfferDayPlain)->Unit(benchmark::kMicrosecond);
} // namespace
