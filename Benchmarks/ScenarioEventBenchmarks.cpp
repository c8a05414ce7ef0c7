// One day of the scenario event manager with 200 definitions in the random pools (100 in pool A, 100 in
// pool B; each starts for the computer nations that pass its test, resolves at once and runs 3 days)
// over 250 nations, beside the same day done the way a plain C++ program would (definitions, starts and
// running effects in std::vector, the draws from std::mt19937).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Diplomacy/Events/ScenarioEventDefinition.h"
#include "Game/Diplomacy/Events/ScenarioEventDriver.h"
#include "Game/Diplomacy/Events/ScenarioEventManager.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationDefinition.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/Model/World/WorldRegistry.h"
#include "Game/Rules/Actions/NationActionDefinition.h"
#include "ScriptingAPI/Math/Random.h"

namespace
{
constexpr int kEventBenchNations = 250;
constexpr int kEventBenchDefinitions = 200;

// Passes a nation when its index plus the definition id is a multiple of 7, so about one nation in
// seven qualifies: for id 3 the indices 4, 11, 18 and so on. The plain reference repeats the same
// arithmetic, so both sides filter alike.
bool EventBenchTest(Game::ScenarioEventDefinition* definition, Game::Nation* nation)
{
    return nation != nullptr && (nation->GetIndex() + definition->id) % 7 == 0;
}

void BM_ScenarioEventDay(benchmark::State& state)
{
    GameNationsBenchEngine engine(kEventBenchNations);
    if (engine.nations.size() != static_cast<size_t>(kEventBenchNations))
    {
        state.SkipWithError("the nation behaviour made no script instance");
        return;
    }
    Game::WorldRegistry* registry = Game::WorldRegistry::New();
    for (size_t i = 0; i < engine.nations.size(); ++i)
    {
        Game::NationDefinition* definition = Game::NationDefinition::New();
        definition->key = scriptrt::StringNew(("n" + std::to_string(i)).c_str());
        registry->AddNation(engine.nations[i], definition);
    }
    NovaBehaviour& clockBehaviour = engine.AddScripted("Clock", Game::GameClock::StaticClass());
    auto* clock = static_cast<Game::GameClock*>(clockBehaviour.GetInstance());
    clock->speeds = scriptrt::List<Game::SpeedEntry*>::New();
    clock->speeds->Add(Game::SpeedEntry::New("pause", 1.0f));
    clock->speeds->Add(Game::SpeedEntry::New("normal", 0.5f));
    clock->groupPrefabs = scriptrt::List<Game::TimeGroup*>::New();
    clockBehaviour.GetGameObject().Activate();
    auto* driver = engine.AddAwakeScripted<Game::ScenarioEventDriver>("Driver");
    auto* manager = engine.AddAwakeScripted<Game::ScenarioEventManager>("Events");
    manager->scenarioDriver = driver;
    manager->BindWorld(registry, engine.nations[0]);
    manager->poolChance = 100;
    manager->poolCChance = 0;
    for (int i = 0; i < kEventBenchDefinitions; ++i)
    {
        Game::ScenarioEventDefinition* definition = Game::ScenarioEventDefinition::New(&EventBenchTest);
        definition->eventKey = scriptrt::StringNew(("event" + std::to_string(i)).c_str());
        definition->poolBMember = i % 2 == 1;
        definition->targetMode = Game::ScenarioEventDefinition::kTargetComputer;
        definition->resolveForComputer = true;
        // Intervals run from 5 to 24 and repeat after 20 definitions: i = 19 gives 24, i = 20
        // gives 5 again.
        definition->repeatInterval = 5 + i % 20;
        definition->intervalDays = 10;
        Game::EventStage* stage = Game::EventStage::New();
        stage->stageValue1 = 1;
        stage->stageValue2 = 3;
        definition->AddStage(stage);
        manager->ownEvents->Add(definition);
    }
    manager->Initialize();
    // Seeding after the setup makes the measured days begin from the same random state on each
    // run, whatever the setup drew.
    VantoEngine::Random::InitState(7);
    int32_t day = 1;
    for (auto _ : state)
    {
        // The date is advanced by taking the clock's save record, overwriting its day and applying
        // it again, so the timed day includes this round trip as well as ProcessDay.
        Game::ClockSaveRecord record = clock->CreateSaveRecord();
        record.day = day++;
        clock->ApplySaveRecord(&record);
        manager->ProcessDay();
    }
    state.counters["running"] = static_cast<double>(manager->GetRunningEvents().size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScenarioEventDay)->Unit(benchmark::kMicrosecond);

// The reference: the same day over plain records.
struct PlainEvent
{
    int id = 0;
    bool poolB = false;
    int repeatInterval = 0;
    int cooldown = 10;
    // Days until the event may be tried again; 0 means ready.
    int countdown = 0;
};

struct PlainStart
{
    const PlainEvent* event = nullptr;
    int nation = 0;
};

struct PlainRunning
{
    const PlainEvent* event = nullptr;
    int nation = 0;
    int effectDay = 0;
    int endDay = 0;
    bool applied = false;
};

void BM_ScenarioEventDayPlain(benchmark::State& state)
{
    // Sized once and not grown afterwards: the pools, the queue and the running entries hold
    // pointers to its elements, which a reallocation would leave dangling.
    std::vector<PlainEvent> events(kEventBenchDefinitions);
    std::vector<PlainEvent*> poolA;
    std::vector<PlainEvent*> poolB;
    for (int i = 0; i < kEventBenchDefinitions; ++i)
    {
        events[static_cast<size_t>(i)] = {i, i % 2 == 1, 5 + i % 20, 10, 0};
        (i % 2 == 1 ? poolB : poolA).push_back(&events[static_cast<size_t>(i)]);
    }
    std::vector<int> values(kEventBenchNations, 0);
    std::vector<PlainStart> queue;
    std::vector<PlainRunning> running;
    std::vector<int> candidates;
    std::mt19937 random(7);
    // Collects the nations that pass and draws one of them evenly. The count starts at 1 to leave
    // out index 0, the nation the manager's benchmark gives to BindWorld. The candidates vector
    // lives outside and is cleared, so its storage is reused from call to call.
    const auto pick = [&](const PlainEvent& event, int& nation)
    {
        candidates.clear();
        for (int n = 1; n < kEventBenchNations; ++n)
            if ((n + event.id) % 7 == 0)
                candidates.push_back(n);
        // With no candidate, size() - 1 would wrap round to a huge upper bound, so the draw must
        // not be reached.
        if (candidates.empty())
            return false;
        nation = candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(random)];
        return true;
    };
    const auto attempt = [&](PlainEvent& event)
    {
        if (event.countdown > 0)
            return false;
        // Set before the pick, so an event that finds no nation still waits its interval before
        // the next try.
        event.countdown = event.repeatInterval;
        int nation = 0;
        if (!pick(event, nation))
            return false;
        // A start waits interval plus cooldown: event 3 has interval 8, so its countdown becomes 8
        // + 10 = 18.
        event.countdown = std::max(event.countdown, 0) + event.cooldown;
        queue.push_back({&event, nation});
        return true;
    };
    int day = 1;
    for (auto _ : state)
    {
        // One queued start becomes a running effect per day. An event started on day 5 leaves the
        // queue on day 6, raises the nation's value on day 7 and gives it back on day 10, after
        // three days in force.
        if (!queue.empty())
        {
            running.push_back({queue.front().event, queue.front().nation, day + 1, day + 4, false});
            queue.erase(queue.begin());
        }
        for (size_t i = 0; i < running.size();)
        {
            PlainRunning& entry = running[i];
            if (!entry.applied && entry.effectDay == day)
            {
                ++values[static_cast<size_t>(entry.nation)];
                entry.applied = true;
            }
            else if (entry.applied && day >= entry.endDay)
            {
                --values[static_cast<size_t>(entry.nation)];
                // The next entry moves into slot i, so the loop goes on without raising i; the
                // reference entry must not be used after this.
                running.erase(running.begin() + static_cast<std::ptrdiff_t>(i));
                continue;
            }
            ++i;
        }
        for (std::vector<PlainEvent*>* pool : {&poolA, &poolB})
            for (PlainEvent* event : *pool)
                if (event->countdown > 0)
                    --event->countdown;
        if (std::uniform_int_distribution<int>(0, 99)(random) < 100)
        {
            bool started = false;
            // Pool A is tried from its last event backwards until one starts. Pool B gets its turn
            // only if none did, with at most as many random draws as it has events; the same event
            // may be drawn twice.
            for (auto it = poolA.rbegin(); it != poolA.rend() && !started; ++it)
                started = attempt(**it);
            for (size_t k = 0; k < poolB.size() && !started; ++k)
                started = attempt(*poolB[std::uniform_int_distribution<size_t>(0, poolB.size() - 1)(random)]);
        }
        ++day;
        benchmark::DoNotOptimize(values.data());
    }
    // An entry is still in the list at the end of four days, so with one start per day the count
    // settles at 4.
    state.counters["running"] = static_cast<double>(running.size());
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ScenarioEventDayPlain)->Unit(benchmark::kMicrosecond);
} // namespace
