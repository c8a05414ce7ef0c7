// The nation script module's members reached by name, as scenario data reaches them, beside the same
// work called directly: 10,000 operations a pass, half actions (a keyed counter grown by one, written
// through an action definition's by-name write) and half conditions (whether the nation owns a
// province, asked through a scenario condition on the member).

#include <benchmark/benchmark.h>

#include "Benchmarks/GameNationsBenchEngine.h"
#include "Game/Data/Keys.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Modules/NationScriptModule.h"
#include "Game/Rules/Conditions/ModuleCondition.h"

namespace
{
constexpr int kScriptBenchOperations = 10000;

struct ScriptBenchWorld
{
    GameNationsBenchEngine engine{1};
    Game::Nation* nation = nullptr;
    Game::NationScriptModule* script = nullptr;
    scriptrt::String* actionName = scriptrt::StringNew(Game::Keys::ScriptMember::kAddToCounter);
    scriptrt::String* counterKey = scriptrt::StringNew("wins");
    scriptrt::String* provinceKey = scriptrt::StringNew("p1");
    Game::ModuleCondition* condition = nullptr;

    bool Ready()
    {
        nation = engine.nations.empty() ? nullptr : engine.nations.front();
        script = nation != nullptr ? Game::NationScriptModule::Of(nation->GetKind22Module()) : nullptr;
        if (script == nullptr)
            return false;
        condition = Game::ModuleCondition::New();
        condition->moduleKind = Game::NationScriptModule::kKind;
        condition->memberName = scriptrt::StringNew(Game::Keys::ScriptMember::kOwnsProvince);
        condition->argument = provinceKey;
        condition->booleanValue = false;
        return true;
    }

    int32_t Counter() const { return nation->GetCounters().empty() ? 0 : nation->GetCounters().front()->value; }
};

void BM_GameScriptMembersByName(benchmark::State& state)
{
    ScriptBenchWorld world;
    if (!world.Ready())
    {
        state.SkipWithError("the nation made no script module");
        return;
    }
    int64_t answered = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kScriptBenchOperations / 2; ++i)
        {
            world.script->ApplyModifier(2, world.actionName, world.counterKey, nullptr, 1.0f);
            answered += world.condition->Evaluate(world.nation) ? 1 : 0;
        }
    }
    if (answered != state.iterations() * (kScriptBenchOperations / 2) ||
        world.Counter() != state.iterations() * (kScriptBenchOperations / 2))
        state.SkipWithError("the by-name members did not act");
    state.SetItemsProcessed(state.iterations() * kScriptBenchOperations);
}
BENCHMARK(BM_GameScriptMembersByName)->Unit(benchmark::kMicrosecond);

// The reference: the same counter and the same test, called on the module and the nation directly.
void BM_GameScriptMembersDirect(benchmark::State& state)
{
    ScriptBenchWorld world;
    if (!world.Ready())
    {
        state.SkipWithError("the nation made no script module");
        return;
    }
    int64_t answered = 0;
    for (auto _ : state)
    {
        for (int i = 0; i < kScriptBenchOperations / 2; ++i)
        {
            world.nation->AddToCounter(world.counterKey, 1);
            answered += world.script->OwnsProvince(world.provinceKey, false) ? 1 : 0;
        }
        benchmark::DoNotOptimize(answered);
    }
    if (answered != state.iterations() * (kScriptBenchOperations / 2) ||
        world.Counter() != state.iterations() * (kScriptBenchOperations / 2))
        state.SkipWithError("the direct calls did not act");
    state.SetItemsProcessed(state.iterations() * kScriptBenchOperations);
}
BENCHMARK(BM_GameScriptMembersDirect)->Unit(benchmark::kMicrosecond);
} // namespace
