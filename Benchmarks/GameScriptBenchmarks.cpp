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

// kScriptBenchOperations a pass, `act` and `ask` taking turns; each must act and answer every time.
template <class Act, class Ask> void ScriptBenchRun(benchmark::State& state, Act act, Ask ask)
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
            act(world);
            answered += ask(world) ? 1 : 0;
        }
        benchmark::DoNotOptimize(answered);
    }
    if (answered != state.iterations() * (kScriptBenchOperations / 2) ||
        world.Counter() != state.iterations() * (kScriptBenchOperations / 2))
        state.SkipWithError("the members did not act");
    state.SetItemsProcessed(state.iterations() * kScriptBenchOperations);
}

void BM_GameScriptMembersByName(benchmark::State& state)
{
    ScriptBenchRun(
        state, [](ScriptBenchWorld& w) { w.script->ApplyModifier(2, w.actionName, w.counterKey, nullptr, 1.0f); },
        [](ScriptBenchWorld& w) { return w.condition->Evaluate(w.nation); });
}
BENCHMARK(BM_GameScriptMembersByName)->Unit(benchmark::kMicrosecond);

// The reference: the same counter and the same test, called on the module and the nation directly.
void BM_GameScriptMembersDirect(benchmark::State& state)
{
    ScriptBenchRun(
        state, [](ScriptBenchWorld& w) { w.nation->AddToCounter(w.counterKey, 1); },
        [](ScriptBenchWorld& w) { return w.script->OwnsProvince(w.provinceKey, false); });
}
BENCHMARK(BM_GameScriptMembersDirect)->Unit(benchmark::kMicrosecond);
} // namespace
